// The parser's refusals and limits, and printing compiled formulas back.
#include "case_name.h"
#include "formula/parser.h"
#include "formula/printer.h"

#include <gtest/gtest.h>

namespace sheet {
namespace {

ParseEnvironment twoSheets()
{
    ParseEnvironment env;
    env.sheetIndex = [](QStringView name) -> std::optional<int> {
        if (name.compare(u"Sheet1", Qt::CaseInsensitive) == 0)
            return 0;
        if (name.compare(u"My Sheet", Qt::CaseInsensitive) == 0)
            return 1;
        return std::nullopt;
    };
    return env;
}

QString names(int s) { return s == 0 ? QStringLiteral("Sheet1") : QStringLiteral("My Sheet"); }

struct Bad
{
    const char* text;
    const char* message; // a part of the message
    int position;
};

class RefusalTest : public ::testing::TestWithParam<Bad>
{};

TEST_P(RefusalTest, SaysWhatAndWhere)
{
    const ParseResult r = parseFormula(QString::fromUtf8(GetParam().text), twoSheets());
    ASSERT_FALSE(r.ok()) << GetParam().text;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(GetParam().message))) << r.error.toStdString();
    EXPECT_EQ(r.position, GetParam().position) << r.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, RefusalTest,
    ::testing::Values(Bad{"", "empty", 0}, Bad{"1+", "ends too soon", 2}, Bad{"(1+2", "closing parenthesis", 4},
                      Bad{"1+2)", "Unexpected ')'", 3}, Bad{"SUM(1,2", "closing parenthesis", 7},
                      Bad{"\"abc", "closing quote", 4}, Bad{"'My Sheet!A1", "closing quote", 12},
                      Bad{"'My Sheet'A1", "followed by '!'", 10}, Bad{"Nowhere!A1", "no sheet named 'Nowhere'", 0},
                      Bad{"Sheet1!", "cell reference must follow", 7}, Bad{"1 2", "Unexpected '2'", 2},
                      Bad{"A1 ? 2", "Unexpected character '?'", 3}, Bad{"#FOO!", "Unknown error value", 0},
                      Bad{"{1,2;3}", "same length", 6}, Bad{"{1,A1}", "array constant may hold only", 3},
                      Bad{"IF()", "IF takes", 0}, Bad{"A1:", "ends too soon", 3},
                      Bad{"1:A", "needs references on both sides", 1},
                      Bad{"XFE1+1", "not a valid reference or name", 0},
                      Bad{"A1048577", "not a valid reference or name", 0}),
    [](const auto& row) { return velmora::test::caseName(row.index, row.param.text); });

TEST(ParserLimits, NestingIsCappedWithoutExhaustingTheStack)
{
    auto nested = [](int depth) { return QString(depth, u'(') + u'1' + QString(depth, u')'); };
    EXPECT_TRUE(parseFormula(nested(kMaxNestingDepth - 1), twoSheets()).ok());
    const ParseResult deep = parseFormula(nested(kMaxNestingDepth + 1), twoSheets());
    ASSERT_FALSE(deep.ok());
    EXPECT_TRUE(deep.error.contains(u"nested too deeply"));
    // Far deeper than any stack could take by recursion alone.
    EXPECT_FALSE(parseFormula(nested(4000), twoSheets()).ok());
    EXPECT_FALSE(parseFormula(QString(4000, u'-') + u'1', twoSheets()).ok());
    QString calls;
    for (int i = 0; i < 300; ++i)
        calls += QStringLiteral("ABS(");
    EXPECT_FALSE(parseFormula(calls + u'1' + QString(300, u')'), twoSheets()).ok());
}

TEST(ParserLimits, LongChainsAreFineUpToTheLengthCap)
{
    QString sum = QStringLiteral("1");
    while (sum.size() + 2 <= kMaxFormulaLength)
        sum += QStringLiteral("+1");
    const ParseResult r = parseFormula(sum, twoSheets());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(printFormula(*r.formula, 0, 0, names), sum);
    const ParseResult percents = parseFormula(u'1' + QString(kMaxFormulaLength - 1, u'%'), twoSheets());
    EXPECT_TRUE(percents.ok()) << percents.error.toStdString();
    const ParseResult tooLong = parseFormula(sum + QStringLiteral("+1"), twoSheets());
    ASSERT_FALSE(tooLong.ok());
    EXPECT_TRUE(tooLong.error.contains(u"longer than 8192")) << tooLong.error.toStdString();
}

class RoundTripTest : public ::testing::TestWithParam<const char*>
{};

TEST_P(RoundTripTest, PrintsBackAsTyped)
{
    const QString text = QString::fromUtf8(GetParam());
    const ParseResult r = parseFormula(text, twoSheets());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(printFormula(*r.formula, 0, 0, names).toStdString(), text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Texts, RoundTripTest,
                         ::testing::Values("1+2*3", "(1+2)*3", "-A1^2", "A1%", "$A$1+A$1+$A1", "SUM(A1:B10)",
                                           "SUM(A:C)", "SUM($1:$3)", "'My Sheet'!A1+Sheet1!B2", "'My Sheet'!A:A",
                                           "Sheet1!2:2", "\"a\"\"b\"&\"c\"", "TRUE<>FALSE", "#DIV/0!", "{1,2;3,4}",
                                           "{\"x\",-1.5}", "IF(A1,,2)", "VLOOKUP(A1,B1:C9,2,)", "NOSUCH(1)",
                                           "A1:B2 B1:C3", "Rate*2", "1E+20", "0.5", "999999999999999+1E+15-0.25",
                                           "AA1+XFD1048576", "A1>=B1", "A1<=B1", "A1<>B1"),
                         velmora::test::PrintedName());

TEST(Printer, QuotesSheetNamesThatNeedIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Sheet1", "Sheet1"},   {"_x.y2", "_x.y2"},     {"My Sheet", "'My Sheet'"},
        {"Bob's", "'Bob''s'"},  {"A1", "'A1'"},         {"2024", "'2024'"},
        {"true", "'true'"},     {"Straße", "'Straße'"}, {"x-y", "'x-y'"},
        {"Data\n", "'Data\n'"}, {"\n", "'\n'"},
    };
    for (const auto& [name, quoted] : cases)
        EXPECT_EQ(quoteSheetName(QString::fromUtf8(name)).toStdString(), quoted);
}

// A sheet name may end in a line break; unquoted it would not read back.
TEST(Printer, ASheetNameEndingInALineBreakReadsBack)
{
    ParseEnvironment env;
    env.sheetIndex = [](QStringView name) -> std::optional<int> {
        return name == u"Data\n" ? std::optional<int>(1) : std::nullopt;
    };
    const ParseResult r = parseFormula(u"'Data\n'!B2*2", env);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const QString printed = printFormula(*r.formula, 0, 0, [](int) { return QStringLiteral("Data\n"); });
    EXPECT_EQ(printed.toStdString(), "'Data\n'!B2*2");
    const ParseResult again = parseFormula(printed, env);
    ASSERT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_EQ(again.formula->nodes, r.formula->nodes);
}

} // namespace
} // namespace sheet
