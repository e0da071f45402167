// The format-code language as a table of values, codes, the text they show
// and the colour the section names.
#include "case_name.h"
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace sheet {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0x0000FF; // 0x00BBGGRR
constexpr std::uint32_t kBlue = 0xFF0000;

struct Case
{
    double value;
    const char16_t* code;
    const char16_t* text;
    std::uint32_t color = kNone;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.value << " with " << QString::fromUtf16(c.code).toStdString();
}

class FormatTable : public testing::TestWithParam<Case>
{};

TEST_P(FormatTable, ShowsTextAndColour)
{
    const Case& c = GetParam();
    const NumberFormat f{QStringView(c.code)};
    ASSERT_TRUE(f.isValid()) << f.error().toStdString();
    const FormattedValue v = f.format(c.value);
    EXPECT_FALSE(v.overflow);
    EXPECT_EQ(v.text, QString::fromUtf16(c.text));
    EXPECT_EQ(v.color.value_or(kNone), c.color);
}

const Case kPlaceholders[] = {
    {1234.567, u"0", u"1235"},
    {1234.567, u"0.00", u"1234.57"},
    {0.5, u"#.##", u".5"},
    {0, u"#", u""},
    {5, u"#.##", u"5."},
    {12.5, u".00", u"12.50"},
    {3.1, u"0.0??", u"3.1  "},
    {7, u"000", u"007"},
    {123456789, u"000-00-0000", u"123-45-6789"},
    {1234567.891, u"#,##0.00", u"1,234,567.89"},
    {999.9, u"#,##0", u"1,000"},
    {12, u"#,##0", u"12"},
    {1234567, u"0,", u"1235"},
    {1234567, u"0.0,,", u"1.2"},
    {0.256, u"0%", u"26%"},
    {0.25, u"0.00%", u"25.00%"},
};
INSTANTIATE_TEST_SUITE_P(Placeholders, FormatTable, testing::ValuesIn(kPlaceholders), velmora::test::PrintedName());

const Case kRounding[] = {
    {2.5, u"0", u"3"},         {-2.5, u"0", u"-3"},       {2.675, u"0.00", u"2.68"},
    {1.005, u"0.00", u"1.01"}, {0.125, u"0.00", u"0.13"}, {9.995, u"0.00", u"10.00"},
    {-0.4, u"0", u"-0"},       {-0.0, u"0.0", u"0.0"},    {-0.0, u"0;(0);\"zero\"", u"zero"},
};
INSTANTIATE_TEST_SUITE_P(Rounding, FormatTable, testing::ValuesIn(kRounding), velmora::test::PrintedName());

const Case kExtremes[] = {
    {1e20, u"0", u"100000000000000000000"},
    {1.23456789012345678e17, u"#,##0", u"123,456,789,012,346,000"},
    {1e-300, u"0.00", u"0.00"},
    {1e300, u"0.00E+00", u"1.00E+300"},
    {1e-300, u"0.00E+00", u"1.00E-300"},
    {4.9406564584124654e-324, u"0.00E+00", u"4.94E-324"},
    {12345, u"0.00E+00", u"1.23E+04"},
    {0.000123, u"0.0E-0", u"1.2E-4"},
    {9.999, u"0.00E+00", u"1.00E+01"},
    {12345, u"##0.0E+0", u"12.3E+3"},
    {0, u"0.00E+00", u"0.00E+00"},
};
INSTANTIATE_TEST_SUITE_P(Extremes, FormatTable, testing::ValuesIn(kExtremes), velmora::test::PrintedName());

const Case kFractions[] = {
    {1.25, u"# ?/?", u"1 1/4"},
    {0.5, u"# ?/?", u" 1/2"},
    {2, u"# ?/?", u"2    "},
    {1.25, u"?/?", u"5/4"},
    {3.14159,
     u"# ?"
     "?/?"
     "?",
     u"3 14/99"},
    {0.3333,
     u"# ??"
     "?"
     "/???",
     u"   1/3  "},
    {3.14159, u"# ?/?", u"3 1/7"},
    {1.3, u"# ?/8", u"1 2/8"},
    {0.99, u"# ?/4", u"1    "},
    {-1.5, u"# ?/?", u"-1 1/2"},
};
INSTANTIATE_TEST_SUITE_P(Fractions, FormatTable, testing::ValuesIn(kFractions), velmora::test::PrintedName());

const Case kSections[] = {
    {-1234.5, u"\"R \"#,##0.00;[Red]\"R \"-#,##0.00", u"R -1,234.50", kRed},
    {1234.5, u"\"R \"#,##0.00;[Red]\"R \"-#,##0.00", u"R 1,234.50"},
    {-5, u"0;(0)", u"(5)"},
    {0, u"0;(0)", u"0"},
    {0, u"0;-0;\"nil\"", u"nil"},
    {-5, u"0;;0", u""},
    {5, u";;;", u""},
    {-3, u"[Blue]0", u"-3", kBlue},
    {5, u"[Color10]0", u"5", 0x008000},
    {150, u"[>100][Red]0;[Blue]0", u"150", kRed},
    {50, u"[>100][Red]0;[Blue]0", u"50", kBlue},
    {-50, u"[>100]0;0", u"-50"},
    {-50, u"[<0]\"minus \"0;0", u"minus 50"},
    {5, u"General;[Red]-General", u"5"},
    {-5, u"General;[Red]-General", u"-5", kRed},
    {5, u"0 \"kg\"", u"5 kg"},
    {5, u"\\$0_)", u"$5 "},
    {5, u"**0", u"5"},
    {5, u"[$R-1C09] 0", u"R 5"},
    {5, u"\"just text\"", u"just text"},
    {5, u"@", u"5"},
};
INSTANTIATE_TEST_SUITE_P(Sections, FormatTable, testing::ValuesIn(kSections), velmora::test::PrintedName());

const Case kGeneral[] = {
    {0.1 + 0.2, u"General", u"0.3"},
    {1.0 / 3, u"General", u"0.333333333"},
    {123456.789012, u"General", u"123456.789"},
    {12345678901, u"General", u"12345678901"},
    {123456789012, u"General", u"1.23457E+11"},
    {0.00000123, u"General", u"1.23E-06"},
    {-2.5, u"General", u"-2.5"},
    {1e100, u"General", u"1E+100"},
};
INSTANTIATE_TEST_SUITE_P(General, FormatTable, testing::ValuesIn(kGeneral), velmora::test::PrintedName());

const Case kDates[] = {
    {45292, u"yyyy-mm-dd", u"2024-01-01"},
    {45292, u"d mmmm yyyy", u"1 January 2024"},
    {45292, u"ddd, d mmm yy", u"Mon, 1 Jan 24"},
    {45292, u"dddd mmmmm", u"Monday J"},
    {45292, u"m/d/yy", u"1/1/24"},
    {1, u"yyyy-mm-dd dddd", u"1900-01-01 Sunday"},
    {59, u"yyyy-mm-dd", u"1900-02-28"},
    {60, u"yyyy-mm-dd", u"1900-02-29"},
    {61, u"yyyy-mm-dd", u"1900-03-01"},
    {0, u"d-mmm-yy", u"0-Jan-00"},
    {2958465, u"yyyy-mm-dd", u"9999-12-31"},
    {0.75, u"h:mm AM/PM", u"6:00 PM"},
    {0.0, u"h:mm am/pm", u"12:00 am"},
    {0.5, u"hh:mm A/P", u"12:00 P"},
    {45292.5104166667, u"yyyy-mm-dd hh:mm:ss", u"2024-01-01 12:15:00"},
    {0.999999, u"h:mm:ss", u"0:00:00"},
    {0.999999, u"d h:mm:ss", u"1 0:00:00"},
    {0.0000115740740741, u"mm:ss.00", u"00:01.00"},
    {0.5000057870370370, u"h:mm:ss.0", u"12:00:00.5"},
    {0.5 + 1.2345 / 86400, u"h:mm:ss.00000", u"12:00:01.235"}, // three places at most
    {1.5, u"[h]:mm", u"36:00"},
    {1.5, u"[mm]:ss", u"2160:00"},
    {0.0104166667, u"[s]", u"900"},
    {0.5, u"mm", u"01"},
    {0.5, u"h \"o'clock\"", u"12 o'clock"},
};
INSTANTIATE_TEST_SUITE_P(Dates, FormatTable, testing::ValuesIn(kDates), velmora::test::PrintedName());

TEST(NumberFormat, TextUsesTheTextSectionOrStaysAsItIs)
{
    EXPECT_EQ(NumberFormat(u"0.00").formatText(QStringLiteral("abc")).text, QStringLiteral("abc"));
    EXPECT_FALSE(NumberFormat(u"[Red]0.00").formatText(QStringLiteral("abc")).color.has_value());
    const FormattedValue v = NumberFormat(u"0;-0;0;[Blue]\"<\"@\">\"").formatText(QStringLiteral("abc"));
    EXPECT_EQ(v.text, QStringLiteral("<abc>"));
    EXPECT_EQ(v.color.value_or(kNone), kBlue);
    EXPECT_EQ(NumberFormat(u"\"Name: \"@").formatText(QStringLiteral("Ann")).text, QStringLiteral("Name: Ann"));
    EXPECT_EQ(NumberFormat(u"0;0;0;").formatText(QStringLiteral("abc")).text, QString());
}

TEST(NumberFormat, ValuesThatCannotBeShownOverflow)
{
    EXPECT_TRUE(NumberFormat(u"yyyy-mm-dd").format(-1).overflow);
    EXPECT_TRUE(NumberFormat(u"yyyy-mm-dd").format(2958466).overflow);
    EXPECT_TRUE(NumberFormat(u"[>100]0;[<-100]0").format(5).overflow);
    EXPECT_TRUE(NumberFormat(u"0").format(std::numeric_limits<double>::infinity()).overflow);
    EXPECT_TRUE(NumberFormat(u"0;-0").format(std::numeric_limits<double>::quiet_NaN()).overflow);
    // A negative date in a section of its own is shown from its size.
    EXPECT_EQ(NumberFormat(u"0;yyyy").format(-1).text, QStringLiteral("1900"));
}

TEST(NumberFormat, MalformedCodesAreRefusedAndFormatAsGeneral)
{
    for (const char16_t* code : {u"0\"open", u"[Red", u"0;0;0;0;0", u"[Pink]0", u"0\\", u"yyyy 0.00"}) {
        const NumberFormat f{QStringView(code)};
        EXPECT_FALSE(f.isValid()) << QString::fromUtf16(code).toStdString();
        EXPECT_FALSE(f.error().isEmpty());
        EXPECT_EQ(f.format(2.5).text, QStringLiteral("2.5"));
    }
    EXPECT_FALSE(NumberFormat(QString(NumberFormat::kMaxCodeLength + 1, u'0')).isValid());
    EXPECT_TRUE(NumberFormat(QStringLiteral("0.") + QString(30, u'0')).isValid());
    EXPECT_FALSE(NumberFormat(QStringLiteral("0.") + QString(31, u'#')).isValid());
}

TEST(NumberFormat, KnowsDateCodes)
{
    EXPECT_TRUE(NumberFormat(u"d-mmm-yy").isDate());
    EXPECT_TRUE(NumberFormat(u"[h]:mm").isDate());
    EXPECT_FALSE(NumberFormat(u"0.00").isDate());
    EXPECT_FALSE(NumberFormat(u"General").isDate());
}

} // namespace
} // namespace sheet
