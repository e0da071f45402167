// Keeping the sorted part and its tree of last rows.
#include "formula/row_intervals.h"

#include <algorithm>
#include <limits>

namespace sheet {

namespace {

// The tail is merged in once it is this long and an eighth of the rest.
constexpr std::size_t kTailFrom = 32;

} // namespace

void RowIntervals::insert(int row1, int row2, std::uint32_t id)
{
    tail_.push_back({row1, row2, id});
    if (tail_.size() >= kTailFrom && tail_.size() * 8 >= sorted_.size())
        rebuild();
}

void RowIntervals::prune(const std::function<bool(std::uint32_t)>& dead)
{
    auto gone = [&](const Item& it) { return dead(it.id); };
    std::erase_if(tail_, gone);
    const std::size_t before = sorted_.size();
    std::erase_if(sorted_, gone);
    if (sorted_.size() != before || !tail_.empty())
        rebuild();
}

std::size_t RowIntervals::startingAtOrAbove(int row) const
{
    return std::size_t(
        std::upper_bound(sorted_.begin(), sorted_.end(), row, [](int r, const Item& it) { return r < it.row1; })
        - sorted_.begin());
}

void RowIntervals::rebuild()
{
    auto byFirstRow = [](const Item& a, const Item& b) { return a.row1 < b.row1; };
    std::sort(tail_.begin(), tail_.end(), byFirstRow);
    const auto middle = std::ptrdiff_t(sorted_.size());
    sorted_.insert(sorted_.end(), tail_.begin(), tail_.end());
    std::inplace_merge(sorted_.begin(), sorted_.begin() + middle, sorted_.end(), byFirstRow);
    tail_.clear();
    leaves_ = 1;
    while (leaves_ < sorted_.size())
        leaves_ *= 2;
    maxRow2_.assign(2 * leaves_, std::numeric_limits<int>::min());
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        maxRow2_[leaves_ + i] = sorted_[i].row2;
    for (std::size_t node = leaves_; node-- > 1;)
        maxRow2_[node] = std::max(maxRow2_[2 * node], maxRow2_[2 * node + 1]);
}

} // namespace sheet
