// Rewriting references for a cut and paste; see moved_references.h.
#include "formula/moved_references.h"

namespace sheet {

FormulaPtr movedReferences(const Formula& f, const CellMove& move, const CellAddress& old, const CellAddress& now)
{
    std::shared_ptr<Formula> out;
    const int dRow = move.to.row - move.from.row1, dCol = move.to.col - move.from.col1;
    for (std::size_t i = 0; i < f.nodes.size(); ++i) {
        const Node& n = f.nodes[i];
        if (n.op != Op::Ref && n.op != Op::Area)
            continue;
        auto [range, flags] = resolveRef(n, old.row, old.col);
        // Whole rows and columns name more than any block holds.
        if (!(flags & (WholeRows | WholeColumns)) && move.contains(range)) {
            range.sheet = move.to.sheet;
            range.row1 += dRow;
            range.row2 += dRow;
            range.col1 += dCol;
            range.col2 += dCol;
        }
        Node moved = n;
        moved.flags = flags;
        placeRef(moved, range, now.row, now.col);
        moved.ref.sheet = range.sheet;
        // A reference written without a sheet names the formula's own; once
        // the two differ the sheet has to be written.
        if (range.sheet != now.sheet)
            moved.flags |= SheetGiven;
        if (moved.flags == n.flags && moved.ref == n.ref)
            continue;
        if (!out)
            out = std::make_shared<Formula>(f);
        out->nodes[i] = moved;
    }
    return out;
}

} // namespace sheet
