// Names of the workbook and of single sheets: which one a formula sees,
// names written with their sheet, structure edits, undo and the range a name
// stands for.
#include "sheet_fixture.h"

namespace sheet::test {
namespace {

class DefinedNamesTest : public SheetTest
{
protected:
    void SetUp() override
    {
        wb.insertSheet(1, "Two");
        wb.defineName("Rate", "10");
        wb.defineName("Rate", "20", 1); // Two's own
    }
};

TEST_F(DefinedNamesTest, ASheetsOwnNameHidesTheWorkbooksOnThatSheetOnly)
{
    put("A1", "=Rate");
    put("A1", "=Rate", 1);
    put("A2", "=Two!Rate");
    put("A3", "=rate+Sheet1!Rate"); // no name of Sheet1: the workbook's
    EXPECT_EQ(val("A1"), "10");
    EXPECT_EQ(val("A1", 1), "20");
    EXPECT_EQ(val("A2"), "20");
    EXPECT_EQ(val("A3"), "20");
    EXPECT_EQ(formula("A2"), "Two!Rate");

    wb.defineName("Rate", "25", 1);
    EXPECT_EQ(val("A1", 1), "25");
    EXPECT_EQ(val("A2"), "25");
    wb.removeName("Rate", 1);
    EXPECT_EQ(val("A1", 1), "10"); // the workbook's shows through again
    EXPECT_THROW(wb.removeName("Rate", 1), EngineError);
    EXPECT_THROW(wb.defineName("Other", "1", 5), EngineError);
}

TEST_F(DefinedNamesTest, ListsWorkbookNamesFirstThenEachSheets)
{
    wb.defineName("alpha", "Two!$B$1:$B$3", 1);
    const auto names = wb.definedNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].name, "Rate");
    EXPECT_EQ(names[0].scope, -1);
    EXPECT_EQ(names[1].name, "alpha");
    EXPECT_EQ(names[1].scope, 1);
    EXPECT_EQ(names[1].formula, "Two!$B$1:$B$3");
    EXPECT_EQ(names[2].scope, 1);
}

TEST_F(DefinedNamesTest, ReferencesWithoutASheetNameTheScopesSheet)
{
    wb.defineName("Cell", "$C$3", 1);
    EXPECT_EQ(wb.definedNames()[1].formula, "Two!$C$3");
    const auto r = wb.nameRange(u"cell", 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (RangeAddress{1, 2, 2, 2, 2}));
    EXPECT_FALSE(wb.nameRange(u"cell", 0)); // not seen from Sheet1
    EXPECT_FALSE(wb.nameRange(u"Rate", 0)); // a constant names no cells
}

TEST_F(DefinedNamesTest, StructureEditsMoveNamesAndTheirSheets)
{
    wb.defineName("Block", "Sheet1!$B$2:$B$4");
    wb.setNumber(at("B3"), 7);
    put("A1", "=SUM(Block)", 1);
    put("B1", "=Two!Rate");
    wb.insertRows(0, 0, 2);
    EXPECT_EQ(wb.definedNames()[0].formula, "Sheet1!$B$4:$B$6");
    EXPECT_EQ(val("A1", 1), "7");

    wb.insertSheet(0, "First"); // Two is now sheet 2, and its name with it
    EXPECT_EQ(val("B3", 1), "20");
    EXPECT_EQ(wb.definedNames().back().scope, 2);

    wb.deleteSheet(2);
    EXPECT_EQ(wb.definedNames().size(), 2u); // Two's Rate went with it
    EXPECT_EQ(formula("B3", 1), "#REF!");
    wb.undo();
    EXPECT_EQ(wb.definedNames().size(), 3u);
    EXPECT_EQ(formula("B3", 1), "Two!Rate");
    EXPECT_EQ(val("B3", 1), "20");
}

TEST_F(DefinedNamesTest, EachChangeOfANameIsOneUndoStep)
{
    put("A1", "=Rate", 1);
    wb.defineName("Rate", "30", 1);
    EXPECT_EQ(val("A1", 1), "30");
    wb.undo();
    EXPECT_EQ(val("A1", 1), "20");
    wb.removeName("Rate", 1);
    EXPECT_EQ(val("A1", 1), "10");
    wb.undo();
    EXPECT_EQ(val("A1", 1), "20");
    wb.redo();
    EXPECT_EQ(val("A1", 1), "10");
}

} // namespace
} // namespace sheet::test
