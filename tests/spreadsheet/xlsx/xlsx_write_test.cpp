// Writing xlsx: what the workbook holds comes back through our reader, the
// parts say what other programs need (cached values, prefixes, escapes),
// and LibreOffice, where installed, opens the file with the same values.
#include "../functions/text_format_cases.h"
#include "io/csv_format.h"
#include "io/xlsx/xlsx_format.h"
#include "io/xlsx/zip_archive.h"
#include "libreoffice.h"
#include "package_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace sheet::io {
namespace {

CellAddress at(const char* a1, int sheet = 0) { return parseCellName(QString::fromLatin1(a1), sheet).value(); }

std::unique_ptr<Workbook> richWorkbook()
{
    auto wb = std::make_unique<Workbook>();
    wb->setTitle(QStringLiteral("Budget & <plans>"));
    wb->renameSheet(0, QStringLiteral("Data"));
    wb->insertSheet(1, QStringLiteral("Bob's Sums"));
    wb->defineName(QStringLiteral("Rate"), QStringLiteral("Data!$B$1"));
    wb->defineName(QStringLiteral("Rate"), QStringLiteral("0.5"), 1);
    {
        Workbook::EditBatch batch(*wb);
        wb->setText(at("A1"), QStringLiteral("  padded \u20ac \u4e2d "));
        wb->setNumber(at("B1"), 0.1);
        wb->setNumber(at("B2"), 1e300);
        wb->setNumber(at("B3"), -123456789.125);
        wb->setBoolean(at("C1"), true);
        wb->setErrorValue(at("C2"), Error::NA);
        wb->setText(at("D1"), QStringLiteral("tab\there \"quoted\" <x> & line\nend \x01"));
        wb->setText(at("D2"), QStringLiteral("  padded \u20ac \u4e2d ")); // shared with A1
        wb->setFormula(at("E1"), u"B1*Rate");
        wb->setFormula(at("E2"), u"IFS(B1>1,\"big\",TRUE,\"small\")");
        wb->setFormula(at("E3"), u"1/0");
        wb->setFormula(at("E4"), u"B1>0");
        wb->setFormula(at("A1", 1), u"SUM(Data!B1:B3)");
        wb->setFormula(at("A2", 1), u"Rate*2");
        wb->setText({1, kMaxRows - 1, kMaxCols - 1}, QStringLiteral("corner"));
    }
    Sheet& s = wb->sheet(0);
    s.setColumnWidth(1, 3000);
    s.setColumnWidth(2, 3000);
    s.setColumnHidden(5, true);
    s.setRowHeight(0, 600);
    s.setRowHidden(2, true);
    s.setRowHeight(9, 400); // a row with a size and no cells
    s.setActiveCell(3, 4);
    wb->setActiveSheet(1);
    CellStyle heading;
    heading.font = {QStringLiteral("Times New Roman"), 290, true, true, true, true, 0x0000FF};
    heading.fill = {kPatternSolid, 0x00FFFF, kWhite};
    heading.alignment = {kAlignCenter, true, kAlignTop, 0};
    heading.borders[kBorderBottom] = {kBorderDouble, 0xFF0000};
    heading.borders[kBorderLeft] = {kBorderDashed, kBlack};
    heading.numberFormat = std::uint16_t(wb->addNumberFormat(QStringLiteral("0.000\" kg\"")));
    s.setStyleIndex(0, 0, wb->styles().intern(heading));
    CellStyle hatched;
    hatched.fill = {13, 0x008000, 0xC0C0C0};
    hatched.numberFormat = std::uint16_t(wb->numberFormats().indexOf(QStringLiteral("0.00%")));
    s.setStyleIndex(0, 1, wb->styles().intern(hatched));
    s.setStyleIndex(0, 4, wb->styles().intern(hatched));
    // Formatted cells without content: after the content of a row, in a
    // row of their own, on a row with a size, and a whole column.
    s.setStyleIndex(0, 9, wb->styles().intern(heading));
    s.setStyleIndex(1, 6, wb->styles().intern(hatched));
    s.setStyleIndex(6, 0, wb->styles().intern(hatched));
    s.setStyleIndex(9, 2, wb->styles().intern(heading));
    s.formats().setColumnFormat(7, 7, wb->styles().intern(heading));
    // A whole formatted row, with one cell in it set back to the default.
    s.formats().setRowFormat(11, 11, wb->styles().intern(hatched));
    wb->setText({0, 11, 2}, QStringLiteral("plain"));
    s.setStyleIndex(11, 2, 0);
    return wb;
}

// The formatting of a cell, with its number format as text (the indices
// differ between workbooks).
std::pair<CellStyle, QString> formatAt(const Workbook& wb, int row, int col, int sheet = 0)
{
    CellStyle s = wb.styles().style(wb.sheet(sheet).styleIndex(row, col));
    const QString format = wb.numberFormats().value(s.numberFormat);
    s.numberFormat = 0;
    // A solid fill shows no background, so programs write any there.
    if (s.fill.pattern == kPatternSolid)
        s.fill.background = kWhite;
    return {s, format};
}

std::string describe(const std::pair<CellStyle, QString>& f)
{
    const CellStyle& s = f.first;
    QString text = QStringLiteral("font %1 %2 b%3 i%4 u%5 s%6 #%7; fill %8 #%9 #%10; align %11 %12 w%13; format %14;")
                       .arg(s.font.name)
                       .arg(s.font.twips)
                       .arg(s.font.bold)
                       .arg(s.font.italic)
                       .arg(s.font.underline)
                       .arg(s.font.strikeOut)
                       .arg(s.font.color, 6, 16)
                       .arg(s.fill.pattern)
                       .arg(s.fill.foreground, 6, 16)
                       .arg(s.fill.background, 6, 16)
                       .arg(s.alignment.horizontal)
                       .arg(s.alignment.vertical)
                       .arg(s.alignment.wrap)
                       .arg(f.second);
    for (const CellBorder& b : s.borders)
        text += QStringLiteral(" border %1 #%2").arg(b.line).arg(b.color, 6, 16);
    return text.toStdString();
}

TEST(XlsxWrite, WhatTheWorkbookHoldsReadsBack)
{
    const auto wb = richWorkbook();
    const EncodeResult written = XlsxFormat().encode(*wb);
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    const ReadResult r = XlsxFormat().read(written.bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const Workbook& back = *r.workbook;
    EXPECT_EQ(back.title(), QStringLiteral("Budget & <plans>"));
    ASSERT_EQ(back.sheetCount(), 2);
    EXPECT_EQ(back.sheet(1).name(), QStringLiteral("Bob's Sums"));
    EXPECT_EQ(back.activeSheet(), 1);
    for (int sheet = 0; sheet < 2; ++sheet) {
        EXPECT_EQ(back.sheet(sheet).cells().cellCount(), wb->sheet(sheet).cells().cellCount());
        wb->sheet(sheet).cells().forEach(0, 0, kMaxRows - 1, kMaxCols - 1, [&](int row, int col, const CellSlot&) {
            const CellAddress a{sheet, row, col};
            EXPECT_EQ(back.content(a).kind, wb->content(a).kind) << cellName(row, col).toStdString();
            EXPECT_EQ(back.formulaText(a), wb->formulaText(a));
            EXPECT_EQ(back.value(a), wb->value(a)) << cellName(row, col).toStdString();
            return true;
        });
    }
    const Sheet& s = back.sheet(0);
    EXPECT_NEAR(s.columnWidth(1), 3000, 15);
    EXPECT_EQ(s.columnWidth(1), s.columnWidth(2));
    EXPECT_EQ(s.columnWidth(3), kDefaultColumnWidth);
    EXPECT_TRUE(s.isColumnHidden(5));
    EXPECT_EQ(s.rowHeight(0), 600);
    EXPECT_EQ(s.rowHeight(9), 400);
    EXPECT_TRUE(s.isRowHidden(2));
    EXPECT_EQ(s.activeCell().row, 3);
    EXPECT_EQ(s.activeCell().col, 4);
    ASSERT_EQ(back.definedNames().size(), 2u);
    EXPECT_EQ(back.definedNames()[0].formula, QStringLiteral("Data!$B$1"));
    EXPECT_EQ(back.definedNames()[1].scope, 1);
    EXPECT_EQ(back.value(at("A2", 1)).asNumber(), 1.0); // Bob's Sums' own Rate
    const std::pair<int, int> formatted[] = {{0, 0},  {0, 1},
                                             {0, 2},  {0, 4},
                                             {0, 9},  {1, 6},
                                             {6, 0},  {9, 2},
                                             {0, 7},  {kMaxRows - 1, 7},
                                             {11, 0}, {11, 2},
                                             {11, 7}, {11, kMaxCols - 1}};
    for (const auto& [row, col] : formatted)
        EXPECT_TRUE(formatAt(back, row, col) == formatAt(*wb, row, col)) << cellName(row, col).toStdString() << "\n"
                                                                         << describe(formatAt(back, row, col)) << "\n"
                                                                         << describe(formatAt(*wb, row, col));
    EXPECT_EQ(formatAt(back, 0, 0).second, QStringLiteral("0.000\" kg\""));
}

// Rows hidden or sized down to the last row are the sheet's default look
// instead of an element each.
TEST(XlsxWrite, RowsHiddenOrSizedToTheEndTakeNoElementEach)
{
    Workbook wb;
    Sheet& s = wb.sheet(0);
    s.setRowHeights(0, kMaxRows - 1, 400);
    s.setRowHeight(3, kDefaultRowHeight);
    s.setRowsHidden(20, kMaxRows - 1, true);
    s.setRowHidden(25, false);
    wb.setNumber({0, 30, 0}, 1); // a cell in a hidden row
    const EncodeResult written = XlsxFormat().encode(wb);
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    EXPECT_LT(written.bytes.size(), 6000);
    const ReadResult r = XlsxFormat().read(written.bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.workbook->sheet(0).rowHeights(), s.rowHeights());
    EXPECT_EQ(r.workbook->sheet(0).hiddenRows(), s.hiddenRows());
    EXPECT_EQ(r.workbook->value({0, 30, 0}), Value::number(1));
}

TEST(XlsxWrite, PartsCarryCachedValuesPrefixesAndOneCopyOfEachText)
{
    const auto wb = richWorkbook();
    xlsx::ZipReader zip;
    const QByteArray bytes = XlsxFormat().encode(*wb).bytes;
    ASSERT_EQ(zip.open(bytes).toStdString(), "");
    EXPECT_TRUE(XlsxFormat().recognises(bytes));
    QString error;
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), &error);
    EXPECT_NE(sheet.indexOf("<f>B1*Rate</f><v>0.010000000000000002</v>"), -1) << sheet.left(1500).toStdString();
    EXPECT_NE(sheet.indexOf("t=\"str\"><f>_xlfn.IFS(B1&gt;1,&quot;big&quot;,TRUE,&quot;small&quot;)</f><v>small</v>"),
              -1);
    EXPECT_NE(sheet.indexOf("t=\"e\"><f>1/0</f><v>#DIV/0!</v>"), -1);
    EXPECT_NE(sheet.indexOf("t=\"b\"><f>B1&gt;0</f><v>1</v>"), -1);
    EXPECT_NE(sheet.indexOf("<v>1e+300</v>"), -1);
    const QByteArray strings = zip.read(QStringLiteral("xl/sharedStrings.xml"), &error);
    EXPECT_NE(strings.indexOf("uniqueCount=\"4\""), -1) << strings.toStdString();
    EXPECT_NE(strings.indexOf("<t xml:space=\"preserve\">  padded"), -1);
    EXPECT_NE(strings.indexOf("_x0001_"), -1);
    const QByteArray book = zip.read(QStringLiteral("xl/workbook.xml"), &error);
    EXPECT_NE(book.indexOf("name=\"Bob's Sums\""), -1);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// Other programs know no error for a cycle: its formulas carry #VALUE! as
// their cached value, as LibreOffice writes them, and compute the cycle
// again when read.
TEST(XlsxWrite, ACycleIsCachedAsAnErrorOtherProgramsKnow)
{
    Workbook wb;
    wb.setFormula(at("A1"), u"B1+1");
    wb.setFormula(at("B1"), u"A1");
    wb.setErrorValue(at("C1"), Error::Circular);
    const QByteArray bytes = XlsxFormat().encode(wb).bytes;
    xlsx::ZipReader zip;
    ASSERT_EQ(zip.open(bytes).toStdString(), "");
    QString error;
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), &error);
    EXPECT_NE(sheet.indexOf("t=\"e\"><f>B1+1</f><v>#VALUE!</v>"), -1) << sheet.toStdString();
    EXPECT_NE(sheet.indexOf("<c r=\"C1\" t=\"e\"><v>#VALUE!</v>"), -1) << sheet.toStdString();
    ReadResult back = XlsxFormat().read(bytes);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.workbook->value(at("A1")), Value::error(Error::Circular));
}

TEST(XlsxWrite, CancelGivesNoBytes)
{
    Workbook wb;
    {
        Workbook::EditBatch batch(wb);
        for (int r = 0; r < 20000; ++r)
            wb.setNumber({0, r, 0}, r);
    }
    struct Cancel : TransferObserver
    {
        bool progress(double) override { return false; }
    } cancel;
    const EncodeResult r = XlsxFormat().encode(wb, cancel);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, kCancelledMessage);
}

// The CSV fields here hold no commas, so quotes only mark texts.
QStringList unquoted(QStringList fields)
{
    for (QString& f : fields)
        if (f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"'))
            f = f.mid(1, f.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return fields;
}

// The numbers of two CSV texts agree within 1e-9 relative, texts exactly.
void expectSameCsv(const QString& ours, const QString& theirs)
{
    const QStringList a = ours.split(QStringLiteral("\n"));
    const QStringList b = theirs.split(QStringLiteral("\n"));
    ASSERT_EQ(a.size(), b.size()) << ours.toStdString() << "\n---\n" << theirs.toStdString();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QStringList fa = unquoted(a[i].split(u','));
        const QStringList fb = unquoted(b[i].split(u','));
        ASSERT_EQ(fa.size(), fb.size()) << a[i].toStdString() << " | " << b[i].toStdString();
        for (qsizetype j = 0; j < fa.size(); ++j) {
            bool okA = false;
            bool okB = false;
            const double x = fa[j].toDouble(&okA);
            // LibreOffice writes a number as its format shows it.
            const bool percent = fb[j].endsWith(u'%');
            const double y = (percent ? fb[j].chopped(1) : fb[j]).toDouble(&okB) / (percent ? 100 : 1);
            if (okA && okB)
                EXPECT_LE(std::fabs(x - y), 1e-9 * std::max(1.0, std::fabs(y))) << a[i].toStdString();
            else
                EXPECT_EQ(fa[j].toUpper(), fb[j].toUpper()) << "line " << i + 1;
        }
    }
}

QString normalised(QString csv)
{
    csv.remove(u'\r');
    while (csv.endsWith(u'\n'))
        csv.chop(1);
    return csv;
}

TEST(XlsxWrite, LibreOfficeOpensOurFileWithOurValues)
{
    if (xlsx::test::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Workbook wb;
    const char* formulas[] = {"A1*2", "SUM(A1:A3)", "AVERAGE(A1:A3)", "IFS(A1>1,\"x\",TRUE,\"y\")", "CONCAT(\"a\",A2)",
                              "MAXIFS(A1:A3,A1:A3,\"<3\")", "TEXTJOIN(\"-\",TRUE,A1:A3)", "XOR(TRUE,FALSE)",
                              "ROUND(PI(),5)", "STDEV.S(A1:A3)", "IFNA(NA(),\"none\")", "DAYS(45000,44000)", "A1/0",
                              "UPPER(\"abc\")", "VLOOKUP(2,A1:B3,2,FALSE)",
                              // computed as arrays here, marked so for readers
                              // that would intersect the ranges
                              "SUM(A1:A3*2)", "MAX(ABS(A1:A3-3))"};
    {
        Workbook::EditBatch batch(wb);
        for (int r = 0; r < 3; ++r) {
            wb.setNumber({0, r, 0}, r + 1);
            wb.setText({0, r, 1}, QStringLiteral("t%1").arg(r + 1));
        }
        int row = 0;
        for (const char* f : formulas)
            wb.setFormula({0, row++, 2}, QString::fromLatin1(f));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.xlsx"));
    ASSERT_EQ(XlsxFormat().writeFile(wb, path).toStdString(), "");
    const QString ours = QString::fromUtf8(DelimitedTextFormat::csv()->encode(wb).bytes);
    CellStyle styled;
    styled.font.bold = true;
    styled.font.color = 0x0000FF;
    styled.fill = {kPatternSolid, 0xFFCC99, kWhite};
    styled.borders[kBorderTop] = {kBorderThick, kBlack};
    styled.alignment.horizontal = kAlignRight;
    styled.numberFormat = std::uint16_t(wb.numberFormats().indexOf(QStringLiteral("0.00%")));
    wb.sheet(0).setStyleIndex(1, 0, wb.styles().intern(styled));
    CellStyle column;
    column.font.italic = true;
    column.fill = {kPatternSolid, 0xCCFFCC, kWhite};
    wb.sheet(0).formats().setColumnFormat(5, 5, wb.styles().intern(column));
    ASSERT_EQ(XlsxFormat().writeFile(wb, path).toStdString(), "");
    const QString saved = xlsx::test::saveWithLibreOffice(path, dir.path() + QStringLiteral("/again"));
    ASSERT_FALSE(saved.isEmpty()) << "LibreOffice could not save the file again";
    const ReadResult again = XlsxFormat().read(xlsx::test::fileBytes(saved));
    ASSERT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_TRUE(formatAt(*again.workbook, 1, 0) == formatAt(wb, 1, 0))
        << "formats as LibreOffice keeps them:\n"
        << describe(formatAt(*again.workbook, 1, 0)) << "\n"
        << describe(formatAt(wb, 1, 0));
    EXPECT_TRUE(formatAt(*again.workbook, 500, 5) == formatAt(wb, 500, 5)) << "a formatted column, far down";
    EXPECT_EQ(again.workbook->formulaText({0, 0, 2}), QStringLiteral("A1*2"));
    EXPECT_EQ(again.workbook->formulaText({0, 4, 2}), QStringLiteral("CONCAT(\"a\",A2)"));
    for (bool recalculate : {false, true}) {
        const QString csv = xlsx::test::convertWithLibreOffice(path, dir.path(), recalculate);
        ASSERT_FALSE(csv.isEmpty()) << "LibreOffice could not convert the file";
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        SCOPED_TRACE(recalculate ? "recalculated by LibreOffice" : "values as stored");
        expectSameCsv(normalised(ours), normalised(QString::fromUtf8(f.readAll())));
    }
}

// LibreOffice computes the TEXT formulas of the shared table itself; each
// answer must be ours.
TEST(XlsxWrite, LibreOfficeFormatsTextAsWeDo)
{
    if (xlsx::test::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Workbook wb;
    int row = 0;
    for (const testing::TextFormatCase& c : testing::kTextFormatCases) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", c.value);
        const QString code = QString::fromUtf8(c.code).replace(u'"', QStringLiteral("\"\""));
        wb.setFormula({0, row++, 0}, QStringLiteral("TEXT(%1,\"%2\")").arg(QString::fromLatin1(number), code));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.xlsx"));
    ASSERT_EQ(XlsxFormat().writeFile(wb, path).toStdString(), "");
    const QString csv = xlsx::test::convertWithLibreOffice(path, dir.path(), true);
    ASSERT_FALSE(csv.isEmpty()) << "LibreOffice could not convert the file";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = normalised(QString::fromUtf8(f.readAll())).split(u'\n');
    ASSERT_EQ(lines.size(), row);
    for (int r = 0; r < row; ++r) {
        QString theirs = lines[r];
        if (theirs.size() >= 2 && theirs.startsWith(u'"') && theirs.endsWith(u'"'))
            theirs = theirs.mid(1, theirs.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        EXPECT_EQ(wb.value({0, r, 0}), Value::text(theirs))
            << wb.formulaText({0, r, 0}).toStdString() << " gives " << theirs.toStdString() << " in LibreOffice";
    }
}

} // namespace
} // namespace sheet::io
