// Legacy array formulas (entered over a block with Ctrl+Shift+Enter): one
// formula fills its block, shows in braces in every cell of it, and takes
// its place back on undo.
#include "sheet_fixture.h"

namespace sheet::test {
namespace {

class ArrayFormulaTest : public SheetTest
{};

TEST_F(ArrayFormulaTest, FillsItsBlockElementByElement)
{
    put("A1", "1");
    put("A2", "2");
    put("A3", "3");
    put("B2", "old");
    wb.setArrayFormula(RangeAddress::normalised(0, 0, 1, 2, 1), u"A1:A3*10");
    EXPECT_EQ(val("B1"), "10");
    EXPECT_EQ(val("B2"), "20") << "the block's cells belong to the array";
    EXPECT_EQ(val("B3"), "30");
    EXPECT_EQ(wb.editText(at("B3")), QStringLiteral("{=A1:A3*10}"));
    EXPECT_EQ(wb.arrayBlock(at("B2")), RangeAddress::normalised(0, 0, 1, 2, 1));
    put("C1", "=SUM(B1:B3)");
    EXPECT_EQ(val("C1"), "60");
    put("A3", "4");
    EXPECT_EQ(val("B3"), "40");
    EXPECT_EQ(val("C1"), "70");
    wb.undo();
    wb.undo();
    wb.undo();
    EXPECT_EQ(val("B2"), "\"old\"") << "undo brings back what the block held";
    EXPECT_FALSE(wb.arrayBlock(at("B1")));
}

TEST_F(ArrayFormulaTest, ResultSmallerThanTheBlockRepeatsOrShowsNA)
{
    wb.setArrayFormula(RangeAddress::normalised(0, 0, 0, 1, 2), u"{1,2}");
    EXPECT_EQ(val("A2"), "1") << "a single row repeats down the block";
    EXPECT_EQ(val("B2"), "2");
    EXPECT_EQ(val("C1"), "#N/A") << "beyond the result";
    wb.setArrayFormula(RangeAddress::normalised(0, 3, 0, 4, 0), u"5");
    EXPECT_EQ(val("A5"), "5");
}

TEST_F(ArrayFormulaTest, ComputesOperatorsOverRangesAsArrays)
{
    put("A1", "2");
    put("A2", "3");
    put("B1", "4");
    put("B2", "5");
    wb.setArrayFormula(RangeAddress::normalised(0, 5, 0, 5, 0), u"SUM(A1:A2*B1:B2)");
    EXPECT_EQ(val("A6"), "23");
    put("A7", "=SUM(A1:A2*B1:B2)");
    EXPECT_EQ(val("A7"), "23") << "a typed formula computes as dynamic-array spreadsheets do";
    put("A8", "=SUM(@A1:A2*B1:B2)");
    EXPECT_EQ(val("A8"), "#VALUE!") << "@ intersects, and row 8 meets neither range";
}

} // namespace
} // namespace sheet::test
