// Rewrites references when rows, columns or sheets are inserted or deleted,
// and when a formula is copied to another place.
// A reference follows the cells it names; a range grows when cells are
// inserted inside it and shrinks when some of its cells are deleted; a
// reference whose cells are all deleted becomes #REF!.
#include "formula/engine.h"

#include <optional>
#include <utility>

namespace sheet {

namespace {

struct Span
{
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

// Moves an absolute target for the edit; false when it is gone.
bool adjustRange(RangeAddress& r, std::uint8_t flags, const StructureEdit& e)
{
    using K = StructureEdit::Kind;
    if (e.kind == K::InsertSheets) {
        if (r.sheet >= e.at)
            r.sheet += e.count;
        return true;
    }
    if (e.kind == K::DeleteSheets) {
        if (r.sheet >= e.at && r.sheet < e.at + e.count)
            return false;
        if (r.sheet >= e.at + e.count)
            r.sheet -= e.count;
        return true;
    }
    if (e.kind == K::MoveSheet) {
        r.sheet = e.movedSheet(r.sheet);
        return true;
    }
    if (r.sheet != e.sheet)
        return true;
    const bool rows = e.rowsEdit();
    // Whole columns keep every row, whole rows every column.
    if ((rows && (flags & WholeColumns)) || (!rows && (flags & WholeRows)))
        return true;
    // Cells shifted within a band move a reference only when all of it lies
    // in the band; one reaching outside keeps naming the same cells.
    if (e.isBanded()) {
        const int first = rows ? r.col1 : r.row1, last = rows ? r.col2 : r.row2;
        if (first < e.bandFirst || last > e.bandLast)
            return true;
    }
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

Node badRef()
{
    Node bad;
    bad.op = Op::BadRef;
    return bad;
}

// A name written with its sheet (Sheet2!Rate) follows that sheet, and
// becomes #REF! with it.
void adjustNameSheet(const Formula& f, std::size_t i, const StructureEdit& e, std::shared_ptr<Formula>& out,
                     bool* irreversible)
{
    RangeAddress r{f.nodes[i].ref.sheet, 0, 0, 0, 0};
    const int before = r.sheet;
    const bool alive = adjustRange(r, 0, e);
    if (alive && r.sheet == before)
        return;
    if (!out)
        out = std::make_shared<Formula>(f);
    if (alive) {
        out->nodes[i].ref.sheet = r.sheet;
        return;
    }
    out->nodes[i] = badRef();
    if (irreversible)
        *irreversible = true;
}

} // namespace

StructureEdit inverse(StructureEdit e)
{
    using K = StructureEdit::Kind;
    switch (e.kind) {
    case K::InsertRows: e.kind = K::DeleteRows; break;
    case K::DeleteRows: e.kind = K::InsertRows; break;
    case K::InsertColumns: e.kind = K::DeleteColumns; break;
    case K::DeleteColumns: e.kind = K::InsertColumns; break;
    case K::InsertSheets: e.kind = K::DeleteSheets; break;
    case K::DeleteSheets: e.kind = K::InsertSheets; break;
    case K::MoveSheet: std::swap(e.at, e.count); break;
    }
    return e;
}

int StructureEdit::movedSheet(int index) const
{
    const int from = at, to = count;
    if (index == from)
        return to;
    if (from < to && index > from && index <= to)
        return index - 1;
    if (to < from && index >= to && index < from)
        return index + 1;
    return index;
}

// The target is read where the formula was and stored again for where it is
// now; a reference that moves with its formula is stored unchanged, so code
// shared down a column stays shared through the edits of that column.
FormulaPtr adjustReferences(const Formula& f, const StructureEdit& e, int fromRow, int fromCol, int toRow, int toCol,
                            bool* irreversible)
{
    std::shared_ptr<Formula> out;
    const StructureEdit back = inverse(e);
    for (std::size_t i = 0; i < f.nodes.size(); ++i) {
        const Node& n = f.nodes[i];
        if (n.op == Op::Name && (n.flags & SheetGiven)) {
            adjustNameSheet(f, i, e, out, irreversible);
            continue;
        }
        if (n.op != Op::Ref && n.op != Op::Area)
            continue;
        const auto [before, flags] = resolveRef(n, fromRow, fromCol);
        RangeAddress range = before;
        Node moved = n;
        moved.flags = flags;
        const bool alive = adjustRange(range, flags, e);
        if (alive)
            placeRef(moved, range, toRow, toCol);
        if (irreversible && !*irreversible) {
            RangeAddress again = range;
            *irreversible = !alive || !adjustRange(again, flags, back) || again != before;
        }
        if (alive && moved.flags == n.flags && moved.ref == n.ref)
            continue;
        if (!out)
            out = std::make_shared<Formula>(f);
        out->nodes[i] = alive ? moved : badRef();
    }
    return out;
}

FormulaPtr translateReferences(const FormulaPtr& code, int fromSheet, const CellAddress& to)
{
    std::shared_ptr<Formula> out;
    auto edit = [&](std::size_t i) -> Node& {
        if (!out)
            out = std::make_shared<Formula>(*code);
        return out->nodes[i];
    };
    for (std::size_t i = 0; i < code->nodes.size(); ++i) {
        const Node& n = code->nodes[i];
        if (n.op != Op::Ref && n.op != Op::Area)
            continue;
        if (!isOnSheet(resolveRef(n, to.row, to.col).range)) {
            edit(i) = badRef();
        } else if (to.sheet != fromSheet && !(n.flags & SheetGiven)) {
            // A reference written without a sheet names the formula's own.
            RefTarget moved = n.ref;
            moved.sheet = to.sheet;
            edit(i).ref = moved;
        }
    }
    return out ? out : code;
}

} // namespace sheet
