// The native workbook format: everything the model holds comes back, and
// damaged, truncated, foreign or inconsistent files are refused with a
// message and no workbook.
#include "io/native_format.h"
#include "platform/safe_file.h"
#include "temp_folder.h"
#include "workbook_compare.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

namespace sheet::io {
namespace {

using namespace native;
using test::expectSameWorkbook;
using test::TempFolder;

CellAddress at(int sheet, const char* a1)
{
    auto a = parseCellName(QString::fromLatin1(a1), sheet);
    EXPECT_TRUE(a.has_value()) << a1;
    return a.value_or(CellAddress{});
}

// A workbook that uses every kind of cell and every setting.
void fillRichWorkbook(Workbook& wb)
{
    wb.setTitle(QStringLiteral("Household budget"));
    wb.setApplicationName(QStringLiteral("Calcora One"));
    wb.setDefaultFontName(QStringLiteral("Times New Roman"));
    wb.setPageFooter(QStringLiteral("Page &P of &N"));
    wb.setNumberFormats({QStringLiteral("General"), QStringLiteral("\"R \"#,##0.00"), QStringLiteral("0%")});
    wb.renameSheet(0, QStringLiteral("Income"));
    wb.insertSheet(1, QStringLiteral("My Expenses"));
    wb.insertSheet(2, QStringLiteral("Summary"));
    wb.defineName(QStringLiteral("Rent"), QStringLiteral("'My Expenses'!$B$1"));
    // My Expenses' own Rent hides the workbook's there.
    wb.defineName(QStringLiteral("Rent"), QStringLiteral("$B$5*2"), 1);

    Workbook::EditBatch batch(wb);
    wb.setText(at(0, "A1"), QStringLiteral("Salary \u20ac \u4e2d\u6587"));
    wb.setNumber(at(0, "B1"), 12345.678);
    wb.setNumber(at(0, "B2"), -0.1);
    wb.setNumber(at(0, "B3"), 1e300);
    wb.setNumber(at(0, "B4"), std::numeric_limits<double>::denorm_min());
    wb.setBoolean(at(0, "C1"), true);
    wb.setBoolean(at(0, "C2"), false);
    const Error errors[] = {Error::Null, Error::Div0, Error::Value, Error::Ref, Error::Name, Error::Num, Error::NA};
    for (int i = 0; i < 7; ++i)
        wb.setErrorValue({0, i, 3}, errors[i]);
    wb.setText(at(0, "E1"), QStringLiteral("=not a formula"));
    wb.setText({0, kMaxRows - 1, kMaxCols - 1}, QStringLiteral("last cell"));

    // A long run of numbers broken by other kinds, so that runs start and
    // end in the middle of a column.
    for (int r = 0; r < 2000; ++r)
        wb.setNumber({1, r, 0}, r * 0.5);
    wb.setText({1, 700, 0}, QStringLiteral("break"));
    wb.setFormula({1, 701, 0}, u"A700*2");
    wb.setNumber(at(1, "B1"), 950);

    wb.setFormula(at(2, "A1"), u"SUM('My Expenses'!A1:A10)+Rent");
    wb.setFormula(at(2, "A2"), u"Income!B1*2");
    wb.setFormula(at(2, "A3"), u"1/0");
    wb.setFormula(at(2, "A4"), u"Income!A1&\"!\"");
    wb.setFormula(at(2, "A5"), u"A1>100");
    wb.setFormula(at(2, "A6"), u"Income!Z99");
    wb.setFormula(at(0, "F1"), u"Rent+'My Expenses'!Rent");

    // References whose cells are gone print as #REF! and must read back.
    wb.insertSheet(3, QStringLiteral("Gone"));
    wb.setFormula(at(2, "B1"), u"Gone!A1+SUM(Gone!A1:B2)");
    wb.setFormula(at(2, "B2"), u"A20*2");
    wb.deleteRows(2, 19, 1);
    wb.deleteSheet(3);
}

void fillSettings(Workbook& wb)
{
    Sheet& s = wb.sheet(1);
    s.setColumnWidth(0, 3000);
    s.setColumnWidth(kMaxCols - 1, 100);
    s.setRowHeight(5, 600);
    s.setRowHeight(kMaxRows - 1, 0);
    s.setRowHidden(3, true);
    s.setRowHidden(4, true);
    s.setColumnHidden(2, true);
    s.setActiveCell(9, 1);
    s.setSelection({RangeAddress{1, 9, 1, 12, 3}, RangeAddress{1, 0, 5, kMaxRows - 1, 5}});
    wb.sheet(2).setActiveCell(kMaxRows - 1, kMaxCols - 1);
    wb.setActiveSheet(1);
    ValidationRule list;
    list.kind = ValidationRule::Kind::List;
    list.formula1 = QStringLiteral("$A$1:$A$3");
    list.inputMessage = QStringLiteral("Pick one");
    list.alert = ValidationRule::Alert::Warning;
    wb.setValidation(1, {RangeAddress::normalised(1, 2, 2, 5, 3), RangeAddress::of({1, 9, 0})}, list);
    // Calculated by hand, yet read back calculated and with nothing pending.
    wb.setCalcSettings({true, true, 50, 0.0001});
}

std::unique_ptr<Workbook> roundTrip(const Workbook& wb)
{
    const EncodeResult encoded = NativeFormat().encode(wb);
    EXPECT_TRUE(encoded.ok()) << encoded.error.toStdString();
    ReadResult r = NativeFormat().read(encoded.bytes);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return std::move(r.workbook);
}

TEST(NativeFormat, KeepsEverythingTheWorkbookHolds)
{
    Workbook wb;
    fillRichWorkbook(wb);
    fillSettings(wb);
    const auto back = roundTrip(wb);
    ASSERT_TRUE(back);
    expectSameWorkbook(wb, *back);
    EXPECT_EQ(back->value(at(2, "A1")), Value::number(0.5 * 45 + 950));
    EXPECT_EQ(back->formulaText(at(2, "A1")), QStringLiteral("SUM('My Expenses'!A1:A10)+Rent"));
    EXPECT_EQ(back->value(at(0, "E1")), Value::text(QStringLiteral("=not a formula")));
    EXPECT_EQ(back->value(at(2, "B1")), Value::error(Error::Ref));
    EXPECT_EQ(back->value(at(2, "B2")), Value::error(Error::Ref));
    EXPECT_FALSE(back->isModified());
    EXPECT_FALSE(back->canUndo());
    EXPECT_FALSE(back->isCalculationPending());
}

// A cycle's error is ours alone, held as a formula's result and, once
// pasted as a value, in a cell: both must read back.
TEST(NativeFormat, ReadsBackTheCycleError)
{
    Workbook wb;
    wb.setFormula(at(0, "A1"), u"B1+1");
    wb.setFormula(at(0, "B1"), u"A1*2");
    wb.setErrorValue(at(0, "C1"), Error::Circular);
    const auto back = roundTrip(wb);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value(at(0, "A1")), Value::error(Error::Circular));
    EXPECT_EQ(back->value(at(0, "C1")), Value::error(Error::Circular));
    back->setNumber(at(0, "A1"), 4);
    EXPECT_EQ(back->value(at(0, "B1")), Value::number(8));
}

TEST(NativeFormat, KeepsANewWorkbookAndAnEmptySheet)
{
    Workbook wb;
    wb.insertSheet(1, QStringLiteral("Empty"));
    wb.sheet(1).setColumnWidth(3, 2000);
    const auto back = roundTrip(wb);
    ASSERT_TRUE(back);
    expectSameWorkbook(wb, *back);
}

TEST(NativeFormat, WritesOnlyWhatItCanReadBack)
{
    Workbook wb;
    wb.sheet(0).setColumnWidth(0, 100000);
    wb.sheet(0).setRowHeight(0, 70000);
    const auto back = roundTrip(wb);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sheet(0).columnWidth(0), kMaxSize);
    EXPECT_EQ(back->sheet(0).rowHeight(0), kMaxSize);

    wb.setUndoRecording(false);
    while (wb.sheetCount() <= kMaxSheets)
        wb.insertSheet(wb.sheetCount(), QStringLiteral("S%1").arg(wb.sheetCount()));
    EXPECT_EQ(NativeFormat().encode(wb).error,
              QStringLiteral("The workbook has more than 4096 sheets, more than a file can hold."));
}

TEST(NativeFormat, FormulasFollowEditsAfterLoading)
{
    Workbook wb;
    fillRichWorkbook(wb);
    const auto back = roundTrip(wb);
    ASSERT_TRUE(back);
    back->setNumber(at(0, "B1"), 1);
    EXPECT_EQ(back->value(at(2, "A2")), Value::number(2));
    back->setNumber(at(1, "B1"), 50);
    EXPECT_EQ(back->value(at(2, "A1")), Value::number(0.5 * 45 + 50));
}

TEST(NativeFormat, WritesAndReadsFiles)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("budget.vwb"));
    Workbook wb;
    fillRichWorkbook(wb);
    ASSERT_EQ(NativeFormat().writeFile(wb, path), QString());
    ReadResult r = NativeFormat().readFile(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.fileType, kNativeFileType);
    expectSameWorkbook(wb, *r.workbook);
}

TEST(NativeFormat, AFailedSaveLeavesTheSavedWorkbookReadable)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("budget.vwb"));
    Workbook saved;
    fillRichWorkbook(saved);
    ASSERT_EQ(NativeFormat().writeFile(saved, path), QString());
    Workbook edited;
    edited.setNumber({0, 0, 0}, 1);
    platform::SafeFileWriter::setStepHook(
        [](platform::WriteStep s, qint64) { return s == platform::WriteStep::Write ? ENOSPC : 0; });
    EXPECT_EQ(NativeFormat().writeFile(edited, path),
              QStringLiteral("Could not save \"%1\": the disk is full.").arg(path));
    platform::SafeFileWriter::setStepHook(nullptr);
    ReadResult r = NativeFormat().readFile(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    expectSameWorkbook(saved, *r.workbook);
}

// --- Refusals -------------------------------------------------------------

QByteArray encodedRichWorkbook()
{
    Workbook wb;
    fillRichWorkbook(wb);
    return NativeFormat().encode(wb).bytes;
}

struct Section
{
    ChunkTag tag;
    QByteArray payload;
};

QByteArray fileOf(const std::vector<Section>& sections)
{
    ChunkFileWriter w;
    for (const Section& s : sections) {
        w.begin(s.tag).bytes(s.payload);
        w.end();
    }
    return w.finish();
}

QByteArray book(const QStringList& sheets, int active = 0)
{
    ByteWriter w;
    for (int i = 0; i < 4; ++i)
        w.text(QString());
    w.varint(std::uint64_t(active));
    w.varint(std::uint64_t(sheets.size()));
    for (const QString& s : sheets)
        w.text(s);
    return w.take();
}

// A cells section of sheet 0 with one run.
QByteArray cells(RunKind kind, int col, int row, std::uint64_t count, const QByteArray& payload)
{
    ByteWriter w;
    w.varint(0);
    w.u8(std::uint8_t(kind));
    w.varint(std::uint64_t(col));
    w.varint(std::uint64_t(row));
    w.varint(count);
    w.bytes(payload);
    w.u8(0);
    return w.take();
}

QByteArray number(double d)
{
    ByteWriter w;
    w.f64(d);
    return w.take();
}

QByteArray formula(const QString& text)
{
    ByteWriter w;
    w.text(text);
    w.u8(0);
    return w.take();
}

QByteArray flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
}

TEST(NativeFormat, RefusesDamagedFilesWithTheirReason)
{
    const QByteArray good = encodedRichWorkbook();
    const QString ended =
        QStringLiteral("The file ends too early: it was cut short, perhaps while it was being copied or saved.");
    const qsizetype cellsAt = good.indexOf("CELL");
    ByteWriter huge;
    huge.varint(1u << 31);
    ByteWriter formats; // one more empty code than a style can name
    formats.varint(std::uint64_t(kMaxNumberFormats) + 1);
    formats.bytes(QByteArray(kMaxNumberFormats + 1, '\0'));
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"cut after the header", good.first(16), ended},
        {"cut in half", good.first(good.size() / 2), ended},
        {"last byte missing", good.chopped(1), ended},
        {"closing section missing", good.chopped(12), ended},
        {"flipped cell byte", flipped(good, cellsAt + 20),
         QStringLiteral("The file is damaged: section \"CELL\" does not match its checksum.")},
        {"flipped tag", flipped(good, cellsAt),
         QStringLiteral("The file is damaged: section \"SELL\" does not match its checksum.")},
        {"foreign", QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, '\0'),
         QStringLiteral("This is not a Calcora workbook.")},
        {"no properties", fileOf({{kCellsTag, cells(RunKind::Number, 0, 0, 1, number(1))}}),
         QStringLiteral("The file is damaged: the workbook properties are missing.")},
        {"properties twice", fileOf({{kBookTag, book({"A"})}, {kBookTag, book({"B"})}}),
         QStringLiteral("The file is damaged: it holds the workbook properties twice.")},
        {"no sheets", fileOf({{kBookTag, book({})}}),
         QStringLiteral("The file is damaged: the workbook properties cannot be read.")},
        {"active sheet missing", fileOf({{kBookTag, book({"A", "B"}, 2)}}),
         QStringLiteral("The file is damaged: the workbook properties cannot be read.")},
        {"sheet named twice", fileOf({{kBookTag, book({"Data", "DATA"})}}),
         QStringLiteral("The file is damaged: it names a sheet \"DATA\", which is not allowed or twice.")},
        {"bad sheet name", fileOf({{kBookTag, book({"a/b"})}}),
         QStringLiteral("The file is damaged: it names a sheet \"a/b\", which is not allowed or twice.")},
        {"sheet count beyond the section", fileOf({{kBookTag, book({"A"}).chopped(2)}}),
         QStringLiteral("The file is damaged: the workbook properties cannot be read.")},
        {"cells of an unnamed sheet", fileOf({{kBookTag, book({"A"})}, {kCellsTag, QByteArray("\x05\x00", 2)}}),
         QStringLiteral("The file is damaged: it holds cells of a sheet it does not name.")},
        {"cells of one sheet twice",
         fileOf(
             {{kBookTag, book({"A"})}, {kCellsTag, QByteArray("\x00\x00", 2)}, {kCellsTag, QByteArray("\x00\x00", 2)}}),
         QStringLiteral("The file is damaged: it holds the cells of sheet 1 twice.")},
        {"row past the sheet",
         fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Number, 0, kMaxRows, 1, number(1))}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" cannot be read.")},
        {"run past the last row",
         fileOf(
             {{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Number, 0, kMaxRows - 1, 2, number(1) + number(2))}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" cannot be read.")},
        {"column past the sheet",
         fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Text, kMaxCols, 0, 1, QByteArray("\x01x", 2))}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" cannot be read.")},
        {"a million numbers in eight bytes",
         fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Number, 0, 0, 1000000, number(1))}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" cannot be read.")},
        {"text longer than its section",
         fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Text, 0, 0, 1, huge.data())}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" cannot be read.")},
        {"more number formats than styles can name", fileOf({{kBookTag, book({"A"})}, {kFormatsTag, formats.data()}}),
         QStringLiteral("The file is damaged: the number formats cannot be read.")},
        {"an empty run of numbers", fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Number, 0, 0, 0, {})}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" hold an empty run.")},
        {"an empty run of texts", fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Text, 3, 7, 0, {})}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" hold an empty run.")},
        {"unknown run kind", fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind(9), 0, 0, 1, number(1))}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" cannot be read.")},
        {"unknown error code",
         fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Error, 0, 0, 1, QByteArray("\x0a"))}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" cannot be read.")},
        {"not a number",
         fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Number, 0, 0, 1, number(std::nan("")))}}),
         QStringLiteral("The file is damaged: the cells of sheet \"A\" hold a number that is not finite.")},
        {"bad defined name",
         fileOf({{kBookTag, book({"A"})},
                 {kNamesTag, QByteArray("\x01\x03"
                                        "A 1"
                                        "\x01"
                                        "1",
                                        7)}}),
         QStringLiteral("The file is damaged: it defines a name \"A 1\", which is not allowed.")},
        {"selection count beyond the section",
         fileOf({{kBookTag, book({"A"})}, {kSheetTag, QByteArray("\x00\x00\x00\x7F\x01", 5)}}),
         QStringLiteral("The file is damaged: the settings of sheet \"A\" cannot be read.")},
        {"width beyond 16 bits",
         fileOf({{kBookTag, book({"A"})}, {kSheetTag, QByteArray("\x00\x00\x00\x00\x01\x00\x80\x80\x04", 9)}}),
         QStringLiteral("The file is damaged: the settings of sheet \"A\" cannot be read.")},
    };
    for (const auto& c : cases) {
        const ReadResult r = NativeFormat().read(c.bytes);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.error.startsWith(c.error)) << c.what << ": " << r.error.toStdString();
    }
}

// A formula this program cannot parse is kept as its text, as the xlsx
// reader keeps one, instead of calling the whole file damaged.
TEST(NativeFormat, KeepsAFormulaItCannotParseAsWritten)
{
    const ReadResult r = NativeFormat().read(fileOf(
        {{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Formula, 1, 2, 1, formula(QStringLiteral("1+(")))}}));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.workbook->formulaText({0, 2, 1}), QStringLiteral("1+("));
    EXPECT_TRUE(r.workbook->value({0, 2, 1}).isError());
}

// Texts longer than a cell holds are cut there, never inside a pair of
// surrogates, and the reader says so once.
TEST(NativeFormat, CutsTextsLongerThanACellHolds)
{
    struct Notes : TransferObserver
    {
        QStringList seen;
        void leftOut(const QString& what) override { seen << what; }
    } notes;
    const QString longText = QString(kMaxCellText + 10, u'x');
    const QString pairAtTheCut = QString(kMaxCellText - 1, u'y') + QStringLiteral("\U0001F600tail");
    ByteWriter two;
    two.text(longText);
    two.text(pairAtTheCut);
    const ReadResult r = NativeFormat().read(
        fileOf({{kBookTag, book({"A"})}, {kCellsTag, cells(RunKind::Text, 0, 0, 2, two.data())}}), notes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.workbook->value({0, 0, 0}).asText(), longText.first(kMaxCellText));
    EXPECT_EQ(r.workbook->value({0, 1, 0}).asText(), pairAtTheCut.first(kMaxCellText - 1));
    EXPECT_EQ(notes.seen, QStringList{cutTextNote()});
}

// Settings as files of version 1.1 hold them: row heights and hidden rows
// listed one by one.
TEST(NativeFormat, ReadsRowSettingsListedOneByOne)
{
    ByteWriter w;
    for (int i = 0; i < 4; ++i)
        w.varint(0); // sheet, active cell, no ranges
    w.varint(0);     // no widths
    w.varint(2);
    for (int v : {5, 600, 9, 0})
        w.varint(std::uint64_t(v));
    w.varint(2);
    w.varint(3);
    w.varint(kMaxRows - 1);
    w.varint(0); // no hidden columns
    const ReadResult r = NativeFormat().read(fileOf({{kBookTag, book({"A"})}, {kSheetTag, w.take()}}));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const Sheet& s = r.workbook->sheet(0);
    EXPECT_EQ(s.rowHeight(5), 600);
    EXPECT_EQ(s.rowHeight(9), 0);
    EXPECT_EQ(s.rowHeight(6), kDefaultRowHeight);
    EXPECT_TRUE(s.isRowHidden(3));
    EXPECT_TRUE(s.isRowHidden(kMaxRows - 1));
    EXPECT_FALSE(s.isRowHidden(4));
}

TEST(NativeFormat, RowsSizedOrHiddenTogetherCostARunEach)
{
    Workbook wb;
    Sheet& s = wb.sheet(0);
    s.setRowsHidden(10, kMaxRows - 1, true);
    s.setRowHeights(0, kMaxRows - 1, 400);
    for (int row = 0; row < 1000; row += 2)
        s.setRowHeight(row, 700);
    const EncodeResult encoded = NativeFormat().encode(wb);
    EXPECT_LT(encoded.bytes.size(), 8000);
    const ReadResult r = NativeFormat().read(encoded.bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.workbook->sheet(0).rowHeights(), s.rowHeights());
    EXPECT_EQ(r.workbook->sheet(0).hiddenRows(), s.hiddenRows());

    ByteWriter overlapping;
    for (int v : {0, 0, 0, 0, 0, 0, 0, 0, 2, 5, 9, 300, 7, 12, 300})
        overlapping.varint(std::uint64_t(v));
    const ReadResult bad = NativeFormat().read(fileOf({{kBookTag, book({"A"})}, {kSheetTag, overlapping.take()}}));
    EXPECT_EQ(bad.error, QStringLiteral("The file is damaged: the settings of sheet \"A\" cannot be read."));
}

TEST(NativeFormat, SkipsSectionsOfANewerMinorVersion)
{
    Workbook wb;
    fillRichWorkbook(wb);
    const QByteArray good = NativeFormat().encode(wb).bytes;
    const ChunkFile parsed = parseChunkFile(good);
    ASSERT_EQ(parsed.error, QString());
    // Rebuild the file with an unknown section first and a known section
    // that carries a field this version does not know at its end.
    std::vector<Section> sections{{chunkTag("ZZZZ"), QByteArray(300, '\x07')}};
    for (const Chunk& c : parsed.chunks) {
        QByteArray payload = c.payload.toByteArray();
        if (c.tag == kBookTag)
            payload += "future field";
        sections.push_back({c.tag, payload});
    }
    const ReadResult r = NativeFormat().read(fileOf(sections));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    expectSameWorkbook(wb, *r.workbook);
}

TEST(NativeFormat, NoTruncationOrFlipOfASmallFileIsAccepted)
{
    Workbook wb;
    wb.setNumber({0, 0, 0}, 1);
    wb.setText({0, 1, 0}, QStringLiteral("x"));
    wb.setFormula({0, 2, 0}, u"A1+1");
    const QByteArray good = NativeFormat().encode(wb).bytes;
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(NativeFormat().read(good.first(n)).ok()) << n;
    for (qsizetype i = 0; i < good.size(); ++i)
        EXPECT_FALSE(NativeFormat().read(flipped(good, i)).ok()) << i;
}

} // namespace
} // namespace sheet::io
