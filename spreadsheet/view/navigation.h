// Where the keyboard's jumps land: Ctrl with an arrow goes to the edge of a
// block of filled cells (or to the next filled cell, or to the sheet's edge),
// Ctrl+End to the last used row and column. The searches walk the cell
// store in growing windows, so a jump over a million empty rows costs a few
// look-ups rather than a million.
#pragma once

#include "model/cell_store.h"

namespace sheet::view {

// The target of Ctrl+arrow from row, col; dRow and dCol are -1, 0 or 1 with
// exactly one of them non-zero.
CellAddress dataEdge(const CellStore& cells, int row, int col, int dRow, int dCol);

// The last used row and column (A1 on an empty sheet).
CellAddress lastUsedCell(const CellStore& cells);

} // namespace sheet::view
