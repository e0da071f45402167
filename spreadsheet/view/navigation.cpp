// Data-block jumps.
#include "view/navigation.h"

#include <algorithm>
#include <vector>

namespace sheet::view {
namespace {

// One row or one column of the store, addressed by position along it.
class Line
{
public:
    Line(const CellStore& cells, bool vertical, int fixed) : cells_(cells), vertical_(vertical), fixed_(fixed) {}

    int last() const { return (vertical_ ? kMaxRows : kMaxCols) - 1; }
    bool filled(int pos) const { return !(vertical_ ? cells_.get(pos, fixed_) : cells_.get(fixed_, pos)).isEmpty(); }
    // Filled positions of [from, to], in the order dir walks them.
    std::vector<int> filledIn(int from, int to, int dir) const
    {
        std::vector<int> out;
        if (vertical_)
            cells_.forEach(from, fixed_, to, fixed_, [&out](int r, int, const CellSlot&) {
                out.push_back(r);
                return true;
            });
        else
            cells_.forEach(fixed_, from, fixed_, to, [&out](int, int c, const CellSlot&) {
                out.push_back(c);
                return true;
            });
        if (dir < 0)
            std::reverse(out.begin(), out.end());
        return out;
    }

private:
    const CellStore& cells_;
    bool vertical_;
    int fixed_;
};

// Walks windows of growing size from start (inclusive) in dir; for each
// window calls scan(first, last, filled) which returns a position to stop
// at, or -1 to go on. Returns the sheet's edge when no window stops.
template <typename Scan>
int walk(const Line& line, int start, int dir, Scan scan)
{
    int pos = start;
    int size = 64;
    while (pos >= 0 && pos <= line.last()) {
        const int end = std::clamp(pos + dir * (size - 1), 0, line.last());
        const int found = scan(pos, end, line.filledIn(std::min(pos, end), std::max(pos, end), dir));
        if (found >= 0)
            return found;
        pos = end + dir;
        size *= 2;
    }
    return dir > 0 ? line.last() : 0;
}

} // namespace

CellAddress dataEdge(const CellStore& cells, int row, int col, int dRow, int dCol)
{
    const bool vertical = dRow != 0;
    const int dir = vertical ? dRow : dCol;
    const Line line(cells, vertical, vertical ? col : row);
    const int from = vertical ? row : col;
    auto result = [&](int pos) { return vertical ? CellAddress{0, pos, col} : CellAddress{0, row, pos}; };
    const int next = from + dir;
    if (next < 0 || next > line.last())
        return result(from);
    if (line.filled(from) && line.filled(next)) {
        // To the last cell of this block: the one before the first gap.
        int expected = next;
        const int target = walk(line, next, dir, [&](int, int end, const std::vector<int>& filled) {
            for (int p : filled) {
                if (p != expected)
                    return expected - dir;
                expected = p + dir;
            }
            return expected == end + dir ? -1 : expected - dir;
        });
        return result(target);
    }
    // To the next filled cell, which starts the next block.
    const int target = walk(
        line, next, dir, [](int, int, const std::vector<int>& filled) { return filled.empty() ? -1 : filled.front(); });
    return result(target);
}

CellAddress lastUsedCell(const CellStore& cells)
{
    return {0, std::max(0, cells.lastRow()), std::max(0, cells.lastColumn())};
}

} // namespace sheet::view
