// Filling a workbook through its loader: the result must be the workbook the
// ordinary edits would have built, whatever order the cells come in, and
// formulas taken over from the cell above must be the formulas the text
// says, also where a column's formula changes from one row to the next.
#include "case_name.h"
#include "sheet_fixture.h"

#include <vector>

namespace sheet::test {
namespace {

// (cell, what a user would type) in the order a file lists them.
using Cells = std::vector<std::pair<const char*, QString>>;

// Formulas go in as UTF-16 text, or as the UTF-8 that files hold.
void load(Workbook& wb, const Cells& cells, bool utf8 = false)
{
    Workbook::Loader loader(wb);
    for (const auto& [a1, typed] : cells) {
        const CellAddress where = at(a1);
        const QByteArray bytes = typed.mid(1).toUtf8();
        if (typed.startsWith(u'=') && utf8)
            loader.setFormula(where, QUtf8StringView(bytes.constData(), bytes.size()));
        else if (typed.startsWith(u'='))
            loader.setFormula(where, QStringView(typed).sliced(1));
        else if (const auto d = textToNumber(typed))
            loader.setNumber(where, *d);
        else if (typed == u"TRUE" || typed == u"FALSE")
            loader.setBoolean(where, typed == u"TRUE");
        else if (const auto e = parseError(typed))
            loader.setErrorValue(where, *e);
        else
            loader.setText(where, typed);
    }
}

const Cells kColumnOfFormulas = {
    {"C4", "=A4*B4"}, // reads cells listed after it
    {"A1", "1"},
    {"B1", "10"},
    {"C1", "=A1*B1"},
    {"D1", "=$A$1+A1"},
    {"A2", "2"},
    {"B2", "20"},
    {"C2", "=A2*B2"},
    {"D2", "=$A$1+A2"},
    {"A3", "3"},
    {"B3", "x"},
    {"C3", "=A3+B3"},
    {"D3", "=$A$1+A2"},
    {"A4", "4"},
    {"B4", "40"},
    {"D4", "=$A$1+A4"},
    {"A5", "TRUE"},
    {"B5", "#N/A"},
    {"C5", "=A4*B4"},
    {"D5", "=SUM(A$1:A5)&\"A5\""},
    {"A6", "6"},
    {"C6", "=A5*B5"},
    {"D6", "=SUM(A$1:A6)&\"A5\""},
    {"C7", "=C7+1"},
    {"D7", "=Sheet1!A7"},
    {"C8", "=C8+1"},
    {"E1", "=\"\u00fc\"&A1"},
    {"E2", "=\"\u00fc\"&A2"},
    {"E3", "=\"\u00fc\"&A2"},
};

class WorkbookLoaderText : public ::testing::TestWithParam<bool>
{};

TEST_P(WorkbookLoaderText, BuildsWhatTheEditsBuild)
{
    Workbook loaded;
    load(loaded, kColumnOfFormulas, GetParam());
    Workbook edited;
    for (const auto& [a1, typed] : kColumnOfFormulas)
        edited.setCellInput(at(a1), typed);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 6; ++col) {
            const CellAddress where{0, row, col};
            SCOPED_TRACE(cellName(row, col).toStdString());
            EXPECT_EQ(show(loaded.value(where)), show(edited.value(where)));
            EXPECT_EQ(loaded.editText(where), edited.editText(where));
        }
    }
    EXPECT_EQ(show(loaded.value(at("C3"))), "#VALUE!");
    EXPECT_EQ(show(loaded.value(at("C5"))), "160") << "not the code of C4 moved down";
    EXPECT_EQ(show(loaded.value(at("D6"))), "\"16A5\"");
    EXPECT_EQ(show(loaded.value(at("C7"))), "#CYCLE!") << "a cycle";
    EXPECT_EQ(loaded.formulaCount(), edited.formulaCount());
    // Copies down a column share the code of the row above; changes do not.
    const auto code = [&](const char* a1) { return loaded.formulaCode(at(a1)); };
    EXPECT_EQ(code("C2"), code("C1"));
    EXPECT_NE(code("C3"), code("C2"));
    EXPECT_EQ(code("C6"), code("C5"));
    EXPECT_EQ(code("D2"), code("D1"));
    EXPECT_NE(code("D3"), code("D2"));
    EXPECT_EQ(code("D6"), code("D5"));
    EXPECT_EQ(code("C8"), code("C7"));
    EXPECT_EQ(code("E2"), code("E1"));
    EXPECT_NE(code("E3"), code("E2"));
    EXPECT_EQ(show(loaded.value(at("E3"))), "\"\u00fc2\"");
    EXPECT_FALSE(loaded.canUndo());
}

INSTANTIATE_TEST_SUITE_P(Utf16AndUtf8, WorkbookLoaderText, ::testing::Bool(), velmora::test::PrintedName());

TEST(WorkbookLoader, LoadedFormulasFollowLaterEdits)
{
    Workbook wb;
    load(wb, kColumnOfFormulas);
    wb.setNumber(at("A2"), 5);
    EXPECT_EQ(show(wb.value(at("C2"))), "100");
    EXPECT_EQ(show(wb.value(at("D3"))), "6");
    EXPECT_EQ(show(wb.value(at("D6"))), "\"19A5\"");
    wb.insertRows(0, 1, 2); // between rows whose formulas came from the row above
    EXPECT_EQ(wb.formulaText(at("C4")), "A4*B4");
    EXPECT_EQ(wb.formulaText(at("C6")), "A6*B6");
    EXPECT_EQ(wb.formulaText(at("D8")), "SUM(A$1:A8)&\"A5\"");
    EXPECT_EQ(show(wb.value(at("C4"))), "100");
}

TEST(WorkbookLoader, LaterCellsReplaceEarlierOnes)
{
    Workbook wb;
    load(wb, {{"A1", "=1+2"}, {"A1", "=A2*3"}, {"A2", "=4+0"}, {"A2", "5"}, {"A3", "=A1"}, {"A3", "text"}});
    EXPECT_EQ(show(wb.value(at("A1"))), "15");
    EXPECT_EQ(show(wb.value(at("A3"))), "\"text\"");
    EXPECT_EQ(wb.formulaCount(), 1u);
}

TEST(WorkbookLoader, KeepsRefusedFormulasAsWrittenAndConstantsAsFormulas)
{
    Workbook wb;
    {
        Workbook::Loader loader(wb);
        EXPECT_TRUE(loader.setFormula(at("A1"), u"2*3").isEmpty());
        EXPECT_TRUE(loader.setFormula(at("A2"), u"ROUND(A1)  +1").contains(u"ROUND takes"));
        EXPECT_TRUE(loader.setFormula(at("A3"), u"\"abc\"").isEmpty());
        loader.setFormula(at("A4"), u"A1+1");
        loader.setFormula(at("A5"), u"ROUND(A1)  +1");
        EXPECT_THROW(loader.setNumber({0, kMaxRows, 0}, 1), EngineError);
    }
    EXPECT_EQ(show(wb.value(at("A1"))), "6");
    EXPECT_EQ(wb.content(at("A2")).kind, CellKind::Formula);
    EXPECT_EQ(wb.formulaText(at("A2")), QStringLiteral("ROUND(A1)  +1")) << "kept exactly, blanks and all";
    EXPECT_EQ(wb.value(at("A2")), Value::error(Error::Name));
    EXPECT_EQ(wb.formulaText(at("A5")), QStringLiteral("ROUND(A1)  +1")) << "not taken for a copy of the one above";
    EXPECT_EQ(wb.content(at("A3")).kind, CellKind::Formula);
    EXPECT_EQ(wb.formulaText(at("A3")), QStringLiteral("\"abc\""));
    EXPECT_EQ(show(wb.value(at("A4"))), "7");
    // A kept formula is edited as any other: typing it right replaces it.
    wb.setFormula(at("A2"), u"ROUND(A1,0)+1");
    EXPECT_EQ(show(wb.value(at("A2"))), "7");
    wb.undo();
    EXPECT_EQ(wb.formulaText(at("A2")), QStringLiteral("ROUND(A1)  +1"));
}

TEST(WorkbookLoader, TellsTheListenersOnceAtTheEnd)
{
    Workbook wb;
    std::vector<Change::Kind> told;
    wb.addListener([&](const Change& c) { told.push_back(c.kind); });
    {
        Workbook::Loader loader(wb);
        loader.setNumber(at("B2"), 1);
        loader.setFormula(at("D9"), u"B2*2");
        EXPECT_TRUE(told.empty());
    }
    EXPECT_EQ(told, (std::vector{Change::Kind::Cells, Change::Kind::Recalculated}));
    EXPECT_EQ(show(wb.value(at("D9"))), "2");
}

} // namespace
} // namespace sheet::test
