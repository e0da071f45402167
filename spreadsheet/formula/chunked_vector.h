// A growable array stored in fixed chunks. The formula table holds hundreds
// of thousands of entries: a std::vector doubling its buffer keeps up to
// twice the memory they need (and copies them all on each growth), while
// chunks waste at most one chunk's tail and never move an entry, so
// references to entries stay valid while the table grows.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace sheet {

template <typename T, std::size_t ChunkSize = 4096>
class ChunkedVector
{
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t i) { return chunks_[i / ChunkSize][i % ChunkSize]; }
    const T& operator[](std::size_t i) const { return chunks_[i / ChunkSize][i % ChunkSize]; }

    // Appends a default-constructed entry and returns it.
    T& emplace_back()
    {
        if (size_ == chunks_.size() * ChunkSize)
            chunks_.push_back(std::make_unique<T[]>(ChunkSize));
        T& slot = (*this)[size_++];
        slot = T{};
        return slot;
    }

    void clear()
    {
        chunks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace sheet
