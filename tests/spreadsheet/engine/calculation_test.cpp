// Manual calculation and iteration. The iterated results are those
// LibreOffice Calc gives with the same settings (100 steps, minimum change
// 0.001): each cycle stops at the first round that moves no result by the
// change or more.
#include "formula/engine.h"
#include "sheet_fixture.h"

namespace sheet::test {
namespace {

class CalculationTest : public SheetTest
{
protected:
    void iterate(int count = 100, double change = 0.001)
    {
        CalcSettings c = wb.calcSettings();
        c.iterate = true;
        c.maxIterations = count;
        c.maxChange = change;
        wb.setCalcSettings(c);
    }
    double number(const char* a1) const { return wb.value(at(a1)).asNumber(); }
};

TEST_F(CalculationTest, ManualModeWaitsForCalculateNow)
{
    put("A1", "1");
    put("B1", "=A1*2");
    wb.setCalcSettings({true});
    EXPECT_FALSE(wb.isCalculationPending());
    put("A1", "5");
    EXPECT_EQ(val("B1"), "2");
    EXPECT_TRUE(wb.isCalculationPending());
    wb.calculateNow();
    EXPECT_EQ(val("B1"), "10");
    EXPECT_FALSE(wb.isCalculationPending());

    put("A1", "7");
    wb.setCalcSettings({false}); // back to automatic: calculated at once
    EXPECT_EQ(val("B1"), "14");
    EXPECT_FALSE(wb.isCalculationPending());
}

TEST_F(CalculationTest, IteratedCyclesConvergeAsLibreOfficeComputesThem)
{
    put("A1", "=B1/2+1");
    put("B1", "=A1");
    put("C1", "=C1/3+D1");
    put("D1", "2");
    put("E1", "=E1*0.9+1");
    put("F1", "=A1+1"); // reads a cycle
    EXPECT_EQ(val("A1"), "#CYCLE!");
    iterate();
    EXPECT_DOUBLE_EQ(number("A1"), 1.9990234375);
    EXPECT_DOUBLE_EQ(number("B1"), 1.9990234375);
    EXPECT_NEAR(number("C1"), 2.99954275262917, 1e-13);
    EXPECT_NEAR(number("E1"), 9.99140495544283, 1e-12);
    EXPECT_DOUBLE_EQ(number("F1"), 2.9990234375);
    EXPECT_TRUE(wb.engine().cycles().empty()); // nothing to warn of

    // A later edit goes on from the last results.
    put("D1", "3");
    EXPECT_NEAR(number("C1"), 4.5, 0.001);

    wb.setCalcSettings({});
    EXPECT_EQ(val("A1"), "#CYCLE!");
}

TEST_F(CalculationTest, TheCountBoundsTheRoundsAndBadSettingsAreRefused)
{
    put("E1", "=E1*0.9+1");
    iterate(5);
    EXPECT_NEAR(number("E1"), 10 * (1 - 0.59049), 1e-9); // five rounds from 0
    EXPECT_THROW(wb.setCalcSettings({false, true, 0}), EngineError);
    EXPECT_THROW(wb.setCalcSettings({false, true, 100, -1}), EngineError);
    EXPECT_EQ(wb.calcSettings().maxIterations, 5);
}

} // namespace
} // namespace sheet::test
