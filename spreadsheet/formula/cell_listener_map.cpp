// Linear probing with backward-shift deletion over power-of-two tables: the
// cell table and the bags of cells with many readers.
#include "formula/cell_listener_map.h"

#include <stdexcept>

namespace sheet {

namespace {

// Fibonacci hashing: the top bits of the product spread neighbouring cells
// (and neighbouring formula ids) over the table.
std::size_t fibonacci(std::uint64_t x, int shift) { return std::size_t((x * 0x9E3779B97F4A7C15ull) >> shift); }

int shiftFor(std::size_t tableSize)
{
    int shift = 64;
    for (std::size_t n = tableSize; n > 1; n >>= 1)
        --shift;
    return shift;
}

// Empties slot hole of a linear-probing table and pulls back every later
// entry of its run that may sit there, so that no run is broken.
template <typename T, typename Home, typename IsFree>
void shiftBack(std::vector<T>& slots, std::size_t hole, Home home, IsFree isFree)
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t j = (hole + 1) & mask; !isFree(slots[j]); j = (j + 1) & mask) {
        const std::size_t h = home(slots[j]);
        // j's entry may move to hole unless its home lies cyclically in (hole, j].
        const bool homeBetween = hole <= j ? (h > hole && h <= j) : (h > hole || h <= j);
        if (!homeBetween) {
            slots[hole] = slots[j];
            hole = j;
        }
    }
    slots[hole] = T{};
}

} // namespace

std::size_t CellListenerMap::Bag::home(std::uint32_t stored) const { return fibonacci(stored, shift_); }

void CellListenerMap::Bag::rehash(std::size_t capacity)
{
    std::vector<std::uint32_t> old;
    old.swap(slots_);
    slots_.assign(capacity, 0);
    shift_ = shiftFor(capacity);
    for (const std::uint32_t s : old)
        if (s != 0) {
            std::size_t i = home(s);
            while (slots_[i] != 0)
                i = (i + 1) & (capacity - 1);
            slots_[i] = s;
        }
}

void CellListenerMap::Bag::insert(std::uint32_t formula)
{
    if ((size_ + 1) * 2 > slots_.size())
        rehash(slots_.empty() ? 32 : slots_.size() * 2);
    const std::uint32_t s = formula + 1;
    std::size_t i = home(s);
    while (slots_[i] != 0)
        i = (i + 1) & (slots_.size() - 1);
    slots_[i] = s;
    ++size_;
}

bool CellListenerMap::Bag::erase(std::uint32_t formula)
{
    const std::uint32_t s = formula + 1;
    std::size_t i = home(s);
    while (slots_[i] != 0 && slots_[i] != s)
        i = (i + 1) & (slots_.size() - 1);
    if (slots_[i] == 0)
        return false;
    shiftBack(
        slots_, i, [this](std::uint32_t v) { return home(v); }, [](std::uint32_t v) { return v == 0; });
    --size_;
    // A bag that lost most of its formulas shrinks, so that reading it
    // costs what it holds.
    if (size_ * 8 < slots_.size() && slots_.size() > 32)
        rehash(slots_.size() / 2);
    return true;
}

void CellListenerMap::Bag::appendTo(std::vector<std::uint32_t>& out) const
{
    for (const std::uint32_t s : slots_)
        if (s != 0)
            out.push_back(s - 1);
}

std::size_t CellListenerMap::home(std::uint64_t storedKey) const { return fibonacci(storedKey, shift_); }

void CellListenerMap::grow()
{
    std::vector<Entry> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    shift_ = shiftFor(slots_.size());
    // Old entries come in home order, so the new table fills front to back.
    for (const Entry& e : old)
        if (e.key() != 0) {
            std::size_t i = home(e.key());
            while (slots_[i].key() != 0)
                i = next(i);
            slots_[i] = e;
        }
}

void CellListenerMap::place(std::uint64_t storedKey, std::uint32_t value)
{
    std::size_t i = home(storedKey);
    while (slots_[i].key() != 0)
        i = next(i);
    slots_[i].setKey(storedKey);
    slots_[i].value = value;
    ++used_;
}

void CellListenerMap::eraseSlot(std::size_t i)
{
    shiftBack(
        slots_, i, [this](const Entry& e) { return home(e.key()); }, [](const Entry& e) { return e.key() == 0; });
    --used_;
}

void CellListenerMap::moveToBag(std::uint64_t storedKey, std::uint32_t formula)
{
    std::uint32_t index;
    if (!freeBags_.empty()) {
        index = freeBags_.back();
        freeBags_.pop_back();
    } else {
        index = std::uint32_t(bags_.size());
        bags_.emplace_back();
    }
    Bag& bag = bags_[index];
    bag.insert(formula);
    // Removal shifts the run back, so the slot at hand is looked at again.
    for (std::size_t i = home(storedKey); slots_[i].key() != 0;)
        if (slots_[i].key() == storedKey) {
            bag.insert(slots_[i].value);
            eraseSlot(i);
        } else {
            i = next(i);
        }
    place(storedKey, kBagged | index);
}

void CellListenerMap::add(std::uint64_t key, std::uint32_t formula)
{
    if (formula > kMaxFormula)
        throw std::length_error("too many formulas");
    if ((used_ + 1) * 10 > slots_.size() * 7)
        grow();
    const std::uint64_t k = key + 1;
    int same = 0;
    std::size_t i = home(k);
    for (; slots_[i].key() != 0; i = next(i)) {
        if (slots_[i].key() != k)
            continue;
        if (slots_[i].value & kBagged) {
            bags_[slots_[i].value & ~kBagged].insert(formula);
            ++size_;
            return;
        }
        ++same;
    }
    ++size_;
    if (same >= kInlineMax) {
        moveToBag(k, formula);
        return;
    }
    slots_[i].setKey(k);
    slots_[i].value = formula;
    ++used_;
}

void CellListenerMap::find(std::uint64_t key, std::vector<std::uint32_t>& out) const
{
    if (slots_.empty())
        return;
    const std::uint64_t k = key + 1;
    for (std::size_t i = home(k); slots_[i].key() != 0; i = next(i))
        if (slots_[i].key() == k) {
            if (slots_[i].value & kBagged)
                bags_[slots_[i].value & ~kBagged].appendTo(out);
            else
                out.push_back(slots_[i].value);
        }
}

bool CellListenerMap::remove(std::uint64_t key, std::uint32_t formula)
{
    if (slots_.empty())
        return false;
    const std::uint64_t k = key + 1;
    for (std::size_t i = home(k); slots_[i].key() != 0; i = next(i)) {
        if (slots_[i].key() != k)
            continue;
        const std::uint32_t value = slots_[i].value;
        if (value & kBagged) {
            // A bagged key has no pairs in the table besides its bag.
            Bag& bag = bags_[value & ~kBagged];
            if (!bag.erase(formula))
                return false;
            if (bag.empty()) {
                bag = Bag{};
                freeBags_.push_back(value & ~kBagged);
                eraseSlot(i);
            }
            --size_;
            return true;
        }
        if (value == formula) {
            eraseSlot(i);
            --size_;
            return true;
        }
    }
    return false;
}

void CellListenerMap::clear()
{
    slots_.clear();
    used_ = 0;
    size_ = 0;
    shift_ = 64;
    bags_.clear();
    freeBags_.clear();
}

} // namespace sheet
