// A multimap from a cell to the formulas that read it, stored flat: one
// open-addressing table of (cell, formula) pairs with linear probing, so an
// edge costs 12 bytes of table instead of a hash node and a vector. Removal
// shifts the following entries back, so no tombstones accumulate.
//
// A cell that many formulas read (a rate in $B$1 under a column of copies)
// would make one probe run as long as its readers, which every insertion,
// removal and lookup landing in that run would walk. So a cell keeps at most
// a few pairs in the table; beyond that its formulas move to a bag of their
// own, hashed by formula, and the table holds one entry pointing at it.
#pragma once

#include <cstdint>
#include <vector>

namespace sheet {

class CellListenerMap
{
public:
    // Formula ids must stay below kMaxFormula; an entry uses the top bit to
    // point at a bag.
    static constexpr std::uint32_t kMaxFormula = 0x7FFFFFFFu;

    void add(std::uint64_t key, std::uint32_t formula);
    // Removes one (key, formula) pair; false when there was none.
    bool remove(std::uint64_t key, std::uint32_t formula);
    // Appends every formula stored under key.
    void find(std::uint64_t key, std::vector<std::uint32_t>& out) const;
    // The number of (key, formula) pairs.
    std::size_t size() const { return size_; }
    void clear();

private:
    static constexpr std::uint32_t kBagged = 0x80000000u;
    // Pairs of one key kept in the table before they move to a bag.
    static constexpr int kInlineMax = 8;

    // The key in two halves keeps an entry at 12 bytes rather than 16.
    struct Entry
    {
        std::uint32_t keyLow = 0, keyHigh = 0; // the cell key plus one; 0 marks a free slot
        std::uint32_t value = 0;               // a formula, or kBagged | the index of a bag

        std::uint64_t key() const { return std::uint64_t(keyHigh) << 32 | keyLow; }
        void setKey(std::uint64_t k)
        {
            keyLow = std::uint32_t(k);
            keyHigh = std::uint32_t(k >> 32);
        }
    };

    // A multiset of formulas: linear probing over formula + 1, at most half
    // full, so insertion and removal stay constant however many there are.
    class Bag
    {
    public:
        void insert(std::uint32_t formula);
        bool erase(std::uint32_t formula);
        bool empty() const { return size_ == 0; }
        void appendTo(std::vector<std::uint32_t>& out) const;

    private:
        std::size_t home(std::uint32_t stored) const;
        void rehash(std::size_t capacity);

        std::vector<std::uint32_t> slots_;
        std::size_t size_ = 0;
        int shift_ = 64;
    };

    std::size_t home(std::uint64_t storedKey) const;
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }
    void grow();
    void eraseSlot(std::size_t i);
    void place(std::uint64_t storedKey, std::uint32_t value);
    // Moves the pairs of a key from the table into a new bag, with formula.
    void moveToBag(std::uint64_t storedKey, std::uint32_t formula);

    std::vector<Entry> slots_;
    std::size_t used_ = 0; // occupied slots
    std::size_t size_ = 0;
    int shift_ = 64; // 64 - log2(table size)
    std::vector<Bag> bags_;
    std::vector<std::uint32_t> freeBags_;
};

} // namespace sheet
