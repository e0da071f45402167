// The index of array results by position (see spill_index.h).
#include "formula/spill_index.h"

#include <algorithm>

namespace sheet {

namespace {

bool contains(const RangeAddress& r, const CellAddress& c)
{
    return c.sheet == r.sheet && c.row >= r.row1 && c.row <= r.row2 && c.col >= r.col1 && c.col <= r.col2;
}

bool meets(const RangeAddress& a, const RangeAddress& b)
{
    return a.sheet == b.sheet && a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}

} // namespace

void SpillIndex::set(SpillEntry entry)
{
    remove(entry.anchor);
    const RangeAddress r = entry.range;
    for (int b = r.row1 / kBucketRows; b <= r.row2 / kBucketRows; ++b)
        buckets_[key(r.sheet, b)].push_back(entry.anchor);
    entries_.emplace(entry.anchor, std::move(entry));
}

void SpillIndex::unlink(const SpillEntry& e)
{
    const RangeAddress r = e.range;
    for (int b = r.row1 / kBucketRows; b <= r.row2 / kBucketRows; ++b) {
        const auto it = buckets_.find(key(r.sheet, b));
        if (it == buckets_.end())
            continue;
        std::erase(it->second, e.anchor);
        if (it->second.empty())
            buckets_.erase(it);
    }
}

void SpillIndex::remove(std::uint32_t anchor)
{
    const auto it = entries_.find(anchor);
    if (it == entries_.end())
        return;
    unlink(it->second);
    entries_.erase(it);
}

const SpillEntry* SpillIndex::find(std::uint32_t anchor) const
{
    const auto it = entries_.find(anchor);
    return it == entries_.end() ? nullptr : &it->second;
}

const SpillEntry* SpillIndex::covering(const CellAddress& cell, bool withBlocked) const
{
    const auto it = buckets_.find(key(cell.sheet, cell.row / kBucketRows));
    if (it == buckets_.end())
        return nullptr;
    for (std::uint32_t anchor : it->second) {
        const SpillEntry& e = entries_.at(anchor);
        if ((withBlocked || !e.blocked) && contains(e.range, cell))
            return &e;
    }
    return nullptr;
}

std::vector<const SpillEntry*> SpillIndex::meeting(const RangeAddress& range, bool withBlocked) const
{
    std::vector<const SpillEntry*> out;
    if (entries_.empty())
        return out;
    auto add = [&](const SpillEntry& e) {
        if ((withBlocked || !e.blocked) && meets(e.range, range) && std::find(out.begin(), out.end(), &e) == out.end())
            out.push_back(&e);
    };
    // A tall range (a whole column) looks at every entry rather than every bucket.
    if (std::size_t(range.row2 - range.row1) / kBucketRows + 1 > entries_.size()) {
        for (const auto& [anchor, e] : entries_)
            add(e);
        return out;
    }
    for (int b = range.row1 / kBucketRows; b <= range.row2 / kBucketRows; ++b)
        if (const auto it = buckets_.find(key(range.sheet, b)); it != buckets_.end())
            for (std::uint32_t anchor : it->second)
                add(entries_.at(anchor));
    return out;
}

std::vector<std::uint32_t> SpillIndex::anchors() const
{
    std::vector<std::uint32_t> out;
    out.reserve(entries_.size());
    for (const auto& [anchor, e] : entries_)
        out.push_back(anchor);
    return out;
}

void SpillIndex::clear()
{
    entries_.clear();
    buckets_.clear();
}

} // namespace sheet
