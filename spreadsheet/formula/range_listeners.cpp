// Entries, their hash by range, their slots and the sweep of dead entries.
#include "formula/range_listeners.h"

#include <stdexcept>

namespace sheet {

namespace {

// Dead entries are swept once there are more of them than this and than
// live ones, so a sweep costs no more than what it frees.
constexpr std::size_t kSweepFrom = 1024;

std::uint64_t mix(std::uint64_t h, std::uint32_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; }

} // namespace

int RangeListeners::widthFor(const RangeAddress& r)
{
    for (int w = 0; w < kWidths - 1; ++w)
        if ((r.col2 >> shiftOf(w)) - (r.col1 >> shiftOf(w)) < kSlotsPerRange)
            return w;
    return kWidths - 1;
}

RangeListeners::SheetSlots& RangeListeners::sheetSlots(int sheet)
{
    if (sheet >= 0 && sheet < kNearSheets) {
        if (std::size_t(sheet) >= near_.size())
            near_.resize(std::size_t(sheet) + 1);
        return near_[std::size_t(sheet)];
    }
    return far_[sheet];
}

const RangeListeners::SheetSlots* RangeListeners::findSheet(int sheet) const
{
    if (sheet >= 0 && sheet < kNearSheets)
        return std::size_t(sheet) < near_.size() ? &near_[std::size_t(sheet)] : nullptr;
    const auto it = far_.find(sheet);
    return it == far_.end() ? nullptr : &it->second;
}

std::size_t RangeListeners::home(const RangeAddress& r) const
{
    std::uint64_t h = 0;
    for (const int v : {r.sheet, r.row1, r.col1, r.row2, r.col2})
        h = mix(h, std::uint32_t(v));
    return std::size_t(h >> 32) & (table_.size() - 1);
}

std::uint32_t RangeListeners::find(const RangeAddress& r) const
{
    if (table_.empty())
        return kNone;
    for (std::size_t i = home(r);; i = (i + 1) & (table_.size() - 1)) {
        const std::uint32_t stored = table_[i];
        if (stored == 0)
            return kNone;
        if (entries_[stored - 1].range == r)
            return stored - 1;
    }
}

void RangeListeners::rehash(std::size_t atLeast)
{
    std::size_t size = 64;
    while (size < atLeast)
        size *= 2;
    table_.assign(size, 0);
    tableUsed_ = 0;
    for (std::uint32_t id = 0; id < entries_.size(); ++id)
        if (entries_[id].held) {
            std::size_t i = home(entries_[id].range);
            while (table_[i] != 0)
                i = (i + 1) & (table_.size() - 1);
            table_[i] = id + 1;
            ++tableUsed_;
        }
}

void RangeListeners::place(const RangeAddress& r, std::uint32_t entry)
{
    const int w = widthFor(r);
    SheetSlots& s = sheetSlots(r.sheet);
    auto& bySlot = s.bySlot[std::size_t(w)];
    const std::size_t last = std::size_t(r.col2 >> shiftOf(w));
    if (bySlot.size() <= last)
        bySlot.resize(last + 1);
    for (std::size_t slot = std::size_t(r.col1 >> shiftOf(w)); slot <= last; ++slot) {
        if (!bySlot[slot])
            bySlot[slot] = std::make_unique<RowIntervals>();
        bySlot[slot]->insert(r.row1, r.row2, entry);
    }
    ++s.used[std::size_t(w)];
}

std::uint32_t RangeListeners::make(const RangeAddress& r)
{
    if ((tableUsed_ + 1) * 10 > table_.size() * 7)
        rehash(table_.size() * 2);
    std::uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        if (entries_.size() >= CellListenerMap::kMaxFormula)
            throw std::length_error("too many ranges");
        id = std::uint32_t(entries_.size());
        entries_.emplace_back();
    }
    entries_[id].range = r;
    entries_[id].held = true;
    std::size_t i = home(r);
    while (table_[i] != 0)
        i = (i + 1) & (table_.size() - 1);
    table_[i] = id + 1;
    ++tableUsed_;
    place(r, id);
    return id;
}

void RangeListeners::add(std::uint32_t formula, const RangeAddress& range)
{
    std::uint32_t id = find(range);
    if (id == kNone) {
        id = make(range);
        ++live_;
    } else if (entries_[id].readers == 0) {
        --dead_;
        ++live_;
    }
    ++entries_[id].readers;
    readers_.add(id, formula);
}

bool RangeListeners::remove(std::uint32_t formula, const RangeAddress& range)
{
    const std::uint32_t id = find(range);
    if (id == kNone || !readers_.remove(id, formula))
        return false;
    if (--entries_[id].readers == 0) {
        --live_;
        ++dead_;
        if (dead_ > kSweepFrom && dead_ > live_)
            sweep();
    }
    return true;
}

void RangeListeners::sweep()
{
    auto dead = [this](std::uint32_t id) { return entries_[id].readers == 0; };
    auto pruneSheet = [&](SheetSlots& s) {
        for (auto& bySlot : s.bySlot)
            for (auto& slot : bySlot)
                if (slot) {
                    slot->prune(dead);
                    if (slot->empty())
                        slot.reset();
                }
    };
    for (SheetSlots& s : near_)
        pruneSheet(s);
    for (auto& [sheet, s] : far_)
        pruneSheet(s);
    for (std::uint32_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (!e.held || e.readers != 0)
            continue;
        SheetSlots& s = sheetSlots(e.range.sheet);
        --s.used[std::size_t(widthFor(e.range))];
        e = Entry{};
        free_.push_back(id);
    }
    dead_ = 0;
    // The table is made again from the entries still held.
    rehash((entries_.size() - free_.size()) * 2);
}

void RangeListeners::clear()
{
    entries_.clear();
    free_.clear();
    table_.clear();
    tableUsed_ = 0;
    readers_.clear();
    live_ = dead_ = 0;
    near_.clear();
    far_.clear();
}

} // namespace sheet
