// Compiled code that does not depend on the cell holding it: relative
// references stored as offsets, so that copies of a formula share one code
// object through copying, structure edits and undo, and still compute and
// print as the cell they sit in.
#include "case_name.h"
#include "formula/engine.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "sheet_fixture.h"

namespace sheet::test {
namespace {

FormulaPtr parseAt(const char* text, const char* a1)
{
    ParseEnvironment env;
    env.originRow = at(a1).row;
    env.originCol = at(a1).col;
    env.sheetIndex = [](QStringView name) -> std::optional<int> {
        return name.compare(u"Sheet1", Qt::CaseInsensitive) == 0 ? std::optional<int>(0) : std::nullopt;
    };
    const ParseResult r = parseFormula(QString::fromUtf8(text), env);
    if (!r.ok())
        throw std::invalid_argument(r.error.toStdString());
    return r.formula;
}

std::string printAt(const Formula& f, const char* a1)
{
    return printFormula(f, at(a1).row, at(a1).col, [](int) { return QStringLiteral("Sheet1"); }).toStdString();
}

struct Moved
{
    const char* text; // in the first cell
    const char* cell;
    const char* moved; // the same formula in the second cell
    const char* other;
};

class MovedFormulaTest : public ::testing::TestWithParam<Moved>
{};

TEST_P(MovedFormulaTest, CompilesToTheSameNodesAndPrintsAsItsCell)
{
    const Moved& m = GetParam();
    const FormulaPtr first = parseAt(m.text, m.cell);
    const FormulaPtr second = parseAt(m.moved, m.other);
    EXPECT_EQ(first->nodes, second->nodes);
    EXPECT_EQ(printAt(*first, m.other), m.moved);
    EXPECT_EQ(printAt(*second, m.cell), m.text);
}

INSTANTIATE_TEST_SUITE_P(References, MovedFormulaTest,
                         ::testing::Values(Moved{"A1*B1", "C1", "A2*B2", "C2"},
                                           Moved{"IF(A1>500,A1-B1,B1)", "C1", "IF(D8>500,D8-E8,E8)", "F8"},
                                           Moved{"$A$1+A$1+$A1", "B1", "$A$1+C$1+$A4", "D4"},
                                           Moved{"SUM(A:B)+SUM($A:B)", "C1", "SUM(B:C)+SUM($A:C)", "D9"},
                                           Moved{"SUM(1:2)+SUM($1:2)", "C1", "SUM(4:5)+SUM($1:5)", "C4"},
                                           Moved{"Sheet1!B2:C3", "D4", "Sheet1!A1:B2", "C3"},
                                           Moved{"SUM(A1:$C$9)", "B2", "SUM(C3:$C$9)", "D4"}),
                         [](const auto& row) { return velmora::test::caseName(row.index, row.param.text); });

TEST(SharedCode, DefinedNamesStayAbsolute)
{
    Workbook wb;
    wb.defineName("Here", "B2");
    wb.setNumber({0, 1, 1}, 7);
    wb.setFormula({0, 5, 5}, u"Here*2");
    EXPECT_EQ(wb.value({0, 5, 5}), Value::number(14));
    ASSERT_EQ(wb.definedNames().size(), 1u);
    EXPECT_EQ(wb.definedNames()[0].formula, "Sheet1!B2");
    wb.insertRows(0, 0, 1);
    EXPECT_EQ(wb.definedNames()[0].formula, "Sheet1!B3");
    EXPECT_EQ(wb.formulaText({0, 6, 5}), "Here*2");
    EXPECT_EQ(wb.value({0, 6, 5}), Value::number(14));
}

TEST(SharedCode, TranslatingKeepsTheCodeUnlessAPartLeavesTheSheet)
{
    const FormulaPtr code = parseAt("A1+$B$1+C:C", "D2");
    EXPECT_EQ(translateReferences(code, 0, {0, 500, 10}), code);
    const FormulaPtr up = translateReferences(code, 0, {0, 0, 3});
    ASSERT_NE(up, code);
    EXPECT_EQ(printAt(*up, "D1"), "#REF!+$B$1+C:C");
    const FormulaPtr left = translateReferences(code, 0, {0, 1, 0});
    EXPECT_EQ(printAt(*left, "A2"), "#REF!+$B$1+#REF!");
    EXPECT_EQ(printAt(*code, "D2"), "A1+$B$1+C:C") << "the original is untouched";
}

class SharedBlockTest : public SheetTest
{
protected:
    // Numbers in A1:B40, C1 =A1*B1 and D1 =C1+$A$1 copied down to row 40.
    void SetUp() override
    {
        for (int r = 0; r < 40; ++r) {
            wb.setNumber({0, r, 0}, r + 1);
            wb.setNumber({0, r, 1}, 2);
        }
        put("C1", "=A1*B1");
        put("D1", "=C1+$A$1");
        for (int rows = 1; rows < 40; rows *= 2)
            wb.copyCells(RangeAddress::normalised(0, 0, 2, std::min(rows, 40 - rows) - 1, 3), {0, rows, 2});
    }

    // Every formula of the column in rows first..last shares the code of
    // the first, and each shows a*2 (column C) or a*2 plus the number in
    // row fixedRow (column D), with a its row's number in column A.
    void expectSharedAndRight(int col, int first, int last, int fixedRow = 0)
    {
        const FormulaPtr code = wb.formulaCode({0, first, col});
        ASSERT_NE(code, nullptr);
        for (int r = first; r <= last; ++r) {
            EXPECT_EQ(wb.formulaCode({0, r, col}), code) << "row " << r + 1;
            const Value a = wb.value({0, r, 0});
            const double expected = a.asNumber() * 2 + (col == 3 ? wb.value({0, fixedRow, 0}).asNumber() : 0);
            EXPECT_EQ(wb.value({0, r, col}), Value::number(expected)) << "row " << r + 1;
        }
    }
};

TEST_F(SharedBlockTest, ACopiedBlockSharesOneCodePerColumn)
{
    EXPECT_EQ(wb.formulaCount(), 80u);
    expectSharedAndRight(2, 0, 39);
    expectSharedAndRight(3, 0, 39);
    EXPECT_EQ(formula("C40"), "A40*B40");
    EXPECT_EQ(formula("D40"), "C40+$A$1");
    put("A40", "100");
    EXPECT_EQ(val("D40"), "201");
}

TEST_F(SharedBlockTest, StaysSharedThroughRowEditsAndTheirUndo)
{
    wb.insertRows(0, 10, 3); // rows 11 to 13 empty now
    expectSharedAndRight(2, 0, 9);
    expectSharedAndRight(2, 13, 42);
    EXPECT_EQ(wb.formulaCode({0, 13, 2}), wb.formulaCode({0, 0, 2}));
    EXPECT_EQ(formula("C14"), "A14*B14");
    wb.deleteRows(0, 20, 5);
    expectSharedAndRight(3, 13, 37);
    EXPECT_EQ(wb.formulaCount(), 70u);
    wb.undo();
    wb.undo();
    expectSharedAndRight(2, 0, 39);
    expectSharedAndRight(3, 0, 39);
    EXPECT_EQ(wb.formulaCount(), 80u);
    wb.redo();
    EXPECT_EQ(formula("C14"), "A14*B14");
    expectSharedAndRight(3, 13, 42);
}

TEST_F(SharedBlockTest, AnAbsoluteReferenceThatMovesGivesTheColumnOneNewCode)
{
    wb.insertRows(0, 0, 1);
    EXPECT_EQ(formula("D2"), "C2+$A$2");
    EXPECT_EQ(formula("D41"), "C41+$A$2");
    expectSharedAndRight(3, 1, 40, 1);
    wb.undo();
    EXPECT_EQ(formula("D40"), "C40+$A$1");
    expectSharedAndRight(3, 0, 39);
}

TEST_F(SharedBlockTest, ARangeThatLostCellsComesBackWhole)
{
    put("E5", "=SUM(A1:A10)");
    put("E30", "=SUM(A1:A10)");
    wb.deleteRows(0, 8, 4); // rows 9 to 12: E5 reads A1:A8, E30 moved to E26
    EXPECT_EQ(formula("E5"), "SUM(A1:A8)");
    EXPECT_EQ(formula("E26"), "SUM(A1:A8)");
    wb.undo();
    EXPECT_EQ(formula("E5"), "SUM(A1:A10)");
    EXPECT_EQ(formula("E30"), "SUM(A1:A10)");
    EXPECT_EQ(val("E30"), "55");
}

class UndoOfEdgesTest : public SheetTest
{};

TEST_F(UndoOfEdgesTest, ARangeHeldAtTheSheetsEdgeByAnInsertComesBackWhole)
{
    put("F1", "=SUM(A1:XFD1)");
    put("F2", "=SUM(A1048576:A1048575)");
    wb.insertColumns(0, 1, 1);
    wb.insertRows(0, 5, 1);
    EXPECT_EQ(formula("G1"), "SUM(A1:XFD1)");
    EXPECT_EQ(formula("G2"), "SUM(A1048576:A1048576)");
    wb.undo();
    wb.undo();
    EXPECT_EQ(formula("F1"), "SUM(A1:XFD1)");
    EXPECT_EQ(formula("F2"), "SUM(A1048575:A1048576)");
}

TEST(SharedCode, ACopyToAnotherSheetReadsThatSheetWhereNoSheetIsWritten)
{
    Workbook wb;
    wb.insertSheet(1, "Other");
    wb.setNumber({0, 0, 0}, 5);
    wb.setNumber({1, 0, 0}, 7);
    wb.setFormula({0, 0, 1}, u"A1*2+Sheet1!A1");
    wb.copyCells(RangeAddress::of({0, 0, 1}), {1, 0, 1});
    EXPECT_EQ(wb.formulaText({1, 0, 1}), "A1*2+Sheet1!A1");
    EXPECT_EQ(wb.value({1, 0, 1}), Value::number(7 * 2 + 5));
    wb.setNumber({1, 0, 0}, 1);
    EXPECT_EQ(wb.value({1, 0, 1}), Value::number(1 * 2 + 5));
    EXPECT_EQ(wb.value({0, 0, 1}), Value::number(5 * 2 + 5)) << "the source keeps its sheet";
}

TEST(SharedCode, ARangeWithOneFixedCornerTurnsRoundWhenCopiedPastIt)
{
    Workbook wb;
    for (int r = 0; r < 12; ++r)
        wb.setNumber({0, r, 0}, r + 1);
    wb.setFormula({0, 0, 1}, u"SUM(A1:A$5)");
    wb.copyCells(RangeAddress::of({0, 0, 1}), {0, 9, 1});
    EXPECT_EQ(wb.formulaText({0, 9, 1}), "SUM(A$5:A10)");
    EXPECT_EQ(wb.value({0, 9, 1}), Value::number(5 + 6 + 7 + 8 + 9 + 10));
    wb.setNumber({0, 6, 0}, 0);
    EXPECT_EQ(wb.value({0, 9, 1}), Value::number(5 + 6 + 8 + 9 + 10));
}

} // namespace
} // namespace sheet::test
