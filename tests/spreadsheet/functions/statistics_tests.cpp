// Statistics, counting and conditional statistics.
#include "fake_sheet.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

// 2, 4, 4, 4, 5, 5, 7, 9 with a text, a boolean and a blank among them.
FakeSheet sample()
{
    FakeSheet s;
    s.setColumn("A1", {num(2), num(4), txt("n/a"), num(4), num(4), boo(true), num(5), Value(), num(5), num(7), num(9)});
    return s;
}

TEST(StatisticsFunctions, OverASampleWithTextsAndBlanks)
{
    FakeSheet s = sample();
    runCases(s, {
                    {"AVERAGE", {ref("A1:A11")}, num(5)},
                    {"AVERAGEA", {ref("A1:A11")}, num(41.0 / 10)}, // text 0, TRUE 1
                    {"AVERAGE", {ref("B1:B5")}, err(Error::Div0)},
                    {"AVERAGE", {ref("A1:A11"), "13"}, num(53.0 / 9)},
                    {"MIN", {ref("A1:A11")}, num(2)},
                    {"MAX", {ref("A1:A11")}, num(9)},
                    {"MAX", {ref("B1:B5")}, num(0)},
                    {"MINA", {ref("A1:A11")}, num(0)},
                    {"MEDIAN", {ref("A1:A11")}, num(4.5)},
                    {"MEDIAN", {1, 3, 2}, num(2)},
                    {"MEDIAN", {ref("B1:B5")}, err(Error::Num)},
                    {"MODE", {ref("A1:A11")}, num(4)},
                    {"MODE", {1, 2, 3}, err(Error::NA)},
                    {"STDEVP", {ref("A1:A11")}, num(2)},
                    {"VARP", {ref("A1:A11")}, num(4)},
                    {"VAR", {ref("A1:A11")}, num(32.0 / 7)},
                    {"STDEV", {ref("A1:A11")}, num(2.138089935299395)},
                    {"STDEV", {1}, err(Error::Div0)},
                    {"DEVSQ", {ref("A1:A11")}, num(32)},
                    {"AVEDEV", {ref("A1:A11")}, num(1.5)},
                    {"GEOMEAN", {2, 8}, num(4)},
                    {"GEOMEAN", {2, 0}, err(Error::Num)},
                    {"HARMEAN", {1, 4, 4}, num(2)},
                    {"LARGE", {ref("A1:A11"), 2}, num(7)},
                    {"SMALL", {ref("A1:A11"), 1}, num(2)},
                    {"LARGE", {ref("A1:A11"), 9}, err(Error::Num)},
                    {"LARGE", {ref("A1:A11"), 2.9}, num(7)}, // k truncated
                    {"SMALL", {ref("A1:A11"), 0.5}, err(Error::Num)},
                    {"SMALL", {ref("A1:A11"), 0}, err(Error::Num)},
                    {"PERCENTILE", {ref("A1:A11"), 0.25}, num(4)},
                    {"PERCENTILE", {array(1, 4, {num(1), num(2), num(3), num(4)}), 0.5}, num(2.5)},
                    {"PERCENTILE", {ref("A1:A11"), 1.5}, err(Error::Num)},
                    {"QUARTILE", {ref("A1:A11"), 3}, num(5.5)},
                    {"QUARTILE", {ref("A1:A11"), 5}, err(Error::Num)},
                    {"RANK", {5, ref("A1:A11")}, num(3)},
                    {"RANK", {5, ref("A1:A11"), 1}, num(5)},
                    {"RANK.AVG", {4, ref("A1:A11")}, num(6)},
                    {"RANK", {3, ref("A1:A11")}, err(Error::NA)},
                });
    s.set("A8", err(Error::Ref));
    runCases(s, {{"AVERAGE", {ref("A1:A11")}, err(Error::Ref)}, {"MAX", {ref("A1:A11")}, err(Error::Ref)}});
}

TEST(StatisticsFunctions, PairedFits)
{
    FakeSheet s;
    s.setColumn("A1", {num(1), num(2), num(3), txt("x")});
    s.setColumn("B1", {num(3), num(5), num(7), num(100)}); // y = 2x + 1; the text row drops out
    runCases(s, {
                    {"SLOPE", {ref("B1:B4"), ref("A1:A4")}, num(2)},
                    {"INTERCEPT", {ref("B1:B4"), ref("A1:A4")}, num(1)},
                    {"CORREL", {ref("A1:A4"), ref("B1:B4")}, num(1)},
                    {"CORREL", {ref("A1:A3"), ref("B1:B4")}, err(Error::NA)},
                    {"SLOPE", {array(1, 2, {num(1), num(1)}), array(1, 2, {num(2), num(2)})}, err(Error::Div0)},
                    {"FORECAST", {10, ref("B1:B4"), ref("A1:A4")}, num(21)},
                    {"FORECAST.LINEAR", {0, ref("B1:B4"), ref("A1:A4")}, num(1)},
                    {"RSQ", {ref("B1:B4"), ref("A1:A4")}, num(1)},
                    {"COVARIANCE.P", {ref("A1:A4"), ref("B1:B4")}, num(4.0 / 3)},
                    {"COVARIANCE.S", {ref("A1:A4"), ref("B1:B4")}, num(2)},
                    {"COVAR", {ref("A1:A4"), ref("B1:B4")}, num(4.0 / 3)},
                    {"STEYX", {ref("B1:B4"), ref("A1:A4")}, num(0)},
                    {"STEYX", {ref("B1:B2"), ref("A1:A2")}, err(Error::Div0)},
                });
}

TEST(StatisticsFunctions, FitsMatchPublishedExamples)
{
    FakeSheet s;
    s.setColumn("A1", {num(6), num(7), num(9), num(15), num(21)});
    s.setColumn("B1", {num(20), num(28), num(31), num(38), num(40)});
    s.setColumn("C1", {num(2), num(3), num(9), num(1), num(8), num(7), num(5)});
    s.setColumn("D1", {num(6), num(5), num(11), num(7), num(5), num(4), num(4)});
    const struct
    {
        const char* name;
        std::vector<Arg> args;
        double expected;
    } cases[] = {
        {"FORECAST", {30, ref("A1:A5"), ref("B1:B5")}, 10.607253},
        {"PEARSON",
         {array(1, 5, {num(9), num(7), num(5), num(3), num(1)}),
          array(1, 5, {num(10), num(6), num(1), num(5), num(3)})},
         0.699379},
        {"RSQ", {ref("C1:C7"), ref("D1:D7")}, 0.05795},
        {"STEYX", {ref("C1:C7"), ref("D1:D7")}, 3.305719},
        {"SLOPE", {ref("C1:C7"), ref("D1:D7")}, 0.305556},
        {"COVARIANCE.S", {array(1, 3, {num(2), num(4), num(8)}), array(1, 3, {num(5), num(11), num(12)})}, 9.666667},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(call(s, c.name, c.args).asNumber(), c.expected, 5e-6) << c.name;
}

TEST(CountingFunctions, CountRules)
{
    FakeSheet s = sample();
    s.set("A12", txt(""));
    s.set("A13", err(Error::NA));
    runCases(s, {
                    {"COUNT", {ref("A1:A13")}, num(8)},
                    {"COUNT", {"3", true, "x", Error::NA}, num(2)}, // direct texts and booleans that convert
                    {"COUNTA", {ref("A1:A13")}, num(12)},           // everything but the blank
                    {"COUNTA", {1, Error::NA, ""}, num(3)},
                    {"COUNTBLANK", {ref("A1:A14")}, num(3)}, // A8, the empty text, A14
                    {"COUNTBLANK", {5}, err(Error::Value)},
                });
}

TEST(CountingFunctions, CriteriaForms)
{
    FakeSheet s;
    s.setColumn("A1", {num(5), num(10), txt("5"), txt("apple"), txt("Banana"), Value(), boo(true), txt("a*b"),
                       err(Error::Div0), num(45352)});
    runCases(s, {
                    {"COUNTIF", {ref("A1:A10"), 5}, num(2)}, // text "5" counts as the number
                    {"COUNTIF", {ref("A1:A10"), ">=5"}, num(4)},
                    {"COUNTIF", {ref("A1:A10"), "<10"}, num(2)},
                    {"COUNTIF", {ref("A1:A10"), "<>5"}, num(8)}, // the blank counts
                    {"COUNTIF", {ref("A1:A10"), "a*"}, num(2)},
                    {"COUNTIF", {ref("A1:A10"), "?anana"}, num(1)},
                    {"COUNTIF", {ref("A1:A10"), "a~*b"}, num(1)},
                    {"COUNTIF", {ref("A1:A10"), "<b"}, num(3)}, // texts with texts only: "5", apple, a*b
                    {"COUNTIF", {ref("A1:A10"), ""}, num(1)},
                    {"COUNTIF", {ref("A1:A10"), "="}, num(1)},
                    {"COUNTIF", {ref("A1:A10"), "<>"}, num(9)},
                    {"COUNTIF", {ref("A1:A10"), true}, num(1)},
                    {"COUNTIF", {ref("A1:A10"), "#DIV/0!"}, num(1)},
                    {"COUNTIF", {ref("A1:A10"), ">=2024-03-01"}, num(1)},
                    {"COUNTIF", {ref("A1:A1048576"), ""}, num(1048576 - 9)},
                    {"COUNTIF", {ref("A1:A1048576"), "<>apple"}, num(1048576 - 1)},
                });
}

TEST(CountingFunctions, MultipleConditions)
{
    FakeSheet s;
    s.setColumn("A1", {txt("east"), txt("west"), txt("east"), txt("east"), Value()});
    s.setColumn("B1", {num(10), num(20), num(30), txt("x"), num(50)});
    s.setColumn("C1", {num(1), num(1), num(2), num(2), Value()});
    runCases(s, {
                    {"COUNTIFS", {ref("A1:A5"), "east", ref("C1:C5"), 2}, num(2)},
                    {"COUNTIFS", {ref("A1:A5"), "<>west", ref("C1:C5"), "<>1"}, num(3)}, // both blank in row 5
                    {"COUNTIFS", {ref("A1:A5"), "east", ref("C1:C4"), 2}, err(Error::Value)},
                    {"AVERAGEIF", {ref("A1:A5"), "east", ref("B1:B5")}, num(20)},
                    {"AVERAGEIF", {ref("A1:A5"), "north", ref("B1:B5")}, err(Error::Div0)},
                    {"AVERAGEIF", {ref("B1:B5"), ">15"}, num(100.0 / 3)},
                    {"AVERAGEIFS", {ref("B1:B5"), ref("A1:A5"), "east", ref("C1:C5"), 2}, num(30)},
                    {"MAXIFS", {ref("B1:B5"), ref("A1:A5"), "east"}, num(30)},
                    {"MINIFS", {ref("B1:B5"), ref("C1:C5"), 1}, num(10)},
                    {"MINIFS", {ref("B1:B5"), ref("C1:C5"), 9}, num(0)},
                });
}

TEST(CountingFunctions, Subtotal)
{
    FakeSheet s = sample();
    runCases(s, {
                    {"SUBTOTAL", {9, ref("A1:A11")}, num(40)},
                    {"SUBTOTAL", {109, ref("A1:A11")}, num(40)},
                    {"SUBTOTAL", {1, ref("A1:A11"), ref("A1:A2")}, num(4.6)},
                    {"SUBTOTAL", {2, ref("A1:A11")}, num(8)},
                    {"SUBTOTAL", {12, ref("A1:A11")}, err(Error::Value)},
                });
}

TEST(StatisticsFunctions, NormalDistributionAndExclusivePercentiles)
{
    FakeSheet s = sample();
    runCases(s, {
                    {"NORM.DIST", {42, 40, 1.5, true}, num(0.9087887802741321)},
                    {"NORM.DIST", {42, 40, 1.5, false}, num(0.10934004978399577)},
                    {"NORMDIST", {42, 40, 0, true}, err(Error::Num)},
                    {"NORM.S.DIST", {1.333333, true}, num(0.908788726)},
                    {"NORMSDIST", {0}, num(0.5)},
                    {"NORM.INV", {0.908789, 40, 1.5}, num(42.0000020095662)},
                    {"NORM.S.INV", {0.908789}, num(1.33333467304411)},
                    {"NORM.S.INV", {0.5}, num(0)},
                    {"NORM.S.INV", {1e-300}, num(-37.0470962993612)},
                    {"NORMSINV", {1}, err(Error::Num)},
                    {"NORM.INV", {0, 0, 1}, err(Error::Num)},
                    {"STANDARDIZE", {42, 40, 1.5}, num(1.3333333333333333)},
                    {"STANDARDIZE", {42, 40, -1}, err(Error::Num)},
                    {"PERCENTILE.EXC", {array(1, 5, {num(1), num(2), num(3), num(6), num(6)}), 0.25}, num(1.5)},
                    {"PERCENTILE.EXC", {ref("A1:A11"), 0.5}, num(4.5)},
                    {"PERCENTILE.EXC", {ref("A1:A11"), 0.1}, err(Error::Num)}, // rank below the first
                    {"QUARTILE.EXC", {ref("A1:A11"), 1}, num(4)},
                    {"QUARTILE.EXC", {ref("A1:A11"), 0}, err(Error::Num)},
                });
    // The inverse undoes the distribution across the range.
    for (double p : {1e-12, 0.001, 0.02425, 0.3, 0.5, 0.9, 0.999999})
        EXPECT_NEAR(call(s, "NORM.S.DIST", {call(s, "NORM.S.INV", {p}), true}).asNumber(), p, 1e-13 + p * 1e-12) << p;
}

} // namespace
