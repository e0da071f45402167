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

} // namespace
} // namespace sheet::test
