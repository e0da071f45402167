// Interning of style records: equal records share one index.
#include "model/cell_style.h"

#include <QHashFunctions>

namespace sheet {

size_t qHash(const CellStyle& s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.font.name);
    seed = combine(seed, s.font.twips);
    seed = combine(seed, int(s.font.bold) | int(s.font.italic) << 1 | int(s.font.underline) << 2
                             | int(s.font.strikeOut) << 3 | int(s.font.outline) << 4 | int(s.font.shadow) << 5);
    seed = combine(seed, s.font.color);
    seed = combine(seed, s.fill.pattern);
    seed = combine(seed, s.fill.foreground);
    seed = combine(seed, s.fill.background);
    seed = combine(seed, s.alignment.horizontal);
    seed = combine(seed, int(s.alignment.wrap));
    seed = combine(seed, s.alignment.vertical);
    seed = combine(seed, s.alignment.orientation);
    for (const CellBorder& b : s.borders) {
        seed = combine(seed, b.line);
        seed = combine(seed, b.color);
    }
    return combine(seed, s.numberFormat);
}

StyleTable::StyleTable() { clear(); }

std::uint32_t StyleTable::intern(const CellStyle& style)
{
    const auto it = ids_.constFind(style);
    if (it != ids_.cend())
        return it.value();
    const auto id = std::uint32_t(styles_.size());
    styles_.push_back(style);
    ids_.insert(style, id);
    return id;
}

const CellStyle& StyleTable::style(std::uint32_t index) const
{
    // A stale index (from a file written by a damaged writer, say) shows the
    // default rather than reading past the table.
    return index < styles_.size() ? styles_[index] : styles_.front();
}

void StyleTable::clear()
{
    styles_.assign(1, CellStyle{});
    ids_.clear();
    ids_.insert(styles_.front(), 0);
}

void StyleTable::setDefault(const CellStyle& style)
{
    ids_.remove(styles_.front());
    styles_.front() = style;
    // A record equal to the new default keeps its own index; lookups find
    // the default first only when no other index holds it.
    if (!ids_.contains(style))
        ids_.insert(style, 0);
}

} // namespace sheet
