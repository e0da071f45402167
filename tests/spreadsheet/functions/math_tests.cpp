// Arithmetic, rounding and aggregate functions.
#include "fake_sheet.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

TEST(MathFunctions, RoundingFollowsExcel)
{
    FakeSheet s;
    runCases(s, {
                    {"ROUND", {2.5, 0}, num(3)},
                    {"ROUND", {-2.5, 0}, num(-3)},    // halves away from zero
                    {"ROUND", {2.675, 2}, num(2.68)}, // not 2.67 from binary noise
                    {"ROUND", {1234.5678, -2}, num(1200)},
                    {"ROUND", {"1.25", 1}, num(1.3)}, // direct text converted
                    {"ROUND", {"x", 1}, err(Error::Value)},
                    {"ROUND", {1, 500}, num(1)},
                    {"ROUNDUP", {3.2, 0}, num(4)},
                    {"ROUNDUP", {-3.2, 0}, num(-4)},
                    {"ROUNDUP", {31415.92654, -2}, num(31500)},
                    {"ROUNDDOWN", {-3.14159, 1}, num(-3.1)},
                    {"ROUNDDOWN", {0.3 - 0.1, 1}, num(0.2)},
                    {"TRUNC", {-8.9}, num(-8)},
                    {"INT", {-8.9}, num(-9)},
                    {"MROUND", {10, 3}, num(9)},
                    {"MROUND", {5, -2}, err(Error::Num)},
                    {"CEILING", {2.5, 1}, num(3)},
                    {"CEILING", {-2.5, 2}, num(-2)},
                    {"CEILING", {-2.5, -2}, num(-4)},
                    {"CEILING", {2.5, -2}, err(Error::Num)},
                    {"CEILING", {0.3, 0.1}, num(0.3)},
                    {"FLOOR", {-2.5, 2}, num(-4)},
                    {"FLOOR", {-2.5, -2}, num(-2)},
                    {"FLOOR", {2.5, 0}, err(Error::Div0)},
                    {"CEILING.MATH", {-5.5, 2}, num(-4)},
                    {"CEILING.MATH", {-5.5, 2, 1}, num(-6)},
                    {"FLOOR.MATH", {-5.5, 2}, num(-6)},
                    {"FLOOR.MATH", {-5.5, 2, 1}, num(-4)},
                    {"CEILING.PRECISE", {-4.3, -2}, num(-4)},
                    {"ISO.CEILING", {4.3, -2}, num(6)},
                    {"FLOOR.PRECISE", {-3.2, 1}, num(-4)},
                    {"EVEN", {1.5}, num(2)},
                    {"EVEN", {-1}, num(-2)},
                    {"EVEN", {0}, num(0)},
                    {"ODD", {0}, num(1)},
                    {"ODD", {2}, num(3)},
                    {"ODD", {-2.1}, num(-3)},
                });
}

TEST(MathFunctions, ArithmeticAndDomainErrors)
{
    FakeSheet s;
    runCases(s, {
                    {"MOD", {3, 2}, num(1)},
                    {"MOD", {-3, 2}, num(1)}, // the divisor's sign
                    {"MOD", {3, -2}, num(-1)},
                    {"MOD", {5.5, 2}, num(1.5)},
                    {"MOD", {0.3, 0.1}, num(0)},
                    {"MOD", {1, 0}, err(Error::Div0)},
                    {"QUOTIENT", {-10, 3}, num(-3)},
                    {"ABS", {-4}, num(4)},
                    {"SIGN", {-0.1}, num(-1)},
                    {"SQRT", {16}, num(4)},
                    {"SQRT", {-1}, err(Error::Num)},
                    {"POWER", {2, 10}, num(1024)},
                    {"POWER", {-8, 1.0 / 3}, err(Error::Num)},
                    {"POWER", {0, 0}, err(Error::Num)},
                    {"POWER", {0, -1}, err(Error::Div0)},
                    {"POWER", {10, 400}, err(Error::Num)},
                    {"EXP", {1}, num(2.718281828459045)},
                    {"LN", {0}, err(Error::Num)},
                    {"LOG", {8, 2}, num(3)},
                    {"LOG", {100}, num(2)},
                    {"LOG", {8, 1}, err(Error::Div0)},
                    {"LOG10", {-1}, err(Error::Num)},
                    {"ASIN", {2}, err(Error::Num)},
                    {"ATAN2", {1, 1}, num(0.7853981633974483)},
                    {"ATAN2", {0, 0}, err(Error::Div0)},
                    {"DEGREES", {3.141592653589793}, num(180)},
                    {"SIN", {Error::NA}, err(Error::NA)},
                    {"FACT", {5.9}, num(120)},
                    {"FACT", {0}, num(1)},
                    {"FACT", {170}, num(7.257415615307994e306)},
                    {"FACT", {171}, err(Error::Num)},
                    {"FACT", {-1}, err(Error::Num)},
                    {"COMBIN", {8, 2}, num(28)},
                    {"COMBIN", {2, 3}, err(Error::Num)},
                    {"PERMUT", {100, 3}, num(970200)},
                    {"GCD", {24, 36, 60}, num(12)},
                    {"GCD", {-1}, err(Error::Num)},
                    {"LCM", {4, 6}, num(12)},
                    {"LCM", {4, 0}, num(0)},
                });
}

TEST(MathFunctions, SumSkipsTextInRangesButConvertsDirectText)
{
    FakeSheet s;
    s.setColumn("A1", {num(1), txt("2"), boo(true), Value(), num(4)});
    runCases(s, {
                    {"SUM", {ref("A1:A5")}, num(5)},
                    {"SUM", {ref("A1:A5"), "2", true}, num(8)},
                    {"SUM", {ref("A1:A5"), "two"}, err(Error::Value)},
                    {"SUM", {array(1, 3, {num(1), txt("2"), boo(true)})}, num(1)},
                    {"SUM", {ref("B1:B9")}, num(0)},
                    {"SUM", {1, omit()}, num(1)},
                    {"PRODUCT", {ref("A1:A5"), 2}, num(8)},
                    {"PRODUCT", {ref("B1:B9")}, num(0)},
                    {"SUMSQ", {ref("A1:A5")}, num(17)},
                });
    s.set("A4", err(Error::Div0));
    runCases(s, {{"SUM", {ref("A1:A5")}, err(Error::Div0)}});
}

TEST(MathFunctions, SumCostsWhatTheColumnHolds)
{
    FakeSheet s;
    s.setColumn("A1", {num(1), num(2)});
    EXPECT_TRUE(sameValue(num(3), call(s, "SUM", {ref("A1:A1048576")})));
    EXPECT_EQ(s.visited, 2);
}

TEST(MathFunctions, SumProduct)
{
    FakeSheet s;
    s.setColumn("A1", {num(1), num(2), num(3)});
    s.setColumn("B1", {num(4), txt("x"), num(6)});
    runCases(s, {
                    {"SUMPRODUCT", {ref("A1:A3"), ref("B1:B3")}, num(22)},
                    {"SUMPRODUCT", {ref("A1:A3")}, num(6)},
                    {"SUMPRODUCT", {ref("A1:A3"), ref("B1:B2")}, err(Error::Value)},
                    {"SUMPRODUCT", {array(1, 2, {num(2), num(3)}), array(1, 2, {num(4), num(5)})}, num(23)},
                });
    s.set("B2", err(Error::NA));
    runCases(s, {{"SUMPRODUCT", {ref("A1:A3"), ref("B1:B3")}, err(Error::NA)}});
}

TEST(MathFunctions, ConditionalSums)
{
    FakeSheet s;
    s.setColumn("A1", {txt("apple"), txt("pear"), txt("apricot"), Value(), txt("Apple")});
    s.setColumn("B1", {num(10), num(20), num(30), num(40), num(50)});
    s.setColumn("C1", {num(1), num(2), num(3), num(4), num(5)});
    runCases(s, {
                    {"SUMIF", {ref("C1:C5"), ">2"}, num(12)},
                    {"SUMIF", {ref("C1:C5"), 3}, num(3)},
                    {"SUMIF", {ref("A1:A5"), "apple", ref("B1:B5")}, num(60)}, // case-insensitive
                    {"SUMIF", {ref("A1:A5"), "ap*", ref("B1:B5")}, num(90)},
                    {"SUMIF", {ref("A1:A5"), "", ref("B1:B5")}, num(40)}, // the empty row
                    {"SUMIF", {ref("A1:A5"), "<>apple", ref("B1:B5")}, num(90)},
                    {"SUMIF", {ref("A1:A5"), "pear", ref("B1")}, num(20)}, // sum range resized
                    {"SUMIFS", {ref("B1:B5"), ref("A1:A5"), "a*", ref("C1:C5"), ">=3"}, num(80)},
                    {"SUMIFS", {ref("B1:B5"), ref("A1:A4"), "a*"}, err(Error::Value)},
                    {"SUMIFS", {ref("B1:B5"), ref("A1:A5"), "zzz"}, num(0)},
                });
}

TEST(MathFunctions, OtherNotations)
{
    FakeSheet s;
    runCases(s, {
                    {"ROMAN", {1999}, txt("MCMXCIX")},
                    {"ROMAN", {3999, 0}, txt("MMMCMXCIX")},
                    {"ROMAN", {0}, txt("")},
                    {"ROMAN", {4000}, err(Error::Value)},
                    {"ROMAN", {499, 1}, err(Error::Value)}, // shortened forms are not made
                    {"ARABIC", {"mcmxcix"}, num(1999)},
                    {"ARABIC", {"-XIV"}, num(-14)},
                    {"ARABIC", {"XIZ"}, err(Error::Value)},
                    {"BASE", {255, 16}, txt("FF")},
                    {"BASE", {5, 2, 8}, txt("00000101")},
                    {"BASE", {-1, 2}, err(Error::Num)},
                    {"BASE", {5, 37}, err(Error::Num)},
                    {"DECIMAL", {"ff", 16}, num(255)},
                    {"DECIMAL", {"z", 36}, num(35)},
                    {"DECIMAL", {"2", 2}, err(Error::Num)},
                    {"DEC2BIN", {9, 8}, txt("00001001")},
                    {"DEC2BIN", {-1}, txt("1111111111")},
                    {"DEC2BIN", {512}, err(Error::Num)},
                    {"DEC2BIN", {9, 2}, err(Error::Num)},
                    {"DEC2HEX", {-54}, txt("FFFFFFFFCA")},
                    {"DEC2OCT", {58, 3}, txt("072")},
                    {"BIN2DEC", {"1111111111"}, num(-1)},
                    {"BIN2DEC", {"1100100"}, num(100)},
                    {"BIN2DEC", {"12"}, err(Error::Num)},
                    {"HEX2DEC", {"FFFFFFFFCA"}, num(-54)},
                    {"HEX2DEC", {"a5"}, num(165)},
                    {"OCT2DEC", {"7777777533"}, num(-165)},
                    {"HEX2DEC", {"12345678901"}, err(Error::Num)},
                });
}

} // namespace
