// Registration and lookup of cell and range listeners.
#include "formula/dependency_tracker.h"

#include <algorithm>

namespace sheet {

namespace {

constexpr int kRowShift = 6; // 64 rows per bucket
constexpr int kColShift = 4; // 16 columns per bucket
constexpr long kMaxBucketsPerRange = 1024;
constexpr int kMaxBandsPerRange = 64;
// Sheets beyond this many are not counted (workbooks hold far fewer).
constexpr int kCountedSheets = 4096;

template <typename V, typename Pred>
bool eraseOne(V& v, Pred pred)
{
    const auto it = std::find_if(v.begin(), v.end(), pred);
    if (it == v.end())
        return false;
    *it = v.back();
    v.pop_back();
    return true;
}

} // namespace

bool DependencyTracker::ColumnCounts::counted(int sheet, int col)
{
    return sheet >= 0 && sheet < kCountedSheets && col >= 0 && col < kMaxCols;
}

void DependencyTracker::ColumnCounts::add(int sheet, int col)
{
    if (!counted(sheet, col))
        return;
    if (std::size_t(sheet) >= counts_.size())
        counts_.resize(std::size_t(sheet) + 1);
    std::vector<std::uint32_t>& cols = counts_[std::size_t(sheet)];
    if (std::size_t(col) >= cols.size())
        cols.resize(std::size_t(col) + 1);
    ++cols[std::size_t(col)];
}

void DependencyTracker::ColumnCounts::remove(int sheet, int col)
{
    if (counted(sheet, col))
        --counts_[std::size_t(sheet)][std::size_t(col)];
}

std::uint64_t DependencyTracker::cellKey(int sheet, int row, int col)
{
    return (std::uint64_t(std::uint32_t(sheet)) << 40) | (std::uint64_t(std::uint32_t(row)) << 14) | std::uint32_t(col);
}

std::uint64_t DependencyTracker::bucketKey(int sheet, int rowBucket, int colBucket)
{
    return (std::uint64_t(std::uint32_t(sheet)) << 40) | (std::uint64_t(std::uint32_t(rowBucket)) << 20)
           | std::uint32_t(colBucket);
}

// Calls f with the key and column group of every bucket the range touches;
// false (and no calls) when the range is too large for buckets.
template <typename F>
bool DependencyTracker::forBuckets(const RangeAddress& r, F&& f)
{
    const int rb1 = r.row1 >> kRowShift, rb2 = r.row2 >> kRowShift;
    const int cb1 = r.col1 >> kColShift, cb2 = r.col2 >> kColShift;
    if (long(rb2 - rb1 + 1) * long(cb2 - cb1 + 1) > kMaxBucketsPerRange)
        return false;
    for (int rb = rb1; rb <= rb2; ++rb)
        for (int cb = cb1; cb <= cb2; ++cb)
            f(bucketKey(r.sheet, rb, cb), cb);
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
        f(bandKey(r.sheet, cb), cb);
    return true;
}

void DependencyTracker::add(std::uint32_t formula, const RangeAddress& precedent)
{
    if (precedent.isSingleCell()) {
        cells_.add(cellKey(precedent.sheet, precedent.row1, precedent.col1), formula);
        cellColumns_.add(precedent.sheet, precedent.col1);
        return;
    }
    const Listener l{formula, precedent};
    auto addTo = [&](std::unordered_map<std::uint64_t, std::vector<Listener>>& map) {
        return [&](std::uint64_t key, int colGroup) {
            map[key].push_back(l);
            rangeColumns_.add(precedent.sheet, colGroup);
        };
    };
    if (forBuckets(precedent, addTo(buckets_)) || forBands(precedent, addTo(bands_)))
        return;
    large_[precedent.sheet].push_back(l);
}

void DependencyTracker::remove(std::uint32_t formula, const RangeAddress& precedent)
{
    if (precedent.isSingleCell()) {
        if (cells_.remove(cellKey(precedent.sheet, precedent.row1, precedent.col1), formula))
            cellColumns_.remove(precedent.sheet, precedent.col1);
        return;
    }
    auto same = [&](const Listener& l) { return l.formula == formula && l.range == precedent; };
    auto eraseFrom = [&](std::unordered_map<std::uint64_t, std::vector<Listener>>& map) {
        return [&](std::uint64_t key, int colGroup) {
            const auto it = map.find(key);
            if (it == map.end() || !eraseOne(it->second, same))
                return;
            rangeColumns_.remove(precedent.sheet, colGroup);
            if (it->second.empty())
                map.erase(it);
        };
    };
    if (forBuckets(precedent, eraseFrom(buckets_)) || forBands(precedent, eraseFrom(bands_)))
        return;
    if (const auto it = large_.find(precedent.sheet); it != large_.end()) {
        eraseOne(it->second, same);
        if (it->second.empty())
            large_.erase(it);
    }
}

void DependencyTracker::dependentsOf(const CellAddress& cell, std::vector<std::uint32_t>& out) const
{
    if (cellColumns_.mayHave(cell.sheet, cell.col))
        cells_.find(cellKey(cell.sheet, cell.row, cell.col), out);
    auto scan = [&](const std::vector<Listener>& listeners) {
        for (const Listener& l : listeners)
            if (l.range.contains(cell))
                out.push_back(l.formula);
    };
    if (rangeColumns_.mayHave(cell.sheet, cell.col >> kColShift)) {
        if (const auto it = buckets_.find(bucketKey(cell.sheet, cell.row >> kRowShift, cell.col >> kColShift));
            it != buckets_.end())
            scan(it->second);
        if (const auto it = bands_.find(bandKey(cell.sheet, cell.col >> kColShift)); it != bands_.end())
            scan(it->second);
    }
    if (large_.empty())
        return;
    if (const auto it = large_.find(cell.sheet); it != large_.end())
        scan(it->second);
}

void DependencyTracker::clear()
{
    cells_.clear();
    cellColumns_.clear();
    rangeColumns_.clear();
    buckets_.clear();
    bands_.clear();
    large_.clear();
}

} // namespace sheet
