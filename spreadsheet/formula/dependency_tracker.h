// Who depends on which cells. A formula registers each cell and range it
// reads. Single cells go into a hash from cell to formulas; ranges go into
// buckets of 64 rows by 16 columns; ranges too tall for that (whole columns,
// long blocks) into bands of 16 columns over the full height; and the few
// that are both tall and very wide into one list per sheet. So SUM(A:A)
// costs one entry instead of a million edges, and a changed cell only scans
// the listeners of its own bucket and band, checking containment.
//
// Most cells that are asked about have no readers at all (the formula cells
// at the end of a chain, each of which the ordering pass asks about), so
// counts per sheet and column say where nothing is registered, and such a
// cell costs no lookup.
#pragma once

#include "formula/cell_listener_map.h"
#include "model/address.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sheet {

class DependencyTracker
{
public:
    void add(std::uint32_t formula, const RangeAddress& precedent);
    void remove(std::uint32_t formula, const RangeAddress& precedent);
    // Appends the formulas that read the cell (duplicates possible).
    void dependentsOf(const CellAddress& cell, std::vector<std::uint32_t>& out) const;
    void clear();

private:
    // Registrations per sheet and column (or column group). Sheets and
    // columns beyond what a workbook holds are not counted and always
    // looked up.
    class ColumnCounts
    {
    public:
        void add(int sheet, int col);
        void remove(int sheet, int col);
        bool mayHave(int sheet, int col) const
        {
            if (!counted(sheet, col))
                return true;
            if (std::size_t(sheet) >= counts_.size())
                return false;
            const std::vector<std::uint32_t>& cols = counts_[std::size_t(sheet)];
            return std::size_t(col) < cols.size() && cols[std::size_t(col)] != 0;
        }
        void clear() { counts_.clear(); }

    private:
        static bool counted(int sheet, int col);
        std::vector<std::vector<std::uint32_t>> counts_;
    };

    struct Listener
    {
        std::uint32_t formula;
        RangeAddress range;
    };
    static std::uint64_t cellKey(int sheet, int row, int col);
    static std::uint64_t bucketKey(int sheet, int rowBucket, int colBucket);
    template <typename F>
    static bool forBuckets(const RangeAddress& r, F&& f);

    CellListenerMap cells_;
    ColumnCounts cellColumns_;  // single cells, by column
    ColumnCounts rangeColumns_; // bucket and band entries, by column group
    static std::uint64_t bandKey(int sheet, int colBucket);
    template <typename F>
    static bool forBands(const RangeAddress& r, F&& f);

    std::unordered_map<std::uint64_t, std::vector<Listener>> buckets_;
    std::unordered_map<std::uint64_t, std::vector<Listener>> bands_;
    std::unordered_map<int, std::vector<Listener>> large_;
};

} // namespace sheet
