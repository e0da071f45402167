// Keyboard navigation and selection of the grid, as tables of start state,
// keys and the expected active cell and selection.
#include "grid_fixture.h"

#include <QScrollBar>

namespace sheet::view::test {
namespace {

struct Stroke
{
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

struct KeyCase
{
    const char* name;
    CellAddress start;
    std::vector<Stroke> keys;
    CellAddress active;
    std::vector<RangeAddress> selection;
};

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;

class KeyboardTest : public GridFixture, public ::testing::WithParamInterface<KeyCase>
{};

// A block B2:D6 with a gap at C4, and a lone value at F2.
void fillBlock(Workbook& book)
{
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c)
            if (!(r == 3 && c == 2))
                book.setNumber({0, r, c}, r * 10 + c);
    book.setText({0, 1, 5}, QStringLiteral("lone"));
}

TEST_P(KeyboardTest, MovesAndSelects)
{
    const KeyCase& k = GetParam();
    fillBlock(book);
    grid->setActiveCell(k.start.row, k.start.col);
    for (const Stroke& s : k.keys)
        key(s.key, s.mods);
    EXPECT_EQ(active().row, k.active.row);
    EXPECT_EQ(active().col, k.active.col);
    EXPECT_EQ(grid->selection(), k.selection);
    // The sheet keeps what the grid shows, for the control's members.
    EXPECT_EQ(book.sheet(0).activeCell().row, k.active.row);
    EXPECT_EQ(book.sheet(0).selection().size(), k.selection.size());
}

const CellAddress A1{0, 0, 0};
const CellAddress B2{0, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(
        KeyCase{"Down", A1, {{Qt::Key_Down}}, {0, 1, 0}, {range(1, 0, 1, 0)}},
        KeyCase{"UpStopsAtTop", A1, {{Qt::Key_Up}, {Qt::Key_Left}}, A1, {range(0, 0, 0, 0)}},
        KeyCase{"Right", A1, {{Qt::Key_Right}, {Qt::Key_Right}}, {0, 0, 2}, {range(0, 2, 0, 2)}},
        KeyCase{"TabAndShiftTab",
                A1,
                {{Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Backtab, Shift}},
                {0, 0, 1},
                {range(0, 1, 0, 1)}},
        KeyCase{"EnterAndShiftEnter",
                A1,
                {{Qt::Key_Return}, {Qt::Key_Return}, {Qt::Key_Return, Shift}},
                {0, 1, 0},
                {range(1, 0, 1, 0)}},
        KeyCase{"Home", {0, 4, 7}, {{Qt::Key_Home}}, {0, 4, 0}, {range(4, 0, 4, 0)}},
        KeyCase{"CtrlHome", {0, 40, 7}, {{Qt::Key_Home, Ctrl}}, A1, {range(0, 0, 0, 0)}},
        KeyCase{"CtrlEnd", A1, {{Qt::Key_End, Ctrl}}, {0, 5, 5}, {range(5, 5, 5, 5)}},
        KeyCase{"ShiftArrowsExtendFromActive",
                B2,
                {{Qt::Key_Down, Shift}, {Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}},
                B2,
                {range(1, 1, 2, 3)}},
        KeyCase{"ShiftArrowsShrinkBack",
                B2,
                {{Qt::Key_Down, Shift}, {Qt::Key_Down, Shift}, {Qt::Key_Up, Shift}},
                B2,
                {range(1, 1, 2, 1)}},
        KeyCase{"ShiftUpLeftOfActive",
                {0, 3, 3},
                {{Qt::Key_Up, Shift}, {Qt::Key_Left, Shift}},
                {0, 3, 3},
                {range(2, 2, 3, 3)}},
        KeyCase{"PlainArrowCollapses", B2, {{Qt::Key_Down, Shift}, {Qt::Key_Right}}, {0, 1, 2}, {range(1, 2, 1, 2)}},
        KeyCase{"CtrlDownEmptyToBlockStart", CellAddress{0, 0, 1}, {{Qt::Key_Down, Ctrl}}, B2, {range(1, 1, 1, 1)}},
        KeyCase{"CtrlDownToBlockEnd", B2, {{Qt::Key_Down, Ctrl}}, {0, 5, 1}, {range(5, 1, 5, 1)}},
        KeyCase{"CtrlDownStopsBeforeGap", {0, 1, 2}, {{Qt::Key_Down, Ctrl}}, {0, 2, 2}, {range(2, 2, 2, 2)}},
        KeyCase{"CtrlDownJumpsGap", {0, 2, 2}, {{Qt::Key_Down, Ctrl}}, {0, 4, 2}, {range(4, 2, 4, 2)}},
        KeyCase{"CtrlDownPastDataToLastRow",
                {0, 5, 1},
                {{Qt::Key_Down, Ctrl}},
                {0, kMaxRows - 1, 1},
                {range(kMaxRows - 1, 1, kMaxRows - 1, 1)}},
        KeyCase{"CtrlRightToBlockEndThenLone",
                B2,
                {{Qt::Key_Right, Ctrl}, {Qt::Key_Right, Ctrl}},
                {0, 1, 5},
                {range(1, 5, 1, 5)}},
        KeyCase{"CtrlRightPastLastColumn",
                {0, 1, 5},
                {{Qt::Key_Right, Ctrl}},
                {0, 1, kMaxCols - 1},
                {range(1, kMaxCols - 1, 1, kMaxCols - 1)}},
        KeyCase{"CtrlUpFromBelow", {0, 30, 3}, {{Qt::Key_Up, Ctrl}}, {0, 5, 3}, {range(5, 3, 5, 3)}},
        KeyCase{"CtrlShiftDownExtends", B2, {{Qt::Key_Down, Ctrl | Shift}}, B2, {range(1, 1, 5, 1)}},
        KeyCase{
            "ShiftSpaceSelectsTheRow", {0, 3, 2}, {{Qt::Key_Space, Shift}}, {0, 3, 2}, {range(3, 0, 3, kMaxCols - 1)}},
        KeyCase{
            "CtrlSpaceSelectsTheColumn", {0, 3, 2}, {{Qt::Key_Space, Ctrl}}, {0, 3, 2}, {range(0, 2, kMaxRows - 1, 2)}},
        KeyCase{"ArrowAtLastRowStays",
                {0, kMaxRows - 1, kMaxCols - 1},
                {{Qt::Key_Down}, {Qt::Key_Right}},
                {0, kMaxRows - 1, kMaxCols - 1},
                {range(kMaxRows - 1, kMaxCols - 1, kMaxRows - 1, kMaxCols - 1)}}),
    [](const auto& info) { return std::string(info.param.name); });

using KeyboardViewTest = GridFixture;

TEST_F(KeyboardViewTest, PageDownMovesCellAndViewByOneScreen)
{
    grid->setActiveCell(2, 1);
    const int before = grid->topRow();
    key(Qt::Key_PageDown);
    const int step = active().row - 2;
    EXPECT_GT(step, 10); // a screen of 600 pixels holds some 30 rows
    EXPECT_EQ(grid->topRow(), before + step);
    EXPECT_EQ(grid->verticalBar()->value(), grid->topRow());
    key(Qt::Key_PageUp);
    EXPECT_EQ(active().row, 2);
    EXPECT_EQ(grid->topRow(), 0);
}

TEST_F(KeyboardViewTest, ArrowsSkipHiddenRowsAndColumns)
{
    book.sheet(0).setRowHidden(1, true);
    book.sheet(0).setColumnHidden(1, true);
    key(Qt::Key_Down);
    EXPECT_EQ(active().row, 2);
    key(Qt::Key_Right);
    EXPECT_EQ(active().col, 2);
}

TEST_F(KeyboardViewTest, MovingPastTheViewScrollsIt)
{
    grid->setActiveCell(0, 0);
    for (int i = 0; i < 60; ++i)
        key(Qt::Key_Down);
    EXPECT_GT(grid->topRow(), 0);
    const QRect cell = grid->cellArea()->cellRect(60, 0);
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_LE(cell.bottom(), grid->cellArea()->height());
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(active().row, kMaxRows - 1);
    EXPECT_FALSE(grid->cellArea()->cellRect(kMaxRows - 1, 0).isEmpty());
    EXPECT_EQ(grid->verticalBar()->value(), grid->topRow());
    EXPECT_LE(grid->verticalBar()->maximum(), kMaxRows - 1);
}

TEST_F(KeyboardViewTest, SelectionChangesAreCountedOncePerChange)
{
    key(Qt::Key_Down);                     // moves: 1
    key(Qt::Key_Up);                       // moves: 2
    key(Qt::Key_Up);                       // at the top already: none
    key(Qt::Key_Right, Qt::ShiftModifier); // selection grows: 3
    key(Qt::Key_A, Qt::ControlModifier);   // whole sheet: 4
    grid->setActiveCell(0, 0);             // from code too: 5
    grid->setActiveCell(0, 0);             // the same again: none
    EXPECT_EQ(selectionChanges, 5);
}

} // namespace
} // namespace sheet::view::test
