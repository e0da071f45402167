// Typed numbers and the formats of their forms, runs of digits that a
// double cannot hold, and the text that writes a number to a file.
#include "model/number_format.h"
#include "model/typed_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

namespace sheet {
namespace {

struct Typed
{
    const char* text;
    std::optional<double> value;
    const char* format = "";
    bool showsAsTyped = true; // the format shows the number as it was typed
};

TEST(TypedValues, ReadWithTheFormatOfTheirForm)
{
    const double mar1 = 45352; // 2024-03-01
    const Typed cases[] = {
        {"42", 42},
        {" -1.5 ", -1.5, "", false},
        {"1e3", 1000, "", false},
        {"(12)", -12, "", false},
        {"25%", 0.25, "0%"},
        {"12.5%", 0.125, "0.0%"},
        {"-3%", -0.03, "0%"},
        {"1,234", 1234, "#,##0"},
        {"1,234,567.891", 1234567.891, "#,##0.000"},
        {"$1,234.50", 1234.5, "$#,##0.00"},
        {"$12", 12, "$#,##0"},
        {"-$5", -5, "$#,##0"},
        {"$-5", -5, "$#,##0", false},
        {"($5.25)", -5.25, "$#,##0.00_);($#,##0.00)"},
        {"\xE2\x82\xAC"
         "12",
         12, "\"\xE2\x82\xAC\"#,##0"},
        {"12 \xE2\x82\xAC", 12, "#,##0 \"\xE2\x82\xAC\""},
        {"\xC2\xA3 3.50", 3.5, "\"\xC2\xA3\" #,##0.00"},
        {"1 1/2", 1.5, "# ?/?"},
        {"-2 3/16", -2.1875, "# ?/??"},
        {"0 3/4", 0.75, "# ?/?", false},
        {"2024/03/01", mar1, "yyyy/mm/dd"},
        {"2024-03-01", mar1, "yyyy-mm-dd"},
        {"2024-3-1", mar1, "yyyy-m-d"},
        {"03/01/2024", mar1, "mm/dd/yyyy"},
        {"3/1/24", mar1, "m/d/yy"},
        {"1-Mar-24", mar1, "d-mmm-yy"},
        {"01 March 2024", mar1, "dd mmmm yyyy"},
        {"March 1, 2024", mar1, "mmmm d, yyyy"},
        {"Mar 2024", mar1, "mmm yyyy"},
        {"9:05:30 PM", (21 * 3600 + 5 * 60 + 30) / 86400.0, "h:mm:ss AM/PM"},
        {"9 pm", 0.875, "h am/pm"},
        {"13:45:10.25", (13 * 3600 + 45 * 60 + 10.25) / 86400.0, "h:mm:ss.00"},
        {"2024-03-01 8:30", mar1 + 8.5 / 24, "yyyy-mm-dd hh:mm", false},
        {"3/1/2024 08:30", mar1 + 8.5 / 24, "m/d/yyyy hh:mm"},
        // Not numbers.
        {"1 5/4", std::nullopt},
        {"1 1/0", std::nullopt},
        {"1/2", std::nullopt},
        {"$", std::nullopt},
        {"(-5)", std::nullopt},
        {"-2024-03-01", std::nullopt},
        {"$2024-03-01", std::nullopt},
        {"12 apples", std::nullopt},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = readTypedNumber(QString::fromUtf8(c.text));
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (!got)
            continue;
        EXPECT_NEAR(got->value, *c.value, 1e-9);
        EXPECT_EQ(got->format, QString::fromUtf8(c.format));
        const NumberFormat format(got->format);
        ASSERT_TRUE(format.isValid()) << format.error().toStdString();
        if (c.showsAsTyped) {
            EXPECT_EQ(format.format(got->value).text, QString::fromUtf8(c.text).trimmed());
        }
    }
}

TEST(TypedValues, DigitRunsBeyondADoubleAreKnown)
{
    const struct
    {
        const char* text;
        bool tooLong;
    } cases[] = {
        {"1234567890123456", false}, // below 2^53: held exactly
        {"9007199254740992", false}, // 2^53 itself
        {"9007199254740993", true},
        {"4000123412341234567", true}, // a card number
        {"-12345678901234567890", true},
        {"100000000000000000000", false}, // one significant digit
        {"123456789012345000000", false}, // fifteen
        {"0001234567890123456", false},   // leading zeros count for nothing
        {"12345678901234567.5", false},   // not a run of digits
        {"1e30", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLongDigitRun(QString::fromLatin1(c.text)), c.tooLong) << c.text;
}

QString roundTripText(double d)
{
    char buf[kRoundTripTextMax];
    return QString::fromLatin1(buf, formatRoundTripTo(d, buf));
}

TEST(RoundTripText, IsTheShortestTextInPlainFormWhereItFits)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {1234567890123456, "1234567890123456"},
        {0.1234567890123456789, "0.12345678901234568"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000"},
        {1e21, "1E+21"},
        {1e-7, "0.0000001"},
        {1.5e-8, "1.5E-08"},
        {12345678901234567890.0, "1.2345678901234567E+19"},
        {9007199254740994.0, "9.007199254740994E+15"},
        {5e-324, "5E-324"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTripText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(RoundTripText, ReadsBackAsTheSameNumber)
{
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> wholeRange(1e14, 1e22);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern, and whole numbers around 2^53 and beyond.
        const double d = i % 2 ? std::round(wholeRange(random)) : std::bit_cast<double>(random());
        if (!std::isfinite(d))
            continue;
        const QString text = roundTripText(d);
        const auto back = readTypedNumber(text);
        ASSERT_TRUE(back) << text.toStdString();
        EXPECT_EQ(back->value, d == 0 ? 0.0 : d) << text.toStdString();
        EXPECT_FALSE(isLongDigitRun(text)) << text.toStdString();
    }
}

} // namespace
} // namespace sheet
