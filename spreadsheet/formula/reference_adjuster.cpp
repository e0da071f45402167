// Rewrites references when rows, columns or sheets are inserted or deleted,
// and when a formula is copied to another place.
// A reference follows the cells it names; a range grows when cells are
// inserted inside it and shrinks when some of its cells are deleted; a
// reference whose cells are all deleted becomes #REF!.
#include "formula/engine.h"

#include <optional>

namespace sheet {

namespace {

struct Span {
    int first, last;
};

// Moves a span of rows (or columns) for an insert; nothing when it falls off
// the end of the sheet.
std::optional<Span> inserted(Span s, int at, int count, int limit)
{
    if (s.first >= at)
        s.first += count;
    if (s.last >= at)
        s.last += count;
    if (s.first >= limit)
        return std::nullopt;
    s.last = std::min(s.last, limit - 1);
    return s;
}

std::optional<Span> deleted(Span s, int at, int count)
{
    const int end = at + count; // one past the deleted part
    if (s.first >= at && s.last < end)
        return std::nullopt;
    auto moveFirst = [&](int v) { return v < at ? v : (v >= end ? v - count : at); };
    auto moveLast = [&](int v) { return v < at ? v : (v >= end ? v - count : at - 1); };
    return Span{moveFirst(s.first), moveLast(s.last)};
}

// Returns false when the reference is gone.
bool adjustNode(Node& n, const StructureEdit& e)
{
    RefTarget& r = n.ref;
    using K = StructureEdit::Kind;
    if (e.kind == K::InsertSheets || e.kind == K::DeleteSheets) {
        if (e.kind == K::InsertSheets) {
            if (r.sheet >= e.at)
                r.sheet += e.count;
            return true;
        }
        if (r.sheet >= e.at && r.sheet < e.at + e.count)
            return false;
        if (r.sheet >= e.at + e.count)
            r.sheet -= e.count;
        return true;
    }
    if (r.sheet != e.sheet)
        return true;
    const bool rows = e.kind == K::InsertRows || e.kind == K::DeleteRows;
    // Whole columns keep every row, whole rows every column.
    if ((rows && (n.flags & WholeColumns)) || (!rows && (n.flags & WholeRows)))
        return true;
    const bool insert = e.kind == K::InsertRows || e.kind == K::InsertColumns;
    Span s = rows ? Span{r.row1, r.row2} : Span{r.col1, r.col2};
    const auto moved = insert ? inserted(s, e.at, e.count, rows ? kMaxRows : kMaxCols) : deleted(s, e.at, e.count);
    if (!moved)
        return false;
    if (rows) {
        r.row1 = moved->first;
        r.row2 = moved->last;
    } else {
        r.col1 = moved->first;
        r.col2 = moved->last;
    }
    return true;
}

} // namespace

FormulaPtr adjustReferences(const Formula& f, const StructureEdit& e)
{
    std::shared_ptr<Formula> out;
    for (std::size_t i = 0; i < f.nodes.size(); ++i) {
        const Node& n = f.nodes[i];
        if (n.op != Op::Ref && n.op != Op::Area)
            continue;
        Node copy = n;
        const bool alive = adjustNode(copy, e);
        if (alive && copy.ref.range() == n.ref.range())
            continue;
        if (!out)
            out = std::make_shared<Formula>(f);
        if (alive) {
            out->nodes[i] = copy;
        } else {
            Node bad;
            bad.op = Op::BadRef;
            out->nodes[i] = bad;
        }
    }
    return out;
}

FormulaPtr translateReferences(const Formula& f, int rows, int cols)
{
    auto out = std::make_shared<Formula>(f);
    for (Node& n : out->nodes) {
        if (n.op != Op::Ref && n.op != Op::Area)
            continue;
        RefTarget& r = n.ref;
        const bool wholeCols = n.flags & WholeColumns, wholeRows = n.flags & WholeRows;
        if (!wholeCols) {
            if (!(n.flags & AbsRow1))
                r.row1 += rows;
            if (!(n.flags & AbsRow2) && n.op == Op::Area)
                r.row2 += rows;
            else if (n.op == Op::Ref)
                r.row2 = r.row1;
        }
        if (!wholeRows) {
            if (!(n.flags & AbsCol1))
                r.col1 += cols;
            if (!(n.flags & AbsCol2) && n.op == Op::Area)
                r.col2 += cols;
            else if (n.op == Op::Ref)
                r.col2 = r.col1;
        }
        if (r.row1 < 0 || r.col1 < 0 || r.row2 >= kMaxRows || r.col2 >= kMaxCols) {
            Node bad;
            bad.op = Op::BadRef;
            n = bad;
            continue;
        }
        // A mixed range whose moving corner passed its fixed one.
        if (r.row1 > r.row2)
            std::swap(r.row1, r.row2);
        if (r.col1 > r.col2)
            std::swap(r.col1, r.col2);
    }
    return out;
}

} // namespace sheet
