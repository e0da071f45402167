// Recalculation where the dependency structures take their less common
// paths: one cell read by a whole column of formulas (its readers kept
// apart from the other cells'), cycles through such a cell, and reads
// across sheets that come and go between recalculations.
#include "formula/formula.h"
#include "sheet_fixture.h"

namespace sheet::test {
namespace {

class RecalculationTest : public SheetTest {
protected:
    // B1:B{n} read their own row of column A and the rate in Z1.
    void fillReaders(int n)
    {
        Workbook::EditBatch batch(wb);
        wb.setNumber(at("Z1"), 2);
        for (int r = 0; r < n; ++r) {
            wb.setNumber({0, r, 0}, r);
            wb.setFormula({0, r, 1}, QStringLiteral("A%1*$Z$1").arg(r + 1));
        }
    }
    Value b(int row) const { return wb.value({0, row, 1}); }
};

TEST_F(RecalculationTest, EveryReaderOfOneCellFollowsItsEdits)
{
    constexpr int n = 200;
    fillReaders(n);
    EXPECT_EQ(b(n - 1), Value::number((n - 1) * 2.0));
    wb.setNumber(at("Z1"), 3);
    for (int r = 0; r < n; ++r)
        ASSERT_EQ(b(r), Value::number(r * 3.0)) << r;

    // Readers that go stop being recalculated; the rest still are.
    wb.clearRange(RangeAddress{0, 0, 1, n / 2 - 1, 1});
    wb.setNumber(at("Z1"), 5);
    EXPECT_TRUE(b(0).isEmpty());
    EXPECT_EQ(b(n / 2), Value::number(n / 2 * 5.0));
    EXPECT_EQ(b(n - 1), Value::number((n - 1) * 5.0));
}

TEST_F(RecalculationTest, ACycleThroughACellWithManyReadersShowsInAllOfThem)
{
    constexpr int n = 200;
    fillReaders(n);
    // Z1 reads one of its own readers: that one and Z1 form the cycle, and
    // every other reader sees its error.
    wb.setFormula(at("Z1"), u"B50+1");
    EXPECT_EQ(wb.value(at("Z1")), Value::error(kCircularError));
    for (int r = 0; r < n; ++r)
        ASSERT_EQ(b(r), Value::error(kCircularError)) << r;
    wb.recalculateAll();
    EXPECT_EQ(b(n - 1), Value::error(kCircularError));

    wb.setNumber(at("Z1"), 4);
    for (int r = 0; r < n; ++r)
        ASSERT_EQ(b(r), Value::number(r * 4.0)) << r;
}

TEST_F(RecalculationTest, ReadsAcrossSheetsFollowSheetsThatComeAndGo)
{
    wb.insertSheets(1, 1);
    wb.setNumber(at("A1", 0), 6);
    wb.setFormula(at("A1", 1), u"Sheet1!A1*7");
    EXPECT_EQ(wb.value(at("A1", 1)), Value::number(42));

    // A sheet put in front moves both; the reference moves with them.
    wb.insertSheets(0, 1);
    wb.setNumber(at("A1", 1), 5);
    EXPECT_EQ(wb.value(at("A1", 2)), Value::number(35));

    // The sheet read goes: what read it cannot be resolved.
    wb.deleteSheet(1);
    EXPECT_EQ(wb.value(at("A1", 1)), Value::error(Error::Ref));
    wb.recalculateAll();
    EXPECT_EQ(wb.value(at("A1", 1)), Value::error(Error::Ref));
}

} // namespace
} // namespace sheet::test
