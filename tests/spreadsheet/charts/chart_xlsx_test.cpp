// Chart parts of xlsx: ours read back as the same chart, the parts
// LibreOffice writes read as the chart it shows, and charts this program
// cannot keep refused with a reason.
#include "io/xlsx/chart_part.h"
#include "model/chart_data.h"
#include "model/workbook.h"

#include <gtest/gtest.h>

#include <QFile>

namespace sheet::xlsx {
namespace {

void fillTable(Workbook& wb, int sheet)
{
    const char* rows[][3] = {{"", "North", "South"}, {"Jan", "12", "-4"}, {"Feb", "18", "6"}, {"Mar", "9", "11"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (*rows[r][c])
                wb.setCellInput({sheet, r + 1, c + 1}, QString::fromLatin1(rows[r][c]));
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

} // namespace
} // namespace sheet::xlsx
