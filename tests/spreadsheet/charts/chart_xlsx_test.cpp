// Chart parts of xlsx: ours read back as the same chart, the parts
// LibreOffice writes read as the chart it shows, and charts this program
// cannot keep refused with a reason.
#include "io/xlsx/chart_part.h"
#include "io/xlsx/package.h"
#include "model/chart_data.h"
#include "model/workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <map>

namespace sheet::xlsx {
namespace {

// The table with its top-left corner at row and column at.
void fillTable(Workbook& wb, int sheet, int at = 1)
{
    const char* rows[][3] = {{"", "North", "South"}, {"Jan", "12", "-4"}, {"Feb", "18", "6"}, {"Mar", "9", "11"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (*rows[r][c])
                wb.setCellInput({sheet, r + at, c + at}, QString::fromLatin1(rows[r][c]));
}

void expectSameData(const ChartData& a, const ChartData& b)
{
    EXPECT_EQ(a.categories, b.categories);
    ASSERT_EQ(a.series.size(), b.series.size());
    for (std::size_t i = 0; i < a.series.size(); ++i) {
        EXPECT_EQ(a.series[i].name, b.series[i].name);
        EXPECT_EQ(a.series[i].values, b.series[i].values);
    }
    EXPECT_EQ(a.xValues, b.xValues);
}

class ChartPartRoundTrip : public ::testing::TestWithParam<ChartType>
{};

TEST_P(ChartPartRoundTrip, ReadsBackTheSameChart)
{
    Workbook wb;
    wb.insertSheet(1, QStringLiteral("Rain & 'sun' days"));
    fillTable(wb, 1);
    ChartSpec spec;
    spec.type = GetParam();
    spec.source = {1, 1, 1, 4, 3};
    spec.title = QStringLiteral("Weather <2026>");
    const QByteArray xml = writeChartPart(wb, spec);
    QString error;
    const std::optional<ChartSpec> back = readChartPart(xml, wb, &error);
    ASSERT_TRUE(back.has_value()) << error.toStdString() << "\n" << xml.toStdString();
    EXPECT_EQ(back->type, spec.type);
    // A pie shows its first series only, and keeps only that one.
    const RangeAddress kept = spec.type == ChartType::Pie ? RangeAddress{1, 1, 1, 4, 2} : spec.source;
    EXPECT_EQ(back->source, kept);
    EXPECT_EQ(back->title, spec.title);
    EXPECT_TRUE(back->legend);
    if (spec.type != ChartType::Pie) // a pie keeps its first series only
        expectSameData(chartData(wb, *back), chartData(wb, spec));
}

INSTANTIATE_TEST_SUITE_P(Types, ChartPartRoundTrip,
                         ::testing::Values(ChartType::Column, ChartType::Bar, ChartType::Line, ChartType::Area,
                                           ChartType::Pie, ChartType::Scatter),
                         [](const auto& info) { return chartTypeName(info.param).toStdString(); });

TEST(ChartPart, SeriesInRowsWithoutLabelsAndWithoutLegend)
{
    Workbook wb;
    for (int c = 0; c < 5; ++c) {
        wb.setNumber({0, 0, c}, c);
        wb.setNumber({0, 1, c}, c * c);
    }
    ChartSpec spec;
    spec.type = ChartType::Line;
    spec.source = {0, 0, 0, 1, 4};
    spec.legend = false;
    spec.autoTitle = false;
    const std::optional<ChartSpec> back = readChartPart(writeChartPart(wb, spec), wb);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->source, spec.source);
    EXPECT_EQ(back->seriesIn, SeriesIn::Rows);
    EXPECT_FALSE(back->legend);
    EXPECT_FALSE(back->autoTitle);
    expectSameData(chartData(wb, *back), chartData(wb, spec));
}

TEST(ChartPart, RefusesWhatItCannotKeep)
{
    Workbook wb;
    const auto part = [](const char* plot) {
        return QByteArray("<c:chartSpace xmlns:c=\"c\"><c:chart><c:plotArea>") + plot
               + "</c:plotArea></c:chart></c:chartSpace>";
    };
    const auto ser = [](const char* val) {
        return QByteArray("<c:ser><c:val><c:numRef><c:f>") + val + "</c:f></c:numRef></c:val></c:ser>";
    };
    struct Case
    {
        QByteArray xml;
        const char* says;
    };
    const Case cases[] = {
        {part(("<c:barChart>" + ser("Sheet1!$A$1:$A$3") + ser("Sheet1!$C$1:$C$3") + "</c:barChart>").constData()),
         "not one block"},
        {part(("<c:lineChart>" + ser("Other!$A$1:$A$3") + "</c:lineChart>").constData()), "names no cells"},
        {part("<c:surfaceChart/>"), "kind of chart"},
        {part("<c:barChart/>"), "no series"},
        {"<!DOCTYPE x [<!ENTITY e \"e\">]><c:chartSpace/>", ""},
        {"<worksheet/>", "not a chart"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(readChartPart(c.xml, wb, &error).has_value()) << c.xml.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// libreoffice_charts.xlsx: a sheet of this program's charts, one of each
// type over Sheet1!A1:C4, opened in LibreOffice Calc, saved as ODS and
// saved again from that as xlsx, so that every chart part is LibreOffice's.
TEST(ChartPart, ReadsTheChartsLibreOfficeWrites)
{
    QFile file(QStringLiteral(CHART_FIXTURES "/libreoffice_charts.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll(); // the package reads from it as it goes
    Package package;
    ASSERT_EQ(package.open(bytes), QString());
    Workbook wb;
    fillTable(wb, 0, 0);
    std::map<ChartType, ChartSpec> found;
    for (int i = 1; i <= 6; ++i) {
        QString error;
        const QByteArray xml = package.read(QStringLiteral("xl/charts/chart%1.xml").arg(i), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const std::optional<ChartSpec> chart = readChartPart(xml, wb, &error);
        ASSERT_TRUE(chart.has_value()) << i << ": " << error.toStdString();
        found[chart->type] = *chart;
    }
    ASSERT_EQ(found.size(), 6u);
    for (const auto& [type, chart] : found) {
        SCOPED_TRACE(chartTypeName(type).toStdString());
        EXPECT_EQ(chart.title, QStringLiteral("Weather"));
        EXPECT_TRUE(chart.legend);
        const RangeAddress whole{0, 0, 0, 3, 2}, firstSeries{0, 0, 0, 3, 1};
        EXPECT_EQ(chart.source, type == ChartType::Pie ? firstSeries : whole);
        const ChartData d = chartData(wb, chart);
        ASSERT_FALSE(d.series.empty());
        EXPECT_EQ(d.series[0].name, QStringLiteral("North"));
        EXPECT_EQ(d.series[0].values, (std::vector<double>{12, 18, 9}));
    }
}

} // namespace
} // namespace sheet::xlsx
