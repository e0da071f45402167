// Operators, precedence and implicit conversions, one formula per row.
#include "case_name.h"
#include "sheet_fixture.h"

namespace sheet::test {
namespace {

struct Case
{
    const char* formula;
    const char* expected;
};

class OperatorTest : public SheetTest, public ::testing::WithParamInterface<Case>
{};

TEST_P(OperatorTest, Evaluates)
{
    // A1 = 2, A2 = "3" (text), A3 = TRUE, A4 empty, A5 = "abc", A6 = #N/A
    put("A1", "2");
    wb.setText(at("A2"), "3");
    put("A3", "TRUE");
    put("A5", "abc");
    put("A6", "#N/A");
    wb.setFormula(at("C1"), QString::fromUtf8(GetParam().formula));
    EXPECT_EQ(val("C1"), GetParam().expected) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(Precedence, OperatorTest,
                         ::testing::Values(Case{"1+2*3", "7"}, Case{"(1+2)*3", "9"},
                                           Case{"-2^2", "4"},   // negation binds tighter than ^
                                           Case{"2^3^2", "64"}, // ^ is left-associative
                                           Case{"2^-1", "0.5"}, Case{"10-4-3", "3"}, Case{"12/4/3", "1"},
                                           Case{"50%*2", "1"}, Case{"-50%", "-0.5"},
                                           Case{"1+2&3", "\"33\""}, // & is looser than +
                                           Case{"1+1=2", "TRUE"},   // comparison is loosest
                                           Case{"\"a\"&1=\"a1\"", "TRUE"}, Case{"--3", "3"}, Case{"+\"x\"", "\"x\""}),
                         [](const auto& row) { return velmora::test::caseName(row.index, row.param.formula); });

INSTANTIATE_TEST_SUITE_P(Conversions, OperatorTest,
                         ::testing::Values(Case{"A1+A2", "5"},        // numeric text counts in arithmetic
                                           Case{"A1*A3", "2"},        // TRUE is 1
                                           Case{"A4+1", "1"},         // empty is 0
                                           Case{"A4&\"x\"", "\"x\""}, // empty is ""
                                           Case{"A1+A5", "#VALUE!"}, Case{"\"1,000\"+1", "1001"},
                                           Case{"A1&A3", "\"2TRUE\""},
                                           Case{"A4", "0"},            // a formula showing an empty cell shows 0
                                           Case{"A2=3", "FALSE"},      // texts sort after numbers, no conversion
                                           Case{"\"ABC\"=A5", "TRUE"}, // case is ignored
                                           Case{"\"b\">\"a\"", "TRUE"},
                                           Case{"TRUE>1", "TRUE"}, // booleans sort after numbers
                                           Case{"A4=0", "TRUE"}, Case{"A4=\"\"", "TRUE"}),
                         [](const auto& row) { return velmora::test::caseName(row.index, row.param.formula); });

INSTANTIATE_TEST_SUITE_P(Errors, OperatorTest,
                         ::testing::Values(Case{"1/0", "#DIV/0!"},
                                           Case{"A6+1/0", "#N/A"}, // the left operand's error wins
                                           Case{"1/0+A6", "#DIV/0!"}, Case{"0^0", "#NUM!"}, Case{"(-8)^(1/3)", "#NUM!"},
                                           Case{"1E308*10", "#NUM!"}, Case{"#REF!=1", "#REF!"},
                                           Case{"A6&\"x\"", "#N/A"},
                                           Case{"REPT(\"x\",32767)&\"y\"", "#VALUE!"}, // past a cell's length
                                           Case{"LEN(REPT(\"x\",32766)&\"y\")", "32767"}, Case{"-A5", "#VALUE!"},
                                           Case{"NOSUCHFUNCTION(1)", "#NAME?"}, Case{"undefined_name+1", "#NAME?"},
                                           Case{"A1:A2 B1:B2", "#NULL!"},
                                           Case{"A1:B2 A1:A2", "2"}), // intersection A1:A2, read in the caller's row
                         [](const auto& row) { return velmora::test::caseName(row.index, row.param.formula); });

} // namespace
} // namespace sheet::test
