// Interning of style records: equal records share one index.
#include "model/cell_style.h"

#include <QHashFunctions>

namespace sheet {

size_t qHash(const CellStyle& s, size_t seed)
{
    const CellFont& f = s.font;
    const int flags = int(f.bold) | int(f.italic) << 1 | int(f.underline) << 2 | int(f.strikeOut) << 3
                      | int(f.outline) << 4 | int(f.shadow) << 5;
    const auto& b = s.borders;
    seed = qHashMulti(seed, f.name, f.twips, flags, f.color, s.fill.pattern, s.fill.foreground, s.fill.background);
    seed = qHashMulti(seed, s.alignment.horizontal, s.alignment.wrap, s.alignment.vertical, s.alignment.orientation);
    return qHashMulti(seed, b[0].line, b[0].color, b[1].line, b[1].color, b[2].line, b[2].color, b[3].line, b[3].color,
                      s.numberFormat, s.protection.locked, s.protection.hidden);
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
