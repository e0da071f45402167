// The column-block cell store: blocks split and merge as cells change kind,
// structural edits move cells, and visiting costs what is filled.
#include "model/cell_store.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace sheet {
namespace {

using Model = std::map<std::pair<int, int>, CellSlot>;

void expectSame(const CellStore& store, const Model& model)
{
    EXPECT_EQ(store.cellCount(), model.size());
    for (const auto& [pos, slot] : model)
        EXPECT_EQ(store.get(pos.first, pos.second), slot) << pos.first << "," << pos.second;
    Model seen;
    store.forEach(0, 0, kMaxRows - 1, kMaxCols - 1, [&](int r, int c, const CellSlot& s) {
        seen[{r, c}] = s;
        return true;
    });
    EXPECT_EQ(seen, model);
}

TEST(CellStore, RandomEditsMatchAPlainMap)
{
    // Mixed kinds in a few rows of a few columns force splits and merges.
    std::mt19937 rng(7);
    CellStore store;
    Model model;
    for (int i = 0; i < 5000; ++i) {
        const int r = int(rng() % 60), c = int(rng() % 3);
        const int kind = int(rng() % 4);
        CellSlot s;
        if (kind == 1)
            s = CellSlot::numberSlot(double(rng() % 100));
        else if (kind == 2)
            s = CellSlot::withId(CellKind::Text, rng() % 10);
        else if (kind == 3)
            s = CellSlot::withId(CellKind::Formula, rng() % 10);
        store.set(r, c, s);
        if (s.isEmpty())
            model.erase({r, c});
        else
            model[{r, c}] = s;
    }
    expectSame(store, model);
}

TEST(CellStore, InsertAndDeleteRowsMoveCellsAndDropDeletedOnes)
{
    CellStore store;
    for (int r = 0; r < 10; ++r)
        store.set(r, 0, CellSlot::numberSlot(r));
    store.set(4, 1, CellSlot::withId(CellKind::Text, 1));
    store.insertRows(3, 2);
    Model model;
    for (int r = 0; r < 10; ++r)
        model[{r < 3 ? r : r + 2, 0}] = CellSlot::numberSlot(r);
    model[{6, 1}] = CellSlot::withId(CellKind::Text, 1);
    expectSame(store, model);

    store.deleteRows(2, 3); // old rows 2, and the two inserted
    model.clear();
    for (int r = 0; r < 10; ++r)
        if (r != 2)
            model[{r < 2 ? r : r - 1, 0}] = CellSlot::numberSlot(r);
    model[{3, 1}] = CellSlot::withId(CellKind::Text, 1);
    expectSame(store, model);
}

TEST(CellStore, ColumnsMoveAndCellsPushedPastTheEdgeAreDropped)
{
    CellStore store;
    store.set(0, 0, CellSlot::numberSlot(1));
    store.set(0, 2, CellSlot::numberSlot(3));
    store.set(kMaxRows - 1, 2, CellSlot::numberSlot(9));
    store.insertColumns(1, 1);
    EXPECT_EQ(store.get(0, 3), CellSlot::numberSlot(3));
    EXPECT_TRUE(store.get(0, 2).isEmpty());
    store.deleteColumns(0, 1);
    EXPECT_EQ(store.get(0, 2), CellSlot::numberSlot(3));
    EXPECT_TRUE(store.get(0, 0).isEmpty());
    store.insertRows(0, 1);
    EXPECT_EQ(store.cellCount(), 1u);
    EXPECT_EQ(store.lastRow(), 1);
    EXPECT_EQ(store.lastColumn(), 2);
}

TEST(CellStore, VisitsByRowAcrossColumnsInReadingOrder)
{
    CellStore store;
    store.set(5, 2, CellSlot::numberSlot(3));
    store.set(0, 1, CellSlot::numberSlot(1));
    store.set(5, 0, CellSlot::numberSlot(2));
    store.set(900000, 1, CellSlot::numberSlot(4));
    std::vector<std::pair<int, int>> order;
    store.forEachByRow(0, 0, kMaxRows - 1, 5, [&](int r, int c, const CellSlot&) {
        order.emplace_back(r, c);
        return true;
    });
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 1}, {5, 0}, {5, 2}, {900000, 1}}));
    int visited = 0;
    store.forEachByRow(0, 0, kMaxRows - 1, 5, [&](int, int, const CellSlot&) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
}

} // namespace
} // namespace sheet
