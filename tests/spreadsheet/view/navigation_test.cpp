// Data-block jumps over the cell store and the selection's extension rules.
#include "model/cell_store.h"
#include "view/navigation.h"
#include "view/selection_state.h"

#include <gtest/gtest.h>

namespace sheet::view::test {
namespace {

TEST(DataEdge, FarJumpsInBothDirections)
{
    CellStore cells;
    cells.set(1000000, 7, CellSlot::numberSlot(1));
    cells.set(3, 7, CellSlot::numberSlot(1));
    struct
    {
        int row, dRow;
        int expected;
    } cases[] = {
        {0, 1, 3},  {3, 1, 1000000}, {1000000, 1, kMaxRows - 1}, {kMaxRows - 1, -1, 1000000}, {1000000, -1, 3},
        {3, -1, 0}, {0, -1, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(dataEdge(cells, c.row, 7, c.dRow, 0).row, c.expected) << c.row << " " << c.dRow;
}

TEST(DataEdge, BlockEndsAcrossSearchWindows)
{
    CellStore cells;
    for (int r = 10; r < 5000; ++r)
        cells.set(r, 0, CellSlot::numberSlot(r));
    for (int c = 2; c < 300; ++c)
        cells.set(20, c, CellSlot::numberSlot(c));
    EXPECT_EQ(dataEdge(cells, 10, 0, 1, 0).row, 4999);
    EXPECT_EQ(dataEdge(cells, 4999, 0, -1, 0).row, 10);
    EXPECT_EQ(dataEdge(cells, 20, 2, 0, 1).col, 299);
    EXPECT_EQ(dataEdge(cells, 20, 299, 0, -1).col, 2);
    EXPECT_EQ(dataEdge(cells, 20, 2, 0, -1).col, 0); // A21 is filled too
    EXPECT_EQ(dataEdge(cells, 20, 0, 0, 1).col, 2);
    EXPECT_EQ(lastUsedCell(cells), (CellAddress{0, 4999, 299}));
    EXPECT_EQ(lastUsedCell(CellStore()), (CellAddress{0, 0, 0}));
}

TEST(SelectionState, ExtendingKeepsTheActiveCellAndWholeLines)
{
    SelectionState s;
    s.moveTo(5, 5);
    s.extendTo(2, 8);
    EXPECT_EQ(s.active(), (CellAddress{0, 5, 5}));
    EXPECT_EQ(s.ranges().back(), (RangeAddress{0, 2, 5, 5, 8}));
    s.selectColumns(3, 4, false);
    s.extendTo(9, 6);
    EXPECT_EQ(s.ranges().back(), (RangeAddress{0, 0, 3, kMaxRows - 1, 6}));
    s.selectAll();
    EXPECT_EQ(s.ranges().back(), (RangeAddress{0, 0, 0, kMaxRows - 1, kMaxCols - 1}));
    s.moveTo(-4, kMaxCols + 9); // held to the sheet
    EXPECT_EQ(s.active(), (CellAddress{0, 0, kMaxCols - 1}));
}

TEST(SelectionState, LoadFindsTheMovingCorner)
{
    SelectionState s;
    s.load({0, 7, 2}, {RangeAddress{0, 3, 2, 7, 6}});
    EXPECT_EQ(s.cursor(), (CellAddress{0, 3, 6}));
    s.extendTo(3, 7);
    EXPECT_EQ(s.ranges().back(), (RangeAddress{0, 3, 2, 7, 7}));
    s.load({0, 1, 1}, {});
    EXPECT_EQ(s.ranges().size(), 1u);
    EXPECT_EQ(s.ranges().back(), (RangeAddress{0, 1, 1, 1, 1}));
}

} // namespace
} // namespace sheet::view::test
