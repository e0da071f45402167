// What a workbook holds comes back unchanged through every writer and our
// readers: characters beyond the first 65,536 (emoji, musical signs, rare
// CJK) in texts, formulas and sheet names, and formulas as they were
// written, whether typed, constant, or refused by our parser.
#include "io/csv_format.h"
#include "io/native_format.h"
#include "io/xlsx/xlsx_format.h"
#include "io/xlsx/zip_archive.h"
#include "package_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace sheet::io {
namespace {

using xlsx::test::PackageBuilder;
using xlsx::test::worksheet;

ReadResult throughXlsx(const Workbook& wb)
{
    const EncodeResult encoded = XlsxFormat().encode(wb);
    EXPECT_TRUE(encoded.ok()) << encoded.error.toStdString();
    return XlsxFormat().read(encoded.bytes);
}

ReadResult throughNative(const Workbook& wb)
{
    const EncodeResult encoded = NativeFormat().encode(wb);
    EXPECT_TRUE(encoded.ok()) << encoded.error.toStdString();
    return NativeFormat().read(encoded.bytes);
}

std::function<ReadResult(const Workbook&)> throughText(std::unique_ptr<DelimitedTextFormat> format)
{
    return [f = std::shared_ptr<DelimitedTextFormat>(std::move(format))](const Workbook& wb) {
        const EncodeResult encoded = f->encode(wb);
        EXPECT_TRUE(encoded.ok()) << encoded.error.toStdString();
        return f->read(encoded.bytes);
    };
}

const char* const kWideCharacters[] = {
    "\U0001F600",                                 // an emoji
    "\U0001D11E",                                 // the G clef
    "\U00020000",                                 // CJK beyond the first plane
    "\U0001F468\u200D\U0001F469\u200D\U0001F467", // a family: three emoji joined
    "\U0001F1FF\U0001F1E6",                       // a flag: two regional letters
    "a\U0001F600b \u20AC \u4E2D",                 // mixed with characters of the first plane
};

// Cell texts and formula results through each writer that saves them, and
// the formula texts and sheet names through those that keep them.
TEST(WideCharacters, EveryWriterKeepsThem)
{
    const struct
    {
        const char* writer;
        std::function<ReadResult(const Workbook&)> through;
        bool keepsFormulas;
    } writers[] = {
        {"xlsx", throughXlsx, true},
        {"native", throughNative, true},
        {"csv", throughText(DelimitedTextFormat::csv()), false},
        {"semicolon csv", throughText(DelimitedTextFormat::semicolonCsv()), false},
        {"tab text", throughText(DelimitedTextFormat::tabText()), false},
    };
    for (const char* utf8 : kWideCharacters) {
        const QString wide = QString::fromUtf8(utf8);
        Workbook wb;
        wb.renameSheet(0, wide.left(31));
        wb.setText({0, 0, 0}, wide);
        wb.setFormula({0, 0, 1}, u'"' + wide + QStringLiteral("\"&A1"));
        wb.setText({0, 1, 0}, wide + QStringLiteral(",\"quoted\";\t"));
        for (const auto& w : writers) {
            const std::string what = std::string(w.writer) + " " + utf8;
            const ReadResult r = w.through(wb);
            ASSERT_TRUE(r.ok()) << what << ": " << r.error.toStdString();
            const Workbook& back = *r.workbook;
            EXPECT_EQ(back.value({0, 0, 0}), Value::text(wide)) << what;
            EXPECT_EQ(back.value({0, 0, 1}), Value::text(wide + wide)) << what;
            EXPECT_EQ(back.value({0, 1, 0}), Value::text(wide + QStringLiteral(",\"quoted\";\t"))) << what;
            if (!w.keepsFormulas)
                continue;
            EXPECT_EQ(back.sheet(0).name(), wide.left(31)) << what;
            EXPECT_EQ(back.formulaText({0, 0, 1}), u'"' + wide + QStringLiteral("\"&A1")) << what;
        }
    }
}

TEST(WideCharacters, XlsxHoldsEachAsOneUtf8Sequence)
{
    Workbook wb;
    wb.renameSheet(0, QStringLiteral("\U0001F600"));
    wb.setFormula({0, 0, 0}, QStringLiteral("\"\U0001D11E\""));
    const QByteArray bytes = XlsxFormat().encode(wb).bytes;
    xlsx::ZipReader zip;
    ASSERT_EQ(zip.open(bytes).toStdString(), "");
    QString error;
    EXPECT_NE(zip.read(QStringLiteral("xl/workbook.xml"), &error).indexOf("name=\"\xF0\x9F\x98\x80\""), -1);
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), &error);
    EXPECT_NE(sheet.indexOf("<f>&quot;\xF0\x9D\x84\x9E&quot;</f>"), -1) << sheet.toStdString();
    EXPECT_EQ(sheet.indexOf("??"), -1);
    EXPECT_EQ(sheet.indexOf("\xED"), -1) << "no half of a pair on its own";
}

// A text that looks like an escape stays that text; characters XML cannot
// hold at all (a lone half of a pair, control characters) are escaped and
// come back.
TEST(WideCharacters, EscapeLookalikesAndLoneHalvesReadBack)
{
    Workbook wb;
    const QString texts[] = {QStringLiteral("_x0041_"), QStringLiteral("a_x263A_b_xZZZZ_"),
                             QString(QChar(0xD83D)) + u'x', QStringLiteral("\x01\x1F")};
    for (int i = 0; i < 4; ++i)
        wb.setText({0, i, 0}, texts[i]);
    wb.setFormula({0, 0, 1}, QStringLiteral("A1&\"_x0042_\""));
    const ReadResult r = throughXlsx(wb);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.workbook->value({0, i, 0}), Value::text(texts[i])) << i;
    EXPECT_EQ(r.workbook->value({0, 0, 1}), Value::text(QStringLiteral("_x0041__x0042_")));
}

struct KeptFormula
{
    QString text;
    Value value; // with 2 in A1
    bool parses; // typed into a cell, it is taken
};

std::vector<KeptFormula> formulasToKeep()
{
    const Value name = Value::error(Error::Name);
    return {
        {QStringLiteral("\"00123\""), Value::text(QStringLiteral("00123")), true},
        {QStringLiteral("1"), Value::number(1), true},
        {QStringLiteral("TRUE"), Value::boolean(true), true},
        {QStringLiteral("-5"), Value::number(-5), true},
        {QStringLiteral("#N/A"), Value::error(Error::NA), true},
        {QStringLiteral("\"\""), Value::text(QString()), true},
        {QStringLiteral("0.12345678901234568+A1*1E+300"), Value::number(0.12345678901234568 + 2e300), true},
        {QStringLiteral("\u00C4RGER(A1)"), name, true},
        {QStringLiteral("\u01F0(1)"), name, true},         // its capital is a letter and an accent
        {QStringLiteral("E\u0301T\u00E9(1)"), name, true}, // a combining accent
        {QStringLiteral("\U0001D412\U0001D414\U0001D40C(1)"), name, true},
        {QStringLiteral("LET(x,A1,y,x*3,x+y)"), Value::number(8), true},
        {QStringLiteral("LET(x,A1,LET(x,x+1,x*10)+x)"), Value::number(32), true},
        {QStringLiteral("LET(A1,1,A1)"), name, false}, // a cell cannot be bound
        {QStringLiteral("ROUND(A1)"), name, false},    // LibreOffice takes one argument
        {QStringLiteral("SUM(Table1[Col])"), name, false},
        {QStringLiteral("IF(A1;1;2) + "), name, false},
    };
}

// Through the reader's path (which keeps what the parser refuses), then a
// writer and its reader, twice: the text and the value stay.
TEST(FormulaRoundTrip, XlsxAndNativeGiveBackWhatWasWritten)
{
    const std::vector<KeptFormula> formulas = formulasToKeep();
    Workbook wb;
    {
        Workbook::Loader loader(wb);
        loader.setNumber({0, 0, 0}, 2);
        for (int i = 0; i < int(formulas.size()); ++i)
            loader.setFormula({0, i, 1}, formulas[size_t(i)].text);
    }
    for (const auto& through : {throughXlsx, throughNative}) {
        const ReadResult once = through(wb);
        ASSERT_TRUE(once.ok()) << once.error.toStdString();
        const ReadResult twice = through(*once.workbook);
        ASSERT_TRUE(twice.ok()) << twice.error.toStdString();
        for (int i = 0; i < int(formulas.size()); ++i) {
            const KeptFormula& f = formulas[size_t(i)];
            EXPECT_EQ(twice.workbook->content({0, i, 1}).kind, CellKind::Formula) << f.text.toStdString();
            EXPECT_EQ(twice.workbook->formulaText({0, i, 1}), f.text);
            EXPECT_EQ(twice.workbook->value({0, i, 1}), f.value) << f.text.toStdString();
        }
    }
}

TEST(FormulaRoundTrip, TypedFormulasStayAsTyped)
{
    Workbook wb;
    wb.setNumber({0, 0, 0}, 2);
    for (const KeptFormula& f : formulasToKeep()) {
        if (!f.parses) {
            EXPECT_THROW(wb.setCellInput({0, 0, 1}, u'=' + f.text), EngineError) << f.text.toStdString();
            continue;
        }
        wb.setCellInput({0, 0, 1}, u'=' + f.text);
        EXPECT_EQ(wb.editText({0, 0, 1}), u'=' + f.text);
        EXPECT_EQ(wb.value({0, 0, 1}), f.value) << f.text.toStdString();
    }
}

// An xlsx as LibreOffice and newer programs write it: what our parser
// refuses is kept, written back byte for byte (prefixes kept, none added),
// and the note names the cells.
TEST(FormulaRoundTrip, RefusedFormulasOfAnotherProgramAreKeptAndNamed)
{
    QByteArray rows = "<row r=\"1\"><c r=\"A1\"><v>2</v></c>"
                      "<c r=\"B1\"><f>ROUND(A1)</f><v>2</v></c>"
                      "<c r=\"C1\"><f>_xlfn.NEWFN(A1)+ROUND(A1)</f><v>3</v></c>"
                      "<c r=\"D1\" t=\"str\"><f>CONCAT(\"a\",ROUND(1))</f><v>a1</v></c>"
                      "<c r=\"E1\"><f>A1*2</f><v>4</v></c></row>";
    for (int r = 2; r <= 10; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"B" + QByteArray::number(r) + "\"><f>ROUND(A"
                + QByteArray::number(r) + ")</f><v>0</v></c></row>";
    const QByteArray file =
        PackageBuilder()
            .set(QStringLiteral("xl/worksheets/sheet1.xml"), worksheet("<sheetData>" + rows + "</sheetData>"))
            .bytes();
    struct Notes : TransferObserver
    {
        QStringList notes;
        void leftOut(const QString& what) override { notes << what; }
    } notes;
    const ReadResult r = XlsxFormat().read(file, notes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const Workbook& wb = *r.workbook;
    EXPECT_EQ(wb.formulaText({0, 0, 2}), QStringLiteral("_xlfn.NEWFN(A1)+ROUND(A1)"));
    EXPECT_EQ(wb.value({0, 0, 1}), Value::error(Error::Name)) << "a kept formula shows an error";
    EXPECT_EQ(wb.value({0, 0, 4}), Value::number(4));
    EXPECT_EQ(notes.notes,
              QStringList{QStringLiteral("formulas this program cannot compute, kept as written and shown as #NAME? "
                                         "(Sheet1!B1, Sheet1!C1, Sheet1!D1, Sheet1!B2, Sheet1!B3, Sheet1!B4, "
                                         "Sheet1!B5, Sheet1!B6, Sheet1!B7, Sheet1!B8 and 2 more)")});

    const QByteArray written = XlsxFormat().encode(wb).bytes;
    xlsx::ZipReader zip;
    ASSERT_EQ(zip.open(written).toStdString(), "");
    QString error;
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), &error);
    for (const char* f : {"<f>ROUND(A1)</f>", "<f>_xlfn.NEWFN(A1)+ROUND(A1)</f>",
                          "<f>CONCAT(&quot;a&quot;,ROUND(1))</f>", "<f>A1*2</f>", "<f>ROUND(A10)</f>"})
        EXPECT_NE(sheet.indexOf(f), -1) << f << "\n" << sheet.toStdString();
}

} // namespace
} // namespace sheet::io
