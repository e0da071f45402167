// Exact-match indexes of the lines that lookups search. A column of 100,000
// keys read by 100,000 VLOOKUPs was scanned from the top by each of them;
// now the first lookup into a line builds a hash of its values once, and the
// others ask the hash. The answers are those of the scan: a value's first
// (or last) position in the line's order, numbers equal as numbers, texts
// equal but for case (as equalTexts has it), TRUE and FALSE, no match across
// kinds, blanks and errors never matched. Wildcard patterns and the nearest-
// value searches keep scanning.
//
// The engine keeps the indexes of one workbook and drops an index as soon as
// a cell inside its line changes (an edit, or a formula of the line taking a
// new value), at a change of structure, and at the start of each
// recalculation, so an index never answers from values that are gone.
#pragma once

#include "model/address.h"
#include "model/value.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace sheet {

class LineIndex
{
public:
    struct Hit
    {
        int first = -1;
        int last = -1;
    };

    // Values in the line's order; pos counts from the line's start.
    void add(int pos, const Value& v);
    // Where x stands, or null; x is a number, a text or a boolean.
    const Hit* find(const Value& x) const;

private:
    static void note(Hit& hit, int pos);

    QHash<double, Hit> numbers_;
    QHash<QString, Hit> texts_;
    Hit booleans_[2];
};

class LookupCache
{
public:
    // Lines shorter than this are scanned: a hash would cost more.
    static constexpr long kIndexFrom = 64;

    const LineIndex* find(const RangeAddress& line) const;
    const LineIndex* insert(const RangeAddress& line, std::unique_ptr<LineIndex> index);
    // Drops the indexes of the lines that hold at.
    void cellChanged(const CellAddress& at);
    void clear() { lines_.clear(); }
    // While formulas compute side by side, indexes handed out stay alive:
    // none is dropped for a new one until the hold ends.
    void setHoldAll(bool hold);

private:
    // A workbook's lookups read a handful of lines; the oldest index goes
    // when there are more than this.
    static constexpr std::size_t kMaxLines = 64;
    std::vector<std::pair<RangeAddress, std::unique_ptr<LineIndex>>> lines_;
    bool holdAll_ = false;
};

} // namespace sheet
