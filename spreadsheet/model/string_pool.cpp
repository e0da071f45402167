// Interning of cell texts.
#include "model/string_pool.h"

namespace sheet {

std::uint32_t StringPool::intern(const QString& text)
{
    const auto it = ids_.constFind(text);
    if (it != ids_.cend())
        return it.value();
    const auto id = std::uint32_t(texts_.size());
    texts_.push_back(text);
    ids_.insert(text, id);
    return id;
}

void StringPool::clear()
{
    texts_.clear();
    ids_.clear();
}

} // namespace sheet
