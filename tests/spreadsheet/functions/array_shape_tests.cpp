// Functions that reshape arrays, as the newer spreadsheets document them.
#include "fake_sheet.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

// 1 2 3
// 4 5 6
Matrix grid() { return array(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}); }

struct ShapeCase
{
    const char* name;
    std::vector<Arg> args;
    int rows, cols;
    std::vector<Value> cells; // row-major; a single error for a call that fails
};

void runShapes(FakeSheet& s, const std::vector<ShapeCase>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ShapeCase& c = cases[i];
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(i));
        const Operand got = callOperand(s, c.name, c.args);
        if (c.rows == 0) {
            ASSERT_TRUE(std::holds_alternative<Value>(got));
            EXPECT_TRUE(sameValue(c.cells.front(), std::get<Value>(got)));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Matrix>(got)) << describe(std::get<Value>(got));
        const Matrix& m = std::get<Matrix>(got);
        ASSERT_EQ(m.rows, c.rows);
        ASSERT_EQ(m.cols, c.cols);
        for (std::size_t k = 0; k < c.cells.size(); ++k)
            EXPECT_TRUE(sameValue(c.cells[k], m.cells[k])) << "at " << k;
    }
}

TEST(ArrayShapeFunctions, TakeDropChoose)
{
    FakeSheet s;
    runShapes(s, {
                     {"TAKE", {grid(), 1}, 1, 3, {num(1), num(2), num(3)}},
                     {"TAKE", {grid(), -1, 2}, 1, 2, {num(4), num(5)}}, // a negative count takes from the end
                     {"TAKE", {grid(), 9}, 2, 3, {}},                   // more than there is takes all
                     {"TAKE", {grid(), 0}, 0, 0, {err(Error::Value)}},
                     {"DROP", {grid(), 1}, 1, 3, {num(4), num(5), num(6)}},
                     {"DROP", {grid(), omit(), -2}, 2, 1, {num(1), num(4)}},
                     {"DROP", {grid(), 2}, 0, 0, {err(Error::Value)}},
                     {"CHOOSEROWS", {grid(), 2, 1}, 2, 3, {num(4), num(5), num(6), num(1)}},
                     {"CHOOSECOLS", {grid(), -1}, 2, 1, {num(3), num(6)}},
                     {"CHOOSECOLS", {grid(), 4}, 0, 0, {err(Error::Value)}},
                 });
}

TEST(ArrayShapeFunctions, StackFlattenWrapExpand)
{
    FakeSheet s;
    s.setColumn("A1", {num(7), Value(), txt("x")});
    runShapes(s,
              {
                  {"VSTACK",
                   {grid(), array(1, 2, {num(8), num(9)})},
                   3,
                   3,
                   {num(1), num(2), num(3), num(4), num(5), num(6), num(8), num(9), err(Error::NA)}},
                  {"HSTACK",
                   {array(1, 1, {num(0)}), grid()},
                   2,
                   4,
                   {num(0), num(1), num(2), num(3), err(Error::NA), num(4), num(5), num(6)}},
                  {"TOCOL", {grid()}, 6, 1, {num(1), num(2), num(3), num(4)}},
                  {"TOCOL", {grid(), 0, true}, 6, 1, {num(1), num(4), num(2), num(5)}}, // by column
                  {"TOROW", {ref("A1:A3"), 1}, 1, 2, {num(7), txt("x")}},               // blanks left out
                  {"WRAPROWS",
                   {array(1, 5, {num(1), num(2), num(3), num(4), num(5)}), 2},
                   3,
                   2,
                   {num(1), num(2), num(3), num(4), num(5), err(Error::NA)}},
                  {"WRAPCOLS", {array(1, 3, {num(1), num(2), num(3)}), 2, 0}, 2, 2, {num(1), num(3), num(2), num(0)}},
                  {"WRAPROWS", {grid(), 2}, 0, 0, {err(Error::Value)}}, // only a row or column wraps
                  {"EXPAND",
                   {grid(), 3, 3, "-"},
                   3,
                   3,
                   {num(1), num(2), num(3), num(4), num(5), num(6), txt("-"), txt("-"), txt("-")}},
                  {"EXPAND", {grid(), 1}, 0, 0, {err(Error::Value)}},
              });
}

TEST(ArrayShapeFunctions, SortByKeysInOrder)
{
    FakeSheet s;
    const Matrix names = array(4, 1, {txt("d"), txt("a"), txt("c"), txt("b")});
    const Matrix group = array(4, 1, {num(2), num(1), num(2), num(1)});
    const Matrix score = array(4, 1, {num(5), num(9), num(7), num(3)});
    runShapes(s, {
                     {"SORTBY", {names, score}, 4, 1, {txt("b"), txt("d"), txt("c"), txt("a")}},
                     {"SORTBY", {names, group, 1, score, -1}, 4, 1, {txt("a"), txt("b"), txt("c"), txt("d")}},
                     {"SORTBY", {names, array(2, 1, {num(1), num(2)})}, 0, 0, {err(Error::Value)}},
                     {"SORTBY", {names, score, 2}, 0, 0, {err(Error::Value)}},
                 });
}

} // namespace

TEST(ArrayShapeFunctions, TextSplitIntoRowsAndColumns)
{
    FakeSheet s;
    const Value na = err(Error::NA);
    const Matrix commaDash = array(1, 2, {txt(","), txt("-")});
    runShapes(s,
              {
                  {"TEXTSPLIT", {"a,b,c", ","}, 1, 3, {txt("a"), txt("b"), txt("c")}},
                  {"TEXTSPLIT", {"a,b;c", ",", ";"}, 2, 2, {txt("a"), txt("b"), txt("c"), na}},
                  {"TEXTSPLIT", {"a,b;c", ",", ";", false, 0, "-"}, 2, 2, {txt("a"), txt("b"), txt("c"), txt("-")}},
                  {"TEXTSPLIT", {"a;b", omit(), ";"}, 2, 1, {txt("a"), txt("b")}},
                  {"TEXTSPLIT", {"1,,2", ","}, 1, 3, {txt("1"), txt(""), txt("2")}}, // pieces stay texts
                  {"TEXTSPLIT", {"1,,2", ",", omit(), true}, 1, 2, {txt("1"), txt("2")}},
                  {"TEXTSPLIT", {"a;;b", ",", ";", true}, 2, 1, {txt("a"), txt("b")}}, // empty rows go too
                  {"TEXTSPLIT", {"a,b-c", commaDash}, 1, 3, {txt("a"), txt("b"), txt("c")}},
                  {"TEXTSPLIT", {"a--b-c", array(1, 2, {txt("-"), txt("--")})}, 1, 3, {txt("a"), txt("b"), txt("c")}},
                  {"TEXTSPLIT", {"aXbxc", "x"}, 1, 2, {txt("aXb"), txt("c")}},
                  {"TEXTSPLIT", {"aXbxc", "x", omit(), false, 1}, 1, 3, {txt("a"), txt("b"), txt("c")}},
                  {"TEXTSPLIT", {"abc", ","}, 0, 0, {txt("abc")}},
                  {"TEXTSPLIT", {"", ","}, 0, 0, {txt("")}},
                  {"TEXTSPLIT", {",,", ",", omit(), true}, 0, 0, {txt("")}},
                  {"TEXTSPLIT", {"abc", ""}, 0, 0, {err(Error::Value)}},
                  {"TEXTSPLIT", {"abc", ",", omit(), false, 2}, 0, 0, {err(Error::Value)}},
                  {"TEXTSPLIT", {"abc", err(Error::Div0)}, 0, 0, {err(Error::Div0)}},
              });
}
