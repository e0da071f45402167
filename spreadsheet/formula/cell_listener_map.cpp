// Linear probing with backward-shift deletion over a power-of-two table.
#include "formula/cell_listener_map.h"

namespace sheet {

std::size_t CellListenerMap::home(std::uint64_t storedKey) const
{
    // Fibonacci hashing: the top bits of the product spread neighbouring
    // cells over the table.
    return std::size_t((storedKey * 0x9E3779B97F4A7C15ull) >> shift_);
}

void CellListenerMap::grow()
{
    std::vector<Entry> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    shift_ = 64;
    for (std::size_t n = slots_.size(); n > 1; n >>= 1)
        --shift_;
    size_ = 0;
    for (const Entry& e : old)
        if (e.key() != 0) {
            std::size_t i = home(e.key());
            while (slots_[i].key() != 0)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = e;
            ++size_;
        }
}

void CellListenerMap::add(std::uint64_t key, std::uint32_t formula)
{
    if ((size_ + 1) * 10 > slots_.size() * 7)
        grow();
    const std::uint64_t k = key + 1;
    std::size_t i = home(k);
    while (slots_[i].key() != 0)
        i = (i + 1) & (slots_.size() - 1);
    slots_[i].setKey(k);
    slots_[i].formula = formula;
    ++size_;
}

void CellListenerMap::find(std::uint64_t key, std::vector<std::uint32_t>& out) const
{
    if (slots_.empty())
        return;
    const std::uint64_t k = key + 1;
    for (std::size_t i = home(k); slots_[i].key() != 0; i = (i + 1) & (slots_.size() - 1))
        if (slots_[i].key() == k)
            out.push_back(slots_[i].formula);
}

void CellListenerMap::remove(std::uint64_t key, std::uint32_t formula)
{
    if (slots_.empty())
        return;
    const std::uint64_t k = key + 1;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(k);
    while (slots_[i].key() != 0 && !(slots_[i].key() == k && slots_[i].formula == formula))
        i = (i + 1) & mask;
    if (slots_[i].key() == 0)
        return;
    // Pull back every later entry of the run that may sit in the hole.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask; slots_[j].key() != 0; j = (j + 1) & mask) {
        const std::size_t h = home(slots_[j].key());
        // j's entry may move to hole unless its home lies cyclically in (hole, j].
        const bool homeBetween = hole <= j ? (h > hole && h <= j) : (h > hole || h <= j);
        if (!homeBetween) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Entry{};
    --size_;
}

void CellListenerMap::clear()
{
    slots_.clear();
    size_ = 0;
}

} // namespace sheet
