// Ranges that many formulas read: one range read by a column of copies,
// running totals that each read a longer range of the same column, and a
// whole column. Every edit (inside, outside and at the edges of the ranges,
// rows inserted and deleted, undone) must reach exactly the formulas that
// read the cell, and the running totals must be the very numbers a plain
// sum of the same cells gives.
#include "formula/engine.h"
#include "sheet_fixture.h"

#include <cmath>
#include <vector>

namespace sheet::test {
namespace {

constexpr int kRows = 300;
constexpr int kReaders = 100;

class SharedRangesTest : public SheetTest
{
protected:
    // A1:A300 numbers; C1:C100 SUM($A$10:$A$200); D1:D300 running totals
    // SUM($A$1:A<row>); E1 COUNT(A:A).
    void SetUp() override
    {
        Workbook::EditBatch batch(wb);
        for (int r = 0; r < kRows; ++r) {
            a_.push_back(r + 1);
            wb.setNumber({0, r, 0}, a_.back());
            wb.setFormula({0, r, 3}, QStringLiteral("SUM($A$1:A%1)").arg(r + 1));
        }
        for (int r = 0; r < kReaders; ++r)
            wb.setFormula({0, r, 2}, u"SUM($A$10:$A$200)");
        wb.setFormula(at("E1"), u"COUNT(A:A)");
    }

    void edit(int row, double x)
    {
        a_[std::size_t(row)] = x;
        wb.setNumber({0, row, 0}, x);
    }

    // Every formula against the model of column A, summed in row order.
    void expectAllFollow(const char* what) const
    {
        double shared = 0;
        for (int r = 9; r < 200; ++r)
            shared += a_[std::size_t(r)];
        for (int r = 0; r < kReaders; ++r)
            ASSERT_EQ(wb.value({0, r, 2}), Value::number(shared)) << what << ": C" << r + 1;
        double total = 0;
        for (int r = 0; r < kRows; ++r) {
            total += a_[std::size_t(r)];
            ASSERT_EQ(wb.value({0, r, 3}), Value::number(total)) << what << ": D" << r + 1;
        }
        EXPECT_EQ(wb.value(at("E1")), Value::number(kRows)) << what;
    }

    // Column A as the workbook holds it, rows from to end (0-based, end
    // excluded), added in row order.
    double sumOfA(int from, int end) const
    {
        double sum = 0;
        for (int r = from; r < end; ++r)
            if (const Value v = wb.value({0, r, 0}); v.isNumber())
                sum += v.asNumber();
        return sum;
    }

    std::vector<double> a_;
};

TEST_F(SharedRangesTest, EditsInsideOutsideAndAtTheEdgesReachTheirReaders)
{
    expectAllFollow("loaded");
    struct Edit
    {
        const char* what;
        int row;
        double x;
    };
    // Decimals that do not add exactly make any change of the order of
    // adding (or a missed reader) show.
    for (const Edit e : {Edit{"above the shared range", 8, 0.1}, Edit{"its first row", 9, 0.7},
                         Edit{"inside", 100, 1e-3}, Edit{"its last row", 199, 0.3}, Edit{"below it", 200, 0.9},
                         Edit{"the first row", 0, 1e15}, Edit{"the last row", kRows - 1, -2.5}}) {
        edit(e.row, e.x);
        expectAllFollow(e.what);
    }
    // Beside the ranges: nothing reads column B, nothing changes.
    wb.setNumber(at("B50"), 7);
    expectAllFollow("beside");
}

TEST_F(SharedRangesTest, RowsInsertedAndDeletedMoveTheRangesAndUndoBringsThemBack)
{
    // Rows inserted inside the shared range grow it; the new cells are read.
    wb.insertRows(0, 50, 2);
    EXPECT_EQ(formula("C1"), "SUM($A$10:$A$202)");
    wb.setNumber(at("A51"), 1000);
    wb.setNumber(at("A202"), 0.5); // the moved last row
    const double shared = sumOfA(9, 202);
    EXPECT_EQ(wb.value(at("C100")), Value::number(shared));
    EXPECT_EQ(wb.value(at("D302")), Value::number(sumOfA(0, 302))); // the old D300
    EXPECT_TRUE(wb.value(at("D51")).isEmpty());                     // an inserted row
    wb.setNumber(at("A203"), 5);                                    // below the range now: C keeps its sum
    EXPECT_EQ(wb.value(at("C100")), Value::number(shared));

    // Undone, the ranges are as they were and follow edits at the old edges.
    wb.undo(); // A203
    wb.undo(); // A202
    wb.undo(); // A51
    wb.undo(); // the rows
    EXPECT_EQ(formula("C1"), "SUM($A$10:$A$200)");
    expectAllFollow("undone");
    edit(199, 0.25);
    edit(9, 0.125);
    expectAllFollow("edited after undo");

    // Rows deleted from the top shrink every range; the running totals
    // start at the new first row.
    wb.deleteRows(0, 0, 5);
    a_.erase(a_.begin(), a_.begin() + 5);
    EXPECT_EQ(formula("C1"), "SUM($A$5:$A$195)");
    EXPECT_EQ(formula("D1"), "SUM($A$1:A1)");
    double total = 0;
    for (int r = 0; r < kRows - 5; ++r) {
        total += a_[std::size_t(r)];
        ASSERT_EQ(wb.value({0, r, 3}), Value::number(total)) << "D" << r + 1;
    }
}

// Running totals over a column that holds more than numbers: the shared
// partial sums skip texts and booleans, stop at an error as SUM does, and
// follow formulas of the column that compute again.
TEST_F(SheetTest, RunningTotalsAreThoseOfAPlainSum)
{
    constexpr int n = 200;
    {
        Workbook::EditBatch batch(wb);
        for (int r = 0; r < n; ++r) {
            if (r % 17 == 5)
                wb.setCellInput({0, r, 0}, QStringLiteral("text"));
            else if (r % 23 == 7)
                wb.setCellInput({0, r, 0}, QStringLiteral("TRUE"));
            else if (r % 11 == 3)
                continue; // empty
            else if (r % 13 == 4)
                wb.setFormula({0, r, 0}, QStringLiteral("$Z$1*%1").arg(r));
            else
                wb.setNumber({0, r, 0}, 0.1 * r + (r % 3 == 0 ? 1e16 : 0) - (r % 3 == 1 ? 1e16 : 0));
            // The second argument takes SUM off the shared path: the witness.
            wb.setFormula({0, r, 1}, QStringLiteral("SUM($A$1:A%1)").arg(r + 1));
            wb.setFormula({0, r, 2}, QStringLiteral("SUM($A$1:A%1,0)").arg(r + 1));
        }
        wb.setNumber(at("Z1"), 0.3);
    }
    auto expectSame = [&](const char* what) {
        for (int r = 0; r < n; ++r)
            ASSERT_EQ(show(wb.value({0, r, 1})), show(wb.value({0, r, 2}))) << what << ": row " << r + 1;
    };
    expectSame("loaded");
    wb.setNumber(at("Z1"), 7.7); // the formulas of the column compute again
    expectSame("formulas in the column changed");
    wb.setCellInput(at("A120"), QStringLiteral("=1/0"));
    expectSame("an error");
    EXPECT_NE(val("B119"), "#DIV/0!");
    EXPECT_EQ(val("B150"), "#DIV/0!");
    wb.setNumber(at("A120"), 2.5);
    expectSame("the error gone");
    wb.setNumber(at("A70"), 1e-7);
    expectSame("an edit in the middle");
}

} // namespace
} // namespace sheet::test
