// The database functions over a small table and criteria blocks.
#include "fake_sheet.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

//    A        B       C
// 1  Tree     Height  Yield
// 2  Apple    18      14
// 3  Pear     12      10
// 4  Cherry   13      9
// 5  Apple    14      10
// 6  Pear     9       8
// 7  Apple    8       6
// Criteria: E1:F2 Tree=Apple, Height>10; E4:E6 Tree=Pear or Tree=Cherry;
// G1:G2 a heading the table lacks.
FakeSheet orchard()
{
    FakeSheet s;
    s.setColumn("A1", {txt("Tree"), txt("Apple"), txt("Pear"), txt("Cherry"), txt("Apple"), txt("Pear"), txt("Apple")});
    s.setColumn("B1", {txt("Height"), num(18), num(12), num(13), num(14), num(9), num(8)});
    s.setColumn("C1", {txt("Yield"), num(14), num(10), num(9), num(10), num(8), num(6)});
    s.setColumn("E1", {txt("Tree"), txt("Apple")});
    s.setColumn("F1", {txt("Height"), txt(">10")});
    s.setColumn("E4", {txt("tree"), txt("Pear"), txt("Cherry")});
    s.setColumn("G1", {txt("Age"), num(3)});
    return s;
}

TEST(DatabaseFunctions, CriteriaRowsAreAlternativesAndColumnsAllHold)
{
    FakeSheet s = orchard();
    const Arg table = ref("A1:C7");
    runCases(s, {
                    {"DSUM", {table, "Yield", ref("E1:F2")}, num(24)},
                    {"DSUM", {table, 3, ref("E4:E6")}, num(27)}, // a field by number; headings in any case
                    {"DAVERAGE", {table, "Yield", ref("E1:F2")}, num(12)},
                    {"DCOUNT", {table, "Yield", ref("E1:E2")}, num(3)},
                    {"DCOUNT", {table, omit(), ref("E1:E2")}, num(3)}, // records without a field
                    {"DCOUNTA", {table, "Tree", ref("E4:E6")}, num(3)},
                    {"DMAX", {table, "Height", ref("E4:E6")}, num(13)},
                    {"DMIN", {table, "Height", ref("E1:E2")}, num(8)},
                    {"DPRODUCT", {table, "Yield", ref("E1:F2")}, num(140)},
                    {"DGET", {table, "Yield", ref("E1:F2")}, err(Error::Num)}, // more than one record
                    {"DGET", {table, "Height", ref("F1:F2")}, err(Error::Num)},
                    {"DGET", {table, "Yield", ref("E5:E6")}, err(Error::Value)}, // "Pear" as a heading: no field
                    {"DSTDEV", {table, "Yield", ref("E1:E2")}, num(4)},
                    {"DSTDEVP", {table, "Yield", ref("E1:E2")}, num(3.265986323710904)},
                    {"DVAR", {table, "Yield", ref("E1:E2")}, num(16)},
                    {"DVARP", {table, "Yield", ref("E1:E2")}, num(10.666666666666666)},
                    {"DSUM", {table, "Weight", ref("E1:E2")}, err(Error::Value)},
                    {"DSUM", {table, "Yield", ref("G1:G2")}, err(Error::Value)},
                });
}

} // namespace
