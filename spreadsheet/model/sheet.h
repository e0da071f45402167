// One worksheet: its name, its cells and the per-sheet settings that are not
// cell content (column widths and row heights in twips, hidden rows and
// columns, the active cell and the selection, how it is shown), and the
// objects above its cells. Row heights and hidden rows
// are kept as runs, so that a million rows hidden or sized at once cost one
// entry. Cell content is changed only
// through the Workbook, which keeps formulas, undo and recalculation in step;
// the settings here can be changed directly.
#pragma once

#include "model/address.h"
#include "model/axis_runs.h"
#include "model/cell_store.h"
#include "model/format_layers.h"
#include "model/objects.h"
#include "model/page_setup.h"
#include "model/sheet_view.h"
#include "model/validation.h"

#include <QString>
#include <map>
#include <set>
#include <vector>

namespace sheet {

inline constexpr int kDefaultColumnWidth = 1280; // twips: 64 px at 96 dpi
inline constexpr int kDefaultRowHeight = 255;    // twips: 12.75 pt

class Sheet
{
public:
    explicit Sheet(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    const CellStore& cells() const { return cells_; }

    int columnWidth(int col) const;
    void setColumnWidth(int col, int twips); // kDefaultColumnWidth forgets it
    int rowHeight(int row) const { return rowHeights_.get(row); }
    void setRowHeight(int row, int twips) { setRowHeights(row, row, twips); }
    void setRowHeights(int first, int last, int twips);
    // Non-default sizes, for saving: forEachRun visits the rows of one
    // height other than kDefaultRowHeight.
    const std::map<int, int>& columnWidths() const { return colWidths_; }
    const AxisRuns<int>& rowHeights() const { return rowHeights_; }

    // The style index a cell shows (0: the workbook's default style),
    // through its own format, its row's, its column's or the sheet's. The
    // style records live in the workbook's StyleTable.
    std::uint32_t styleIndex(int row, int col) const { return formats_.effective(row, col); }
    // Gives a cell a format of its own, for readers.
    void setStyleIndex(int row, int col, std::uint32_t style) { formats_.setOwn(row, col, style); }
    FormatLayers& formats() { return formats_; }
    const FormatLayers& formats() const { return formats_; }

    bool isRowHidden(int row) const { return hiddenRows_.get(row); }
    void setRowHidden(int row, bool hidden) { setRowsHidden(row, row, hidden); }
    void setRowsHidden(int first, int last, bool hidden) { hiddenRows_.set(first, last, hidden); }
    bool isColumnHidden(int col) const { return hiddenCols_.count(col) != 0; }
    void setColumnHidden(int col, bool hidden);
    // forEachRun visits the runs of hidden rows.
    const AxisRuns<bool>& hiddenRows() const { return hiddenRows_; }
    const std::set<int>& hiddenColumns() const { return hiddenCols_; }

    // While a sheet is protected its locked cells refuse every change, and
    // its rows and columns keep their places and sizes (Workbook checks).
    bool isProtected() const { return protected_; }
    void setProtected(bool on) { protected_ = on; }

    // How the sheet prints. Page breaks are kept here rather than in the
    // page setup because they move with the rows and columns.
    const PageSetup& pageSetup() const { return pageSetup_; }
    void setPageSetup(const PageSetup& setup) { pageSetup_ = normalised(setup); }
    // Manual page breaks, each the 0-based row or column that begins a new
    // page; row 0 and column 0 never take one.
    const std::set<int>& rowBreaks() const { return rowBreaks_; }
    const std::set<int>& colBreaks() const { return colBreaks_; }
    void setRowBreak(int row, bool on);
    void setColBreak(int col, bool on);

    // Row and column of the active cell, 0-based; the sheet field is unused.
    CellAddress activeCell() const { return active_; }
    void setActiveCell(int row, int col);
    // Never empty: at least the active cell. Ranges are clamped to the sheet.
    const std::vector<RangeAddress>& selection() const { return selection_; }
    void setSelection(std::vector<RangeAddress> ranges);

    SheetView& view() { return view_; }
    const SheetView& view() const { return view_; }

    // Pictures and other objects. Readers fill the layer directly; edits
    // go through Workbook::setObjects for undo.
    ObjectLayer& objects() { return objects_; }
    const ObjectLayer& objects() const { return objects_; }
    // The validation rules of the sheet's cells; changed through the Workbook.
    const std::vector<Validation>& validations() const { return validations_; }

private:
    friend class Workbook;

    // Moves the settings along with the cells on a structural edit.
    void shiftRows(int at, int delta);
    void shiftColumns(int at, int delta);
    void moveAreaRows(int at, int delta);
    void moveAreaColumns(int at, int delta);

    QString name_;
    CellStore cells_;
    FormatLayers formats_;
    std::map<int, int> colWidths_;
    AxisRuns<int> rowHeights_{kMaxRows, kDefaultRowHeight};
    AxisRuns<bool> hiddenRows_{kMaxRows, false};
    std::set<int> hiddenCols_;
    PageSetup pageSetup_;
    std::set<int> rowBreaks_, colBreaks_;
    CellAddress active_;
    std::vector<RangeAddress> selection_{RangeAddress{}};
    std::vector<Validation> validations_;
    bool protected_ = false;
    SheetView view_;
    ObjectLayer objects_;
};

} // namespace sheet
