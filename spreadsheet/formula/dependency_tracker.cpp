// Registration and lookup of cell and range listeners.
#include "formula/dependency_tracker.h"

namespace sheet {

namespace {

// Sheets beyond this many are not counted (workbooks hold far fewer).
constexpr int kCountedSheets = 4096;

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

void DependencyTracker::add(std::uint32_t formula, const RangeAddress& precedent)
{
    if (precedent.isSingleCell()) {
        cells_.add(cellKey(precedent.sheet, precedent.row1, precedent.col1), formula);
        cellColumns_.add(precedent.sheet, precedent.col1);
        return;
    }
    ranges_.add(formula, precedent);
}

void DependencyTracker::remove(std::uint32_t formula, const RangeAddress& precedent)
{
    if (precedent.isSingleCell()) {
        if (cells_.remove(cellKey(precedent.sheet, precedent.row1, precedent.col1), formula))
            cellColumns_.remove(precedent.sheet, precedent.col1);
        return;
    }
    ranges_.remove(formula, precedent);
}

void DependencyTracker::dependentsOf(const CellAddress& cell, std::vector<std::uint32_t>& out) const
{
    if (cellColumns_.mayHave(cell.sheet, cell.col))
        cells_.find(cellKey(cell.sheet, cell.row, cell.col), out);
    ranges_.forEachHolding(cell, [&](std::uint32_t entry) { ranges_.readers(entry, out); });
}

void DependencyTracker::successorsOf(const CellAddress& cell, std::vector<std::uint32_t>& out) const
{
    if (cellColumns_.mayHave(cell.sheet, cell.col))
        cells_.find(cellKey(cell.sheet, cell.row, cell.col), out);
    ranges_.forEachHolding(cell, [&](std::uint32_t entry) {
        if (ranges_.readerCount(entry) == 1)
            ranges_.readers(entry, out);
        else
            out.push_back(kRangeNode | entry);
    });
}

void DependencyTracker::clear()
{
    cells_.clear();
    cellColumns_.clear();
    ranges_.clear();
}

} // namespace sheet
