// Lookups and references.
#include "fake_sheet.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

// A price table sorted by its first column, with a text key column beside.
//    A      B        C
// 1  10     "ten"    1.5
// 2  20     "twenty" 2.5
// 3  30     "thirty" 3.5
// 4  40     "forty"  4.5
FakeSheet priceTable()
{
    FakeSheet s;
    s.setColumn("A1", {num(10), num(20), num(30), num(40)});
    s.setColumn("B1", {txt("ten"), txt("twenty"), txt("thirty"), txt("forty")});
    s.setColumn("C1", {num(1.5), num(2.5), num(3.5), num(4.5)});
    return s;
}

TEST(LookupFunctions, VlookupAndHlookup)
{
    FakeSheet s = priceTable();
    s.setColumn("E1", {num(1), num(2), num(3)});
    s.setColumn("F1", {num(4), num(5), num(6)});
    runCases(s, {
                    {"VLOOKUP", {30, ref("A1:C4"), 3, false}, num(3.5)},
                    {"VLOOKUP", {25, ref("A1:C4"), 2}, txt("twenty")}, // approximate by default
                    {"VLOOKUP", {25, ref("A1:C4"), 2, true}, txt("twenty")},
                    {"VLOOKUP", {99, ref("A1:C4"), 2}, txt("forty")},
                    {"VLOOKUP", {5, ref("A1:C4"), 2}, err(Error::NA)},
                    {"VLOOKUP", {25, ref("A1:C4"), 2, false}, err(Error::NA)},
                    {"VLOOKUP", {"30", ref("A1:C4"), 2, false}, err(Error::NA)}, // text is not the number
                    {"VLOOKUP", {30, ref("A1:C4"), 4, false}, err(Error::Ref)},
                    {"VLOOKUP", {30, ref("A1:C4"), 0, false}, err(Error::Value)},
                    {"VLOOKUP", {"TW*", ref("B1:C4"), 2, false}, num(2.5)}, // wildcards, any case
                    {"VLOOKUP", {"THIRTY", ref("B1:C4"), 2, false}, num(3.5)},
                    {"VLOOKUP", {Error::Div0, ref("A1:C4"), 2}, err(Error::Div0)},
                    {"VLOOKUP", {ref("H1"), ref("A1:C4"), 2, false}, err(Error::NA)},
                    {"VLOOKUP", {30, ref("A:C"), 3, false}, num(3.5)},
                    {"HLOOKUP", {4, ref("E1:F3"), 2, false}, num(5)},
                    {"HLOOKUP", {5, ref("E1:G3"), 3}, num(6)},
                    {"HLOOKUP", {1, ref("E1:F3"), 4}, err(Error::Ref)},
                    {"VLOOKUP", {2, array(2, 2, {num(1), txt("a"), num(2), txt("b")}), 2, false}, txt("b")},
                });
}

TEST(LookupFunctions, MatchTypes)
{
    FakeSheet s = priceTable();
    s.setColumn("D1", {num(40), num(30), num(20), num(10)});
    runCases(s, {
                    {"MATCH", {30, ref("A1:A4"), 0}, num(3)},
                    {"MATCH", {35, ref("A1:A4")}, num(3)}, // type 1: largest not above
                    {"MATCH", {35, ref("A1:A4"), 1}, num(3)},
                    {"MATCH", {5, ref("A1:A4"), 1}, err(Error::NA)},
                    {"MATCH", {25, ref("D1:D4"), -1}, num(2)}, // type -1: smallest not below
                    {"MATCH", {40, ref("D1:D4"), -1}, num(1)},
                    {"MATCH", {50, ref("D1:D4"), -1}, err(Error::NA)},
                    {"MATCH", {"f*", ref("B1:B4"), 0}, num(4)},
                    {"MATCH", {"fifty", ref("B1:B4"), 0}, err(Error::NA)},
                    {"MATCH", {30, ref("A1:C4"), 0}, err(Error::NA)}, // not a line
                    {"MATCH", {"b", array(1, 3, {txt("a"), txt("b"), txt("c")}), 0}, num(2)},
                    {"LOOKUP", {25, ref("A1:A4"), ref("C1:C4")}, num(2.5)},
                    {"LOOKUP", {25, ref("A1:C4")}, num(2.5)},
                    {"LOOKUP", {1, ref("A1:A4"), ref("C1:C4")}, err(Error::NA)},
                    {"XLOOKUP", {30, ref("A1:A4"), ref("B1:B4")}, txt("thirty")},
                    {"XLOOKUP", {35, ref("A1:A4"), ref("B1:B4")}, err(Error::NA)},
                    {"XLOOKUP", {35, ref("A1:A4"), ref("B1:B4"), "none"}, txt("none")},
                    {"XLOOKUP", {35, ref("A1:A4"), ref("B1:B4"), omit(), -1}, txt("thirty")},
                    {"XLOOKUP", {35, ref("D1:D4"), ref("B1:B4"), omit(), 1}, txt("ten")}, // descending is fine
                    {"XLOOKUP", {35, ref("D1:D4"), ref("B1:B4"), omit(), -1}, txt("twenty")},
                    {"XLOOKUP", {"t*", ref("B1:B4"), ref("A1:A4"), omit(), 2, -1}, num(30)},
                    {"XLOOKUP", {30, ref("A1:A4"), ref("B1:B3")}, err(Error::Value)},
                    {"XMATCH", {30, ref("A1:A4")}, num(3)},
                    {"XMATCH", {35, ref("A1:A4"), 1}, num(4)},
                    {"XMATCH", {35, ref("D1:D4"), -1}, num(2)},
                    {"XMATCH", {"*y", ref("B1:B4"), 2, -1}, num(4)},
                    {"XMATCH", {35, ref("A1:A4")}, err(Error::NA)},
                });
    const Operand row = callOperand(s, "XLOOKUP", {20, ref("A1:A4"), ref("B1:C4")});
    ASSERT_TRUE(std::holds_alternative<RangeAddress>(row));
    EXPECT_EQ(std::get<RangeAddress>(row), rangeAt("B2:C2"));
}

TEST(LookupFunctions, ApproximateSearchesByHalvesAndSkipsBlanks)
{
    FakeSheet s;
    s.set("A1", txt("key")); // a heading above sorted numbers
    for (int i = 2; i <= 20001; ++i)
        s.set(("A" + std::to_string(i)).c_str(), num(i - 1));
    s.visited = s.probes = 0;
    EXPECT_TRUE(sameValue(num(11), call(s, "MATCH", {10.5, ref("A:A")})));
    EXPECT_TRUE(sameValue(num(20001), call(s, "MATCH", {50000, ref("A:A")})));
    EXPECT_TRUE(sameValue(err(Error::NA), call(s, "MATCH", {0.5, ref("A:A")})));
    // A walk through the table would take 20,000 cells a search.
    EXPECT_LE(s.visited + s.probes, 5000);
    // A few blanks inside the table are looked past.
    s.set("A500", Value());
    s.set("A501", Value());
    for (double x : {498.0, 499.5, 500.9}) // A499 holds 498, A502 holds 501
        EXPECT_TRUE(sameValue(num(499), call(s, "MATCH", {x, ref("A1:A1001")}))) << x;
    EXPECT_TRUE(sameValue(num(502), call(s, "MATCH", {501, ref("A1:A1001")})));
    EXPECT_TRUE(sameValue(num(700), call(s, "MATCH", {699, ref("A1:A1001")})));
    // Duplicates: the last of them.
    FakeSheet d;
    d.setColumn("A1", {num(1), num(2), num(2), num(2), num(3)});
    EXPECT_TRUE(sameValue(num(4), call(d, "MATCH", {2, ref("A1:A5")})));
}

TEST(ReferenceFunctions, IndexReturnsReferences)
{
    FakeSheet s = priceTable();
    const struct
    {
        std::vector<Arg> args;
        const char* expected;
    } refs[] = {
        {{ref("A1:C4"), 2, 3}, "C2"},    {{ref("A1:A4"), 3}, "A3"},       {{ref("A1:C1"), 2}, "B1"},
        {{ref("A1:C4"), 0, 2}, "B1:B4"}, {{ref("A1:C4"), 3, 0}, "A3:C3"}, {{ref("A1:C4"), 2, 3, 1}, "C2"},
    };
    for (const auto& c : refs) {
        const Operand r = callOperand(s, "INDEX", c.args);
        ASSERT_TRUE(std::holds_alternative<RangeAddress>(r)) << c.expected;
        EXPECT_EQ(std::get<RangeAddress>(r), rangeAt(c.expected)) << c.expected;
    }
    runCases(s, {
                    {"INDEX", {ref("A1:C4"), 5, 1}, err(Error::Ref)},
                    {"INDEX", {ref("A1:C4"), 1, 4}, err(Error::Ref)},
                    {"INDEX", {ref("A1:C4"), -1, 1}, err(Error::Value)},
                    {"INDEX", {ref("A1:C4"), 1, 1, 2}, err(Error::Ref)},
                    {"INDEX", {array(2, 2, {num(1), num(2), num(3), num(4)}), 2, 1}, num(3)},
                    {"SUM", {ref("A1:C4")}, num(112)},
                });
    const Operand col = callOperand(s, "INDEX", {array(2, 2, {num(1), num(2), num(3), num(4)}), 0, 2});
    ASSERT_TRUE(std::holds_alternative<Matrix>(col));
    EXPECT_EQ(std::get<Matrix>(col).cells, (std::vector<Value>{num(2), num(4)}));
}

TEST(ReferenceFunctions, ShapesPositionsAndOffsets)
{
    FakeSheet s = priceTable();
    s.callerCell = cellAt("E7");
    runCases(s, {
                    {"CHOOSE", {2, "a", "b", "c"}, txt("b")},
                    {"CHOOSE", {2.9, "a", "b", "c"}, txt("b")},
                    {"CHOOSE", {4, "a", "b", "c"}, err(Error::Value)},
                    {"CHOOSE", {0, "a"}, err(Error::Value)},
                    {"ROW", {}, num(7)},
                    {"COLUMN", {}, num(5)},
                    {"ROW", {ref("C3:D9")}, num(3)},
                    {"COLUMN", {ref("C3:D9")}, num(3)},
                    {"ROW", {5}, err(Error::Value)},
                    {"ROWS", {ref("C3:D9")}, num(7)},
                    {"COLUMNS", {ref("A:C")}, num(3)},
                    {"ROWS", {array(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)})}, num(2)},
                    {"COLUMNS", {5}, num(1)},
                    {"OFFSET", {ref("A1"), 2, 2}, num(3.5)},
                    {"OFFSET", {ref("A1"), -1, 0}, err(Error::Ref)},
                    {"OFFSET", {ref("A1"), 0, 0, 0, 1}, err(Error::Ref)},
                    {"OFFSET", {ref("A1048576"), 1, 0}, err(Error::Ref)},
                    {"OFFSET", {5, 1, 1}, err(Error::Value)},
                    {"ADDRESS", {2, 3}, txt("$C$2")},
                    {"ADDRESS", {2, 3, 2}, txt("C$2")},
                    {"ADDRESS", {2, 3, 3}, txt("$C2")},
                    {"ADDRESS", {2, 28, 4}, txt("AB2")},
                    {"ADDRESS", {2, 3, 1, false}, txt("R2C3")},
                    {"ADDRESS", {2, 3, 4, false}, txt("R[2]C[3]")},
                    {"ADDRESS", {1, 1, 1, true, "Sheet2"}, txt("Sheet2!$A$1")},
                    {"ADDRESS", {1, 1, 1, true, "My Sheet's"}, txt("'My Sheet''s'!$A$1")},
                    {"ADDRESS", {0, 1}, err(Error::Value)},
                    {"ADDRESS", {1, 16385}, err(Error::Value)},
                });
    const Operand choice = callOperand(s, "CHOOSE", {1, ref("A1:A4"), ref("C1:C4")});
    ASSERT_TRUE(std::holds_alternative<RangeAddress>(choice));
    const Operand off = callOperand(s, "OFFSET", {ref("A1:B2"), 1, 1});
    EXPECT_EQ(std::get<RangeAddress>(off), rangeAt("B2:C3"));
    const Operand grown = callOperand(s, "OFFSET", {ref("A1"), 0, 0, 4, 3});
    EXPECT_EQ(std::get<RangeAddress>(grown), rangeAt("A1:C4"));
    const Operand t = callOperand(s, "TRANSPOSE", {ref("A1:B2")});
    ASSERT_TRUE(std::holds_alternative<Matrix>(t));
    const Matrix& m = std::get<Matrix>(t);
    EXPECT_EQ(m.cells, (std::vector<Value>{num(10), num(20), txt("ten"), txt("twenty")}));
    EXPECT_TRUE(sameValue(err(Error::Value), call(s, "TRANSPOSE", {ref("A:C")})));
}

Matrix matrixOf(const Operand& r)
{
    EXPECT_TRUE(std::holds_alternative<Matrix>(r));
    return std::holds_alternative<Matrix>(r) ? std::get<Matrix>(r) : Matrix{};
}

TEST(ArrayFunctions, SequenceSortUniqueFilter)
{
    FakeSheet s;
    s.setColumn("A1", {txt("pear"), txt("apple"), txt("Pear"), num(3), Value(), txt("fig")});
    s.setColumn("B1", {num(1), num(2), num(3), num(4), num(5), num(6)});
    s.setColumn("C1", {boo(true), boo(false), boo(true), num(0), num(1), txt("x")});

    const Matrix seq = matrixOf(callOperand(s, "SEQUENCE", {2, 3, 10, 5}));
    EXPECT_EQ(seq.rows, 2);
    EXPECT_EQ(seq.cells, (std::vector<Value>{num(10), num(15), num(20), num(25), num(30), num(35)}));
    EXPECT_EQ(matrixOf(callOperand(s, "SEQUENCE", {3})).cells, (std::vector<Value>{num(1), num(2), num(3)}));

    // Numbers before texts, blanks last, equal keys in their first order.
    EXPECT_EQ(matrixOf(callOperand(s, "SORT", {ref("A1:A6")})).cells,
              (std::vector<Value>{num(3), txt("apple"), txt("fig"), txt("pear"), txt("Pear"), Value()}));
    const Matrix byB = matrixOf(callOperand(s, "SORT", {ref("A1:B4"), 2, -1}));
    EXPECT_EQ(byB.cells,
              (std::vector<Value>{num(3), num(4), txt("Pear"), num(3), txt("apple"), num(2), txt("pear"), num(1)}));
    EXPECT_EQ(matrixOf(callOperand(s, "SORT", {array(1, 3, {num(3), num(1), num(2)}), 1, 1, true})).cells,
              (std::vector<Value>{num(1), num(2), num(3)}));

    EXPECT_EQ(matrixOf(callOperand(s, "UNIQUE", {ref("A1:A4")})).cells,
              (std::vector<Value>{txt("pear"), txt("apple"), num(3)})); // case-insensitive
    EXPECT_EQ(matrixOf(callOperand(s, "UNIQUE", {ref("A1:A4"), false, true})).cells,
              (std::vector<Value>{txt("apple"), num(3)}));
    // A whole column: its values, then one blank for all the empty cells.
    const Matrix column = matrixOf(callOperand(s, "UNIQUE", {ref("A:A")}));
    EXPECT_EQ(column.cells, (std::vector<Value>{txt("pear"), txt("apple"), num(3), Value(), txt("fig")}));
    EXPECT_EQ(matrixOf(callOperand(s, "SORT", {ref("B:B"), 1, -1})).cells[0], num(6));

    EXPECT_EQ(matrixOf(callOperand(s, "FILTER", {ref("B1:B5"), ref("C1:C5")})).cells,
              (std::vector<Value>{num(1), num(3), num(5)}));
    runCases(s, {
                    {"SUM", {Arg(matrixOf(callOperand(s, "FILTER", {ref("B1:B5"), ref("C1:C5")})))}, num(9)},
                    {"FILTER", {ref("B1:B6"), ref("C1:C6")}, err(Error::Value)}, // "x" is no condition
                    {"FILTER", {ref("A1:B6"), ref("C1:C5")}, err(Error::Value)}, // shapes differ
                    {"FILTER", {ref("B1:B2"), array(2, 1, {boo(false), boo(false)}), "none"}, txt("none")},
                    {"FILTER", {ref("B1:B2"), array(2, 1, {boo(false), boo(false)})}, err(Error::NA)},
                    {"SEQUENCE", {0}, err(Error::Value)},
                    {"SEQUENCE", {2000, 2000}, err(Error::Num)},
                    {"SORT", {ref("A1:A6"), 2}, err(Error::Value)},
                    {"SORT", {ref("A:Z")}, err(Error::Num)},
                    {"UNIQUE", {ref("A1:A2"), false, true}, txt("pear")},
                    {"MMULT", {array(1, 2, {num(1), txt("x")}), array(2, 1, {num(1), num(2)})}, err(Error::Value)},
                    {"MMULT", {array(1, 2, {num(1), num(2)}), array(1, 2, {num(1), num(2)})}, err(Error::Value)},
                    {"HYPERLINK", {"https://example.org", "Example"}, txt("Example")},
                    {"HYPERLINK", {"https://example.org"}, txt("https://example.org")},
                });
    const Matrix product = matrixOf(
        callOperand(s, "MMULT", {array(2, 2, {num(1), num(2), num(3), num(4)}), array(2, 1, {num(5), num(6)})}));
    EXPECT_EQ(product.rows, 2);
    EXPECT_EQ(product.cells, (std::vector<Value>{num(17), num(39)}));
    // Bins in their own order, unsorted: counts for <=70, <=79 (above 70), <=89, and above.
    const Matrix freq = matrixOf(
        callOperand(s, "FREQUENCY",
                    {array(1, 9, {num(79), num(85), num(78), num(85), num(50), num(81), num(95), num(88), num(97)}),
                     array(3, 1, {num(89), num(70), num(79)})}));
    EXPECT_EQ(freq.cells, (std::vector<Value>{num(4), num(1), num(2), num(2)}));
}

} // namespace
