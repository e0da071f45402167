// A set of row intervals, each with an id, that answers "which intervals
// hold this row" in time that grows with the answer, not with the set: a
// running total's 50,000 growing ranges over one column, or 100,000 rolling
// windows, are asked about one row at a time.
//
// Most of the set is kept sorted by first row under a tree of the largest
// last row of each subtree, so a question skips every subtree that ends
// above the row. Intervals added since the last sort wait in a short tail
// that is read whole; the tail is merged in once it grows past an eighth of
// the sorted part, so adding stays cheap however the additions and the
// questions interleave. Removal is left to the owner: it prunes the ids it
// no longer wants in one sweep.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sheet {

class RowIntervals
{
public:
    void insert(int row1, int row2, std::uint32_t id);
    // Drops every interval whose id dead() says is gone.
    void prune(const std::function<bool(std::uint32_t)>& dead);
    bool empty() const { return sorted_.empty() && tail_.empty(); }
    std::size_t size() const { return sorted_.size() + tail_.size(); }

    // Calls f(id) for every interval holding row, in no particular order.
    template <typename F>
    void stab(int row, F&& f) const
    {
        for (const Item& it : tail_)
            if (it.row1 <= row && row <= it.row2)
                f(it.id);
        if (!sorted_.empty())
            stabSorted(row, f);
    }

private:
    struct Item
    {
        int row1, row2;
        std::uint32_t id;
    };

    template <typename F>
    void stabSorted(int row, F& f) const;
    // How many sorted items start at or above row.
    std::size_t startingAtOrAbove(int row) const;
    void rebuild();

    std::vector<Item> sorted_; // by row1
    // maxRow2_[1] is the root; the leaves, from leaves_ on, are the items in
    // sorted order (padding below the smallest row).
    std::vector<int> maxRow2_;
    std::size_t leaves_ = 0;
    std::vector<Item> tail_;
};

// Depth-first over the subtrees that hold an item starting at or above row
// (the first `starting` of the sorted order) and reach down to it. Each
// step opens two subtrees and closes one, so the stack never holds more
// than one per level.
template <typename F>
void RowIntervals::stabSorted(int row, F& f) const
{
    const std::size_t starting = startingAtOrAbove(row);
    struct Open
    {
        std::size_t node, first, width;
    };
    Open stack[66];
    int top = 0;
    stack[top++] = {1, 0, leaves_};
    while (top > 0) {
        const Open o = stack[--top];
        if (o.first >= starting || maxRow2_[o.node] < row)
            continue;
        if (o.width == 1) {
            f(sorted_[o.first].id);
            continue;
        }
        const std::size_t half = o.width / 2;
        stack[top++] = {2 * o.node + 1, o.first + half, half};
        stack[top++] = {2 * o.node, o.first, half};
    }
}

} // namespace sheet
