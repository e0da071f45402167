// Where the array results of formulas lie on the sheets. Each dynamic array
// formula whose result is larger than one value has an entry: the block it
// spills into (or wants, while something blocks it) and the values shown
// there; each legacy array formula has one for the block it was entered
// over. The cells of a block hold nothing in the cell store: reads of an
// empty cell ask here. Entries are found through buckets of 64 rows, so a
// read costs a short scan however many arrays a sheet holds.
#pragma once

#include "model/address.h"
#include "model/value.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sheet {

struct SpillEntry
{
    std::uint32_t anchor = 0; // the formula
    RangeAddress range;       // its cell at the top left
    bool blocked = false;     // #SPILL!: range is what it would fill
    Matrix values;            // as shown, range's size; empty while blocked
    Value at(const CellAddress& cell) const { return values.at(cell.row - range.row1, cell.col - range.col1); }
};

class SpillIndex
{
public:
    bool empty() const { return entries_.empty(); }
    void set(SpillEntry entry);
    void remove(std::uint32_t anchor);
    const SpillEntry* find(std::uint32_t anchor) const;
    // The entry whose block holds cell; blocked ones only when asked.
    const SpillEntry* covering(const CellAddress& cell, bool withBlocked) const;
    // The unblocked entries whose blocks meet range; the blocked ones too
    // when asked.
    std::vector<const SpillEntry*> meeting(const RangeAddress& range, bool withBlocked = false) const;
    std::vector<std::uint32_t> anchors() const;
    void clear();

private:
    static constexpr int kBucketRows = 64;
    static std::uint64_t key(int sheet, int bucket)
    {
        return (std::uint64_t(std::uint32_t(sheet)) << 32) | std::uint32_t(bucket);
    }
    void unlink(const SpillEntry& e);

    std::unordered_map<std::uint32_t, SpillEntry> entries_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> buckets_;
};

} // namespace sheet
