// The implicit conversions every function relies on.
#include "fake_sheet.h"

#include "model/value.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

TEST(TextToNumber, NumbersAsUsersTypeThem)
{
    const struct
    {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {" 42 ", 42},
        {"-1.5", -1.5},
        {"+3", 3},
        {"1,234,567.5", 1234567.5},
        {"1e3", 1000},
        {"2.5E-2", 0.025},
        {"50%", 0.5},
        {"$1,000", 1000},
        {"-$5", -5},
        {"$-5", -5},
        {"(12)", -12},
        {".5", 0.5},
        {"1,23", std::nullopt},
        {"--5", std::nullopt},
        {"1e", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"%", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e999", std::nullopt},
        {"TRUE", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = textToNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(TextToNumber, DatesAndTimes)
{
    const double mar1 = 45352; // 2024-03-01
    const struct
    {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"2024-03-01", mar1},
        {"2024/3/1", mar1},
        {"3/1/2024", mar1},
        {"3-1-2024", mar1},
        {"3/1/24", mar1},
        {"1 Mar 2024", mar1},
        {"1-Mar-2024", mar1},
        {"1-mar-24", mar1},
        {"March 1, 2024", mar1},
        {"Sept 1, 2024", 45536},
        {"Mar 2024", mar1},
        {"1900-02-29", 60},
        {"1900-03-01", 61},
        {"1900-01-01", 1},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"3/1/2024/5", std::nullopt},
        {"2024-03/01", std::nullopt},
        {"1/2", std::nullopt},
        {"13:45", (13 * 60 + 45) / 1440.0},
        {"1:45 PM", (13 * 60 + 45) / 1440.0},
        {"12:00 AM", 0},
        {"12:30 pm", 0.5 + 30 / 1440.0},
        {"9 AM", 9 / 24.0},
        {"0:00:30.5", 30.5 / 86400},
        {"24:00", std::nullopt},
        {"1:60", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"2024-03-01 13:45", mar1 + (13 * 60 + 45) / 1440.0},
        {"3/1/2024 1:45 PM", mar1 + (13 * 60 + 45) / 1440.0},
        {"1 Mar 2024 6 PM", mar1 + 0.75},
        {"Marchish 1, 2024", std::nullopt},
        {"1:2:3:4", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = textToNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) {
            EXPECT_NEAR(*got, *c.expected, 1e-9) << c.text;
        }
    }
}

TEST(FormatGeneral, FifteenSignificantDigits)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1234567890123456, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1e-9, "0.000000001"},
        {1.5e-10, "1.5E-10"},
        {2.675, "2.675"},
        {-1e-300, "-1E-300"},
        {99999999999999.99, "100000000000000"},
        {99999999999999.9, "99999999999999.9"},
        // Subnormal numbers lie far from their shortest text, so they are
        // rounded from their exact value.
        {4.9406564584124654e-324, "4.94065645841247E-324"},
        {0.1 + 0.7, "0.8"},
        {123.456e5, "12345600"},
        {0.000012345678901234567, "0.0000123456789012346"},
        {-987654321.123456789, "-987654321.123457"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral(c.value).toStdString(), c.text) << c.value;
}

TEST(Conversions, ToNumberTextBoolean)
{
    EXPECT_TRUE(sameValue(num(0), toNumber(Value())));
    EXPECT_TRUE(sameValue(num(1), toNumber(boo(true))));
    EXPECT_TRUE(sameValue(num(45352), toNumber(txt("2024-03-01"))));
    EXPECT_TRUE(sameValue(err(Error::Value), toNumber(txt("x"))));
    EXPECT_TRUE(sameValue(err(Error::NA), toNumber(err(Error::NA))));
    EXPECT_TRUE(sameValue(txt("FALSE"), toText(boo(false))));
    EXPECT_TRUE(sameValue(txt("0.5"), toText(num(0.5))));
    EXPECT_TRUE(sameValue(boo(true), toBoolean(txt("true"))));
    EXPECT_TRUE(sameValue(err(Error::Value), toBoolean(txt("yes"))));
    EXPECT_TRUE(sameValue(boo(true), toBoolean(num(-3))));
}

TEST(Conversions, OrderingAcrossTypes)
{
    EXPECT_LT(compareValues(num(1e9), txt("a")), 0);
    EXPECT_LT(compareValues(txt("zzz"), boo(false)), 0);
    EXPECT_EQ(compareValues(txt("ABC"), txt("abc")), 0);
    EXPECT_EQ(compareValues(Value(), num(0)), 0);
    EXPECT_EQ(compareValues(Value(), txt("")), 0);
    EXPECT_LT(compareValues(Value(), num(1)), 0);
}

} // namespace
