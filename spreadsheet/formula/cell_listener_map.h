// A multimap from a cell to the formulas that read it, stored flat: one
// open-addressing table of (cell, formula) pairs with linear probing, so an
// edge costs 12 bytes of table instead of a hash node and a vector. Removal
// shifts the following entries back, so no tombstones accumulate.
#pragma once

#include <cstdint>
#include <vector>

namespace sheet {

class CellListenerMap {
public:
    void add(std::uint64_t key, std::uint32_t formula);
    // Removes one (key, formula) pair if present.
    void remove(std::uint64_t key, std::uint32_t formula);
    // Appends every formula stored under key.
    void find(std::uint64_t key, std::vector<std::uint32_t>& out) const;
    std::size_t size() const { return size_; }
    void clear();

private:
    // The key in two halves keeps an entry at 12 bytes rather than 16.
    struct Entry {
        std::uint32_t keyLow = 0, keyHigh = 0; // the cell key plus one; 0 marks a free slot
        std::uint32_t formula = 0;

        std::uint64_t key() const { return std::uint64_t(keyHigh) << 32 | keyLow; }
        void setKey(std::uint64_t k)
        {
            keyLow = std::uint32_t(k);
            keyHigh = std::uint32_t(k >> 32);
        }
    };
    std::size_t home(std::uint64_t storedKey) const;
    void grow();

    std::vector<Entry> slots_;
    std::size_t size_ = 0;
    int shift_ = 64; // 64 - log2(table size)
};

} // namespace sheet
