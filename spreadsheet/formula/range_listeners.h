// The ranges that formulas read, each kept once however many formulas read
// it: 65,536 copies of INDEX($A$1:$A$65536,...) make one entry with 65,536
// readers, not 65,536 entries, and a changed cell meets the entry once.
//
// To find the ranges that hold a cell, columns are cut into slots at eight
// widths (1, 4, 16, ... 16,384 columns). A range goes to the narrowest width
// at which it spans at most four slots, into each of those slots; a slot
// keeps its ranges as row intervals (row_intervals.h). A cell then asks one
// slot of each width and gets the ranges whose rows hold it, of which only
// the few that start beside its column are not its own. So a column of
// running totals, SUM($A$1:A1) to SUM($A$1:A50000), costs the cells of
// column B nothing, and the cells of A only the ranges that hold them.
//
// An entry no formula reads any more stays in place until the dead outnumber
// the living, then they all go in one sweep; a range read again before that
// simply comes back to life.
#pragma once

#include "formula/cell_listener_map.h"
#include "formula/row_intervals.h"
#include "model/address.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sheet {

class RangeListeners
{
public:
    void add(std::uint32_t formula, const RangeAddress& range);
    // Removes one registration; false when there was none.
    bool remove(std::uint32_t formula, const RangeAddress& range);
    void clear();

    // Calls f(entry) for each range read by some formula that holds the cell.
    template <typename F>
    void forEachHolding(const CellAddress& cell, F&& f) const;
    // The formulas that read an entry's range, appended.
    void readers(std::uint32_t entry, std::vector<std::uint32_t>& out) const { readers_.find(entry, out); }
    std::uint32_t readerCount(std::uint32_t entry) const { return entries_[entry].readers; }
    const RangeAddress& range(std::uint32_t entry) const { return entries_[entry].range; }
    // Distinct ranges held (live or waiting for the sweep).
    std::size_t entryCount() const { return entries_.size() - free_.size(); }

private:
    static constexpr int kWidths = 8; // slot widths 4^0 .. 4^7
    static constexpr int kSlotsPerRange = 4;

    struct Entry
    {
        RangeAddress range;
        std::uint32_t readers = 0; // 0: waiting for the sweep, or free
        bool held = false;         // in the table and the bySlot
    };
    struct SheetSlots
    {
        std::array<std::vector<std::unique_ptr<RowIntervals>>, kWidths> bySlot;
        std::array<std::size_t, kWidths> used{}; // entries per width
    };

    static int widthFor(const RangeAddress& r);
    static int shiftOf(int width) { return 2 * width; }
    SheetSlots& sheetSlots(int sheet);
    const SheetSlots* findSheet(int sheet) const;
    // The entry of a range, or kNone.
    std::uint32_t find(const RangeAddress& r) const;
    std::uint32_t make(const RangeAddress& r);
    void place(const RangeAddress& r, std::uint32_t entry);
    // A new table of at least atLeast bySlot, filled from the held entries.
    void rehash(std::size_t atLeast);
    std::size_t home(const RangeAddress& r) const;
    void sweep();

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    // Open addressing over entry ids + 1 (0 free), keyed by the range.
    std::vector<std::uint32_t> table_;
    std::size_t tableUsed_ = 0;
    CellListenerMap readers_; // entry -> formulas
    std::size_t live_ = 0, dead_ = 0;
    // Sheets past kNearSheets (never in practice) go to the map.
    static constexpr int kNearSheets = 4096;
    std::vector<SheetSlots> near_;
    std::unordered_map<int, SheetSlots> far_;
};

template <typename F>
void RangeListeners::forEachHolding(const CellAddress& cell, F&& f) const
{
    const SheetSlots* s = findSheet(cell.sheet);
    if (!s || cell.col < 0)
        return;
    for (int w = 0; w < kWidths; ++w) {
        if (s->used[std::size_t(w)] == 0)
            continue;
        const auto& bySlot = s->bySlot[std::size_t(w)];
        const std::size_t slot = std::size_t(cell.col >> shiftOf(w));
        if (slot >= bySlot.size() || !bySlot[slot])
            continue;
        bySlot[slot]->stab(cell.row, [&](std::uint32_t entry) {
            const Entry& e = entries_[entry];
            if (e.readers != 0 && e.range.contains(cell))
                f(entry);
        });
    }
}

} // namespace sheet
