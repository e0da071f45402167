// Registration and lookup of cell and range listeners.
#include "formula/dependency_tracker.h"

#include <algorithm>

namespace sheet {

namespace {

constexpr int kRowShift = 6;  // 64 rows per bucket
constexpr int kColShift = 4;  // 16 columns per bucket
constexpr long kMaxBucketsPerRange = 1024;
constexpr int kMaxBandsPerRange = 64;

template <typename V, typename Pred>
void eraseOne(V& v, Pred pred)
{
    const auto it = std::find_if(v.begin(), v.end(), pred);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

} // namespace

std::uint64_t DependencyTracker::cellKey(int sheet, int row, int col)
{
    return (std::uint64_t(std::uint32_t(sheet)) << 40) | (std::uint64_t(std::uint32_t(row)) << 14) |
           std::uint32_t(col);
}

std::uint64_t DependencyTracker::bucketKey(int sheet, int rowBucket, int colBucket)
{
    return (std::uint64_t(std::uint32_t(sheet)) << 40) | (std::uint64_t(std::uint32_t(rowBucket)) << 20) |
           std::uint32_t(colBucket);
}

// Calls f for every bucket the range touches; false (and no calls) when the
// range is too large for buckets.
template <typename F>
bool DependencyTracker::forBuckets(const RangeAddress& r, F&& f)
{
    const int rb1 = r.row1 >> kRowShift, rb2 = r.row2 >> kRowShift;
    const int cb1 = r.col1 >> kColShift, cb2 = r.col2 >> kColShift;
    if (long(rb2 - rb1 + 1) * long(cb2 - cb1 + 1) > kMaxBucketsPerRange)
        return false;
    for (int rb = rb1; rb <= rb2; ++rb)
        for (int cb = cb1; cb <= cb2; ++cb)
            f(bucketKey(r.sheet, rb, cb));
    return true;
}

std::uint64_t DependencyTracker::bandKey(int sheet, int colBucket)
{
    return (std::uint64_t(std::uint32_t(sheet)) << 32) | std::uint32_t(colBucket);
}

template <typename F>
bool DependencyTracker::forBands(const RangeAddress& r, F&& f)
{
    const int cb1 = r.col1 >> kColShift, cb2 = r.col2 >> kColShift;
    if (cb2 - cb1 + 1 > kMaxBandsPerRange)
        return false;
    for (int cb = cb1; cb <= cb2; ++cb)
        f(bandKey(r.sheet, cb));
    return true;
}

void DependencyTracker::add(std::uint32_t formula, const RangeAddress& precedent)
{
    if (precedent.isSingleCell()) {
        cells_.add(cellKey(precedent.sheet, precedent.row1, precedent.col1), formula);
        return;
    }
    const Listener l{formula, precedent};
    if (forBuckets(precedent, [&](std::uint64_t key) { buckets_[key].push_back(l); }))
        return;
    if (!forBands(precedent, [&](std::uint64_t key) { bands_[key].push_back(l); }))
        large_[precedent.sheet].push_back(l);
}

void DependencyTracker::remove(std::uint32_t formula, const RangeAddress& precedent)
{
    if (precedent.isSingleCell()) {
        cells_.remove(cellKey(precedent.sheet, precedent.row1, precedent.col1), formula);
        return;
    }
    auto same = [&](const Listener& l) { return l.formula == formula && l.range == precedent; };
    auto eraseFrom = [&](std::unordered_map<std::uint64_t, std::vector<Listener>>& map) {
        return [&map, &same](std::uint64_t key) {
            const auto it = map.find(key);
            if (it == map.end())
                return;
            eraseOne(it->second, same);
            if (it->second.empty())
                map.erase(it);
        };
    };
    if (forBuckets(precedent, eraseFrom(buckets_)) || forBands(precedent, eraseFrom(bands_)))
        return;
    if (const auto it = large_.find(precedent.sheet); it != large_.end())
        eraseOne(it->second, same);
}

void DependencyTracker::dependentsOf(const CellAddress& cell, std::vector<std::uint32_t>& out) const
{
    cells_.find(cellKey(cell.sheet, cell.row, cell.col), out);
    if (const auto it = buckets_.find(bucketKey(cell.sheet, cell.row >> kRowShift, cell.col >> kColShift));
        it != buckets_.end())
        for (const Listener& l : it->second)
            if (l.range.contains(cell))
                out.push_back(l.formula);
    if (const auto it = bands_.find(bandKey(cell.sheet, cell.col >> kColShift)); it != bands_.end())
        for (const Listener& l : it->second)
            if (l.range.contains(cell))
                out.push_back(l.formula);
    if (const auto it = large_.find(cell.sheet); it != large_.end())
        for (const Listener& l : it->second)
            if (l.range.contains(cell))
                out.push_back(l.formula);
}

void DependencyTracker::clear()
{
    cells_.clear();
    buckets_.clear();
    bands_.clear();
    large_.clear();
}

} // namespace sheet
