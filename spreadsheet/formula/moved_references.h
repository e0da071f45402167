// References after a block of cells is cut and pasted elsewhere: every
// reference that lies wholly inside the moved block follows it (to another
// sheet too), and every other reference keeps naming the cells it named,
// wherever the formula itself now stands. A range that only partly overlaps
// the block stays as it was, as desktop spreadsheets keep it.
#pragma once

#include "formula/formula.h"
#include "model/address.h"

namespace sheet {

struct CellMove
{
    RangeAddress from; // the block as it was
    CellAddress to;    // where its top-left cell went
    bool contains(const RangeAddress& r) const
    {
        return r.sheet == from.sheet && r.row1 >= from.row1 && r.row2 <= from.row2 && r.col1 >= from.col1
               && r.col2 <= from.col2;
    }
};

// The code of formula f, which stood at old and stands at now (on sheet
// nowSheet) after move; nullptr when the code stays the same.
FormulaPtr movedReferences(const Formula& f, const CellMove& move, const CellAddress& old, const CellAddress& now);

} // namespace sheet
