// Who depends on which cells. A formula registers each cell and range it
// reads. Single cells go into a hash from cell to formulas; ranges into the
// range listeners (range_listeners.h), where each distinct range is kept
// once with the list of formulas that read it, so SUM(A:A) costs one entry
// instead of a million edges and a column of INDEX($A$1:$A$65536,...) one
// entry in all.
//
// Most cells that are asked about have no readers at all (the formula cells
// at the end of a chain, each of which the ordering pass asks about), so
// counts per sheet and column say where no single cell is registered, and
// such a cell costs no lookup in the hash.
#pragma once

#include "formula/cell_listener_map.h"
#include "formula/range_listeners.h"
#include "model/address.h"

#include <cstdint>
#include <vector>

namespace sheet {

class DependencyTracker
{
public:
    void add(std::uint32_t formula, const RangeAddress& precedent);
    void remove(std::uint32_t formula, const RangeAddress& precedent);
    // Appends the formulas that read the cell (duplicates possible).
    void dependentsOf(const CellAddress& cell, std::vector<std::uint32_t>& out) const;
    // The same for the ordering pass, where a range read by several
    // formulas stands as one node (kRangeNode | its entry), so that the
    // formulas of a range reached from many of its cells are walked once.
    static constexpr std::uint32_t kRangeNode = 0x80000000u;
    void successorsOf(const CellAddress& cell, std::vector<std::uint32_t>& out) const;
    // The formulas reading the range of a node from successorsOf.
    void readersOfNode(std::uint32_t node, std::vector<std::uint32_t>& out) const
    {
        ranges_.readers(node & ~kRangeNode, out);
    }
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

    static std::uint64_t cellKey(int sheet, int row, int col);

    CellListenerMap cells_;
    ColumnCounts cellColumns_; // single cells, by column
    RangeListeners ranges_;
};

} // namespace sheet
