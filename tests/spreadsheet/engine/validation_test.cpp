// Validation rules: each kind refusing and accepting entries, limits read
// from cells, lists written out or taken from a range, custom formulas that
// see the entry, and rules replaced on part of their cells.
#include "sheet_fixture.h"

namespace sheet::test {
namespace {

using K = ValidationRule::Kind;
using O = ValidationRule::Operator;

class ValidationTest : public SheetTest
{
protected:
    void rule(const char* a1, K kind, O op, const QString& f1, const QString& f2 = {})
    {
        ValidationRule r;
        r.kind = kind;
        r.op = op;
        r.formula1 = f1;
        r.formula2 = f2;
        const CellAddress c = at(a1);
        wb.setValidation(0, {RangeAddress::of(c)}, r);
    }
    bool ok(const char* a1, const QString& typed) { return wb.checkEntry(at(a1), typed); }
};

struct EntryCase
{
    const char* name;
    K kind;
    O op;
    const char* f1;
    const char* f2;
    std::vector<const char*> accepted, refused;
};

class ValidationKinds : public ValidationTest, public ::testing::WithParamInterface<EntryCase>
{};

TEST_P(ValidationKinds, RefuseAndAcceptEntries)
{
    const EntryCase& c = GetParam();
    put("Z1", "10"); // a limit read from a cell
    rule("B2", c.kind, c.op, QString::fromLatin1(c.f1), QString::fromLatin1(c.f2));
    for (const char* typed : c.accepted)
        EXPECT_TRUE(ok("B2", QString::fromUtf8(typed))) << typed;
    for (const char* typed : c.refused)
        EXPECT_FALSE(ok("B2", QString::fromUtf8(typed))) << typed;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ValidationKinds,
    ::testing::Values(
        EntryCase{"WholeBetween",
                  K::WholeNumber,
                  O::Between,
                  "1",
                  "$Z$1",
                  {"1", "10", "5", "=2*3"},
                  {"0", "11", "2.5", "abc"}},
        EntryCase{"DecimalGreater", K::Decimal, O::Greater, "0.5", "", {"0.6", "100"}, {"0.5", "-1", "TRUE"}},
        EntryCase{"DateNotBetween",
                  K::Date,
                  O::NotBetween,
                  "DATE(2024,1,1)",
                  "DATE(2024,12,31)",
                  {"2023-12-31", "2025-01-01"},
                  {"2024-06-15"}},
        EntryCase{"TimeBefore", K::Time, O::Less, "TIME(12,0,0)", "", {"09:30", "0.25"}, {"13:00", "0.75"}},
        EntryCase{"TextLengthAtMost", K::TextLength, O::LessOrEqual, "3", "", {"abc", "12"}, {"abcd", "12345"}},
        EntryCase{"ListWrittenOut",
                  K::List,
                  O::Between,
                  "\"Red,Green, Blue\"",
                  "",
                  {"red", "Blue", "GREEN"},
                  {"Yellow", "Re"}},
        EntryCase{"Custom", K::Custom, O::Between, "ISEVEN(B2)", "", {"4", "0"}, {"3", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValidationTest, AListFromARangeTakesItsValues)
{
    put("D1", "apple");
    put("D2", "7");
    put("D3", "=\"pe\"&\"ar\"");
    rule("A1", K::List, O::Between, "$D$1:$D$4");
    EXPECT_TRUE(ok("A1", "APPLE"));
    EXPECT_TRUE(ok("A1", "7"));
    EXPECT_TRUE(ok("A1", "pear"));
    EXPECT_FALSE(ok("A1", "8"));
    const auto items = wb.listItems(at("A1"), *wb.validationAt(at("A1")));
    EXPECT_EQ(items.size(), 3u); // the empty D4 is no item
}

TEST_F(ValidationTest, ACustomRuleSeesTheEntryInRangesAndLeavesTheCellAsItWas)
{
    put("A1", "x");
    put("A2", "y");
    put("A3", "old");
    rule("A3", K::Custom, O::Between, "COUNTIF($A$1:$A$5,A3)=1"); // no repeats
    EXPECT_TRUE(ok("A3", "z"));
    EXPECT_FALSE(ok("A3", "x"));
    EXPECT_EQ(val("A3"), "\"old\"");
    EXPECT_FALSE(wb.canRedo());
}

TEST_F(ValidationTest, BlanksFormulasAndReplacedRules)
{
    ValidationRule r;
    r.kind = K::WholeNumber;
    r.op = O::Greater;
    r.formula1 = "0";
    r.allowBlank = false;
    wb.setValidation(0, {RangeAddress::normalised(0, 0, 0, 9, 0)}, r); // A1:A10
    EXPECT_TRUE(ok("A5", ""));                                         // clearing is no entry
    EXPECT_FALSE(ok("A5", "=Z99"));                                    // an empty result, with blanks not allowed
    EXPECT_TRUE(ok("A5", "=1+1"));

    // A new rule on part of the cells leaves the old one on the rest.
    ValidationRule text;
    text.kind = K::TextLength;
    text.op = O::Less;
    text.formula1 = "3";
    wb.setValidation(0, {RangeAddress::normalised(0, 3, 0, 4, 0)}, text); // A4:A5
    EXPECT_EQ(wb.validationAt(at("A4"))->kind, K::TextLength);
    EXPECT_EQ(wb.validationAt(at("A3"))->kind, K::WholeNumber);
    EXPECT_EQ(wb.validationAt(at("A6"))->kind, K::WholeNumber);
    EXPECT_EQ(wb.sheet(0).validations().size(), 2u);

    wb.setValidation(0, {RangeAddress::normalised(0, 0, 0, 9, 0)}, ValidationRule{}); // cleared
    EXPECT_EQ(wb.validationAt(at("A4")), nullptr);
    EXPECT_TRUE(wb.sheet(0).validations().empty());
}

TEST_F(ValidationTest, RelativeFormulasFollowEachCellOfTheRange)
{
    put("C2", "5");
    put("C3", "100");
    ValidationRule even;
    even.kind = K::Custom;
    even.formula1 = "ISEVEN(B2)";
    wb.setValidation(0, {RangeAddress::normalised(0, 1, 1, 4, 1)}, even); // B2:B5
    ValidationRule below;
    below.kind = K::WholeNumber;
    below.op = O::Less;
    below.formula1 = "C2";
    wb.setValidation(0, {RangeAddress::normalised(0, 1, 3, 2, 3)}, below); // D2:D3, limits in C
    EXPECT_FALSE(ok("B4", "3"));
    EXPECT_TRUE(ok("B4", "4"));
    EXPECT_FALSE(ok("D2", "50"));
    EXPECT_TRUE(ok("D3", "50"));

    // A dialog shows and takes the formulas as written for its active cell.
    EXPECT_EQ(wb.validationFor(at("B4"))->formula1, "ISEVEN(B4)");
    ValidationRule under = *wb.validationFor(at("D3"));
    EXPECT_EQ(under.formula1, "C3");
    under.formula1 = "C3*2";
    wb.setValidation(0, {RangeAddress::normalised(0, 1, 3, 2, 3)}, under, at("D3"));
    EXPECT_EQ(wb.validationAt(at("D2"))->formula1, "C2*2");
    EXPECT_TRUE(ok("D2", "9"));

    // Taking the rule's first cell away writes its formula for the next.
    wb.setValidation(0, {RangeAddress::of(at("B2"))}, ValidationRule{});
    EXPECT_EQ(wb.validationAt(at("B3"))->formula1, "ISEVEN(B3)");
    EXPECT_FALSE(ok("B5", "7"));
}

TEST_F(ValidationTest, SettingAndClearingRulesAreUndoneOneStepEach)
{
    rule("A1", K::WholeNumber, O::Greater, "0");
    ValidationRule text;
    text.kind = K::TextLength;
    text.op = O::Less;
    text.formula1 = "3";
    wb.setValidation(0, {RangeAddress::normalised(0, 0, 0, 2, 0)}, text); // A1:A3 over the first
    wb.setValidation(0, {RangeAddress::of(at("A2"))}, ValidationRule{});
    EXPECT_EQ(wb.validationAt(at("A2")), nullptr);
    wb.undo();
    EXPECT_EQ(wb.validationAt(at("A2"))->kind, K::TextLength);
    wb.undo();
    EXPECT_EQ(wb.validationAt(at("A1"))->kind, K::WholeNumber);
    EXPECT_EQ(wb.validationAt(at("A2")), nullptr);
    wb.redo();
    EXPECT_EQ(wb.validationAt(at("A1"))->kind, K::TextLength);
    wb.undo();
    wb.undo();
    EXPECT_TRUE(wb.sheet(0).validations().empty());
    EXPECT_FALSE(wb.canUndo());
}

std::string where(const Workbook& wb, int sheet = 0)
{
    std::string out;
    for (const Validation& v : wb.sheet(sheet).validations()) {
        for (const RangeAddress& r : v.ranges)
            out += cellName(r.row1, r.col1).toStdString() + ':' + cellName(r.row2, r.col2).toStdString() + ' ';
        out += v.rule.formula1.toStdString() + ';';
    }
    return out;
}

TEST_F(ValidationTest, RulesMoveWithTheirCellsThroughStructureEditsAndUndo)
{
    wb.insertSheets(1, 1);
    ValidationRule list;
    list.kind = K::List;
    list.formula1 = "$D$1:$D$3";
    wb.setValidation(0, {RangeAddress::normalised(0, 1, 1, 3, 1)}, list); // B2:B4
    ValidationRule other;
    other.kind = K::Decimal;
    other.op = O::Greater;
    other.formula1 = "Sheet1!$D$2";
    wb.setValidation(1, {RangeAddress::of(at("A1"))}, other);
    const std::string before = where(wb);

    wb.insertRows(0, 0, 1);
    EXPECT_EQ(where(wb), "B3:B5 $D$2:$D$4;");
    EXPECT_EQ(where(wb, 1), "A1:A1 Sheet1!$D$3;");
    wb.insertRows(0, 3, 2); // inside the range: it grows
    EXPECT_EQ(where(wb), "B3:B7 $D$2:$D$6;");
    wb.deleteColumns(0, 0, 1);
    EXPECT_EQ(where(wb), "A3:A7 $C$2:$C$6;");
    wb.insertCells(RangeAddress::normalised(0, 0, 0, 0, 0), Workbook::CellShift::Vertical); // A1 down
    EXPECT_EQ(where(wb), "A4:A8 $C$2:$C$6;");
    wb.deleteRows(0, 2, 10); // every cell of the rule
    EXPECT_EQ(where(wb), "");

    for (int i = 0; i < 5; ++i)
        wb.undo();
    EXPECT_EQ(where(wb), before);
    EXPECT_EQ(where(wb, 1), "A1:A1 Sheet1!$D$2;");
    wb.redo();
    EXPECT_EQ(where(wb), "B3:B5 $D$2:$D$4;");
}

} // namespace
} // namespace sheet::test
