// Recalculation where the dependency structures take their less common
// paths: one cell read by a whole column of formulas (its readers kept
// apart from the other cells'), cycles through such a cell, the cycles a
// recalculation names, and reads across sheets that come and go between
// recalculations.
#include "formula/engine.h"
#include "formula/formula.h"
#include "sheet_fixture.h"

#include <algorithm>

namespace sheet::test {
namespace {

class RecalculationTest : public SheetTest
{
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
    const int middle = n / 2;
    EXPECT_EQ(b(middle), Value::number(middle * 5.0));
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

std::vector<std::string> names(const std::vector<CellAddress>& cells)
{
    std::vector<std::string> out;
    for (const CellAddress& c : cells)
        out.push_back(std::to_string(c.sheet) + "!" + cellName(c.row, c.col).toStdString());
    return out;
}

using Names = std::vector<std::string>;

TEST_F(RecalculationTest, TheCyclesARecalculationMeetsAreNamedWithoutTheirReaders)
{
    const Engine& e = wb.engine();
    wb.insertSheets(1, 1);
    put("C1", QStringLiteral("=B1+1"));
    EXPECT_FALSE(e.madeNewCycle());
    {
        Workbook::EditBatch batch(wb);
        put("A1", QStringLiteral("=C1"));
        put("B1", QStringLiteral("=A1"));
        put("A1", QStringLiteral("=A1+1"), 1);
        put("D1", QStringLiteral("=D1*2"));
    }
    EXPECT_EQ(val("C1"), "#CYCLE!");
    EXPECT_TRUE(e.madeNewCycle());
    ASSERT_EQ(e.cycles().size(), 3u);
    EXPECT_EQ(names(e.cycles()[0]), (Names{"0!A1", "0!B1", "0!C1"}));
    EXPECT_EQ(names(e.cycles()[1]), (Names{"0!D1"}));
    EXPECT_EQ(names(e.cycles()[2]), (Names{"1!A1"}));

    // A new reader makes no new cycle; an edit elsewhere meets none; a
    // formula typed into a cycle that keeps it is on a cycle anew.
    put("E1", QStringLiteral("=A1"));
    EXPECT_EQ(val("E1"), "#CYCLE!");
    EXPECT_FALSE(e.madeNewCycle());
    put("Z9", QStringLiteral("5"));
    EXPECT_TRUE(e.cycles().empty());
    put("D1", QStringLiteral("=D1*3"));
    EXPECT_TRUE(e.madeNewCycle());
    EXPECT_EQ(e.cycles().size(), 1u);
    EXPECT_EQ(names(e.circularCells()), (Names{"0!A1", "0!B1", "0!C1", "0!D1", "1!A1"}));

    // Cells leave the list as their cycles are broken or cleared.
    put("B1", QStringLiteral("7"));
    EXPECT_EQ(val("E1"), "8");
    wb.clearRange(RangeAddress{1, 0, 0, 0, 0});
    EXPECT_EQ(names(e.circularCells()), (Names{"0!D1"}));
    EXPECT_FALSE(e.madeNewCycle());
    wb.recalculateAll();
    EXPECT_EQ(e.cycles().size(), 1u);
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

// A recalculation that is told of every few hundred formulas reports
// rising fractions ending in 1; stopped at its first report, it leaves the
// rest pending with their old results, and the next recalculation computes
// them.
TEST_F(RecalculationTest, ALongRecalculationReportsProgressAndCanBeStopped)
{
    struct Recorder : Progress
    {
        std::vector<double> seen;
        bool stop = false;
        bool progress(double fraction) override
        {
            seen.push_back(fraction);
            return !stop;
        }
    } recorder;
    constexpr int kFormulas = 2000;
    {
        Workbook::EditBatch batch(wb);
        for (int r = 0; r < kFormulas; ++r)
            wb.setFormula({0, r, 1}, QStringLiteral("20000+Z1"));
    }
    wb.setRecalcProgress(&recorder, std::chrono::milliseconds(0));
    wb.setNumber(at("Z1"), 1);
    ASSERT_GE(recorder.seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(recorder.seen.begin(), recorder.seen.end()));
    EXPECT_EQ(recorder.seen.back(), 1.0);
    EXPECT_EQ(b(kFormulas - 1), Value::number(20001));

    recorder.seen.clear();
    recorder.stop = true;
    wb.setNumber(at("Z1"), 2);
    ASSERT_EQ(recorder.seen.size(), 1u) << "told once, and stopped";
    auto computed = [&] {
        int n = 0;
        for (int r = 0; r < kFormulas; ++r)
            n += b(r) == Value::number(20002);
        return n;
    };
    EXPECT_GT(computed(), 0);
    EXPECT_LT(computed(), kFormulas) << "those not reached keep the old result";

    wb.setRecalcProgress(nullptr);
    wb.setNumber(at("Z2"), 0);
    EXPECT_EQ(computed(), kFormulas) << "the next recalculation took up the rest";
}

} // namespace
} // namespace sheet::test
