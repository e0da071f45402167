// The selection as the grid changes it: the active cell, the selected
// ranges (the last one is being extended) and the moving corner that Shift
// with an arrow or a drag moves while the active cell stays put. Whole rows
// and columns stay whole when they are extended. Pure data, no widget: the
// grid writes the result into the sheet, which keeps it for the control.
#pragma once

#include "model/address.h"

#include <vector>

namespace sheet::view {

class SelectionState
{
public:
    enum class Kind
    {
        Cells,
        Rows,
        Columns,
        All
    };

    CellAddress active() const { return active_; }
    CellAddress cursor() const { return cursor_; }
    const std::vector<RangeAddress>& ranges() const { return ranges_; }
    Kind kind() const { return kind_; }

    // One cell, active and selected alone.
    void moveTo(int row, int col);
    // The last range reaches from the active cell to row, col.
    void extendTo(int row, int col);
    // Another cell of the selection becomes active; the ranges stay.
    void setActiveWithin(int row, int col);
    // Ctrl+click: a further range of one cell, which becomes active.
    void addCell(int row, int col);
    // Whole rows or columns from the active line to the given one; with add
    // they join the ranges instead of replacing them.
    void selectRows(int anchorRow, int row, bool add);
    void selectColumns(int anchorCol, int col, bool add);
    void selectAll();

    // Taken from a sheet's stored active cell and ranges; the moving corner
    // is the corner of the last range opposite the active cell.
    void load(const CellAddress& active, const std::vector<RangeAddress>& ranges);

    friend bool operator==(const SelectionState&, const SelectionState&) = default;

private:
    RangeAddress lastRange() const;

    CellAddress active_;
    CellAddress cursor_;
    std::vector<RangeAddress> ranges_{RangeAddress{}};
    Kind kind_ = Kind::Cells;
};

} // namespace sheet::view
