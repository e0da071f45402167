// Interning of cell texts.
#include "model/string_pool.h"

namespace sheet {

// One hash lookup a text: the slot found or made holds the id plus one, so
// a new slot (0) tells a new text.
std::uint32_t StringPool::intern(const QString& text)
{
    std::uint32_t& slot = ids_[text];
    if (slot == 0) {
        texts_.push_back(text);
        slot = std::uint32_t(texts_.size());
    }
    return slot - 1;
}

void StringPool::clear()
{
    texts_.clear();
    ids_.clear();
}

} // namespace sheet
