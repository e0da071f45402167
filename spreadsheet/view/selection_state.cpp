// Selection changes.
#include "view/selection_state.h"

#include <algorithm>

namespace sheet::view {
namespace {

CellAddress cell(int row, int col) { return {0, std::clamp(row, 0, kMaxRows - 1), std::clamp(col, 0, kMaxCols - 1)}; }

} // namespace

RangeAddress SelectionState::lastRange() const
{
    RangeAddress r = RangeAddress::normalised(0, active_.row, active_.col, cursor_.row, cursor_.col);
    if (kind_ == Kind::Rows || kind_ == Kind::All) {
        r.col1 = 0;
        r.col2 = kMaxCols - 1;
    }
    if (kind_ == Kind::Columns || kind_ == Kind::All) {
        r.row1 = 0;
        r.row2 = kMaxRows - 1;
    }
    return r;
}

void SelectionState::moveTo(int row, int col)
{
    active_ = cursor_ = cell(row, col);
    kind_ = Kind::Cells;
    ranges_ = {RangeAddress::of(active_)};
}

void SelectionState::extendTo(int row, int col)
{
    cursor_ = cell(row, col);
    if (kind_ == Kind::All)
        kind_ = Kind::Cells;
    ranges_.back() = lastRange();
}

void SelectionState::setActiveWithin(int row, int col)
{
    active_ = cell(row, col);
    const RangeAddress& last = ranges_.back();
    cursor_.row = active_.row == last.row1 ? last.row2 : last.row1;
    cursor_.col = active_.col == last.col1 ? last.col2 : last.col1;
}

void SelectionState::addCell(int row, int col)
{
    active_ = cursor_ = cell(row, col);
    kind_ = Kind::Cells;
    ranges_.push_back(RangeAddress::of(active_));
}

void SelectionState::selectRows(int anchorRow, int row, bool add)
{
    // The active cell stays in its column when it is on the anchor row
    // already, so Shift+click on a heading keeps it where it was.
    const int col = add || active_.row != anchorRow ? 0 : active_.col;
    active_ = cell(anchorRow, col);
    cursor_ = cell(row, col);
    kind_ = Kind::Rows;
    if (add)
        ranges_.push_back(lastRange());
    else
        ranges_ = {lastRange()};
}

void SelectionState::selectColumns(int anchorCol, int col, bool add)
{
    const int row = add || active_.col != anchorCol ? 0 : active_.row;
    active_ = cell(row, anchorCol);
    cursor_ = cell(row, col);
    kind_ = Kind::Columns;
    if (add)
        ranges_.push_back(lastRange());
    else
        ranges_ = {lastRange()};
}

void SelectionState::selectAll()
{
    kind_ = Kind::All;
    cursor_ = active_;
    ranges_ = {lastRange()};
}

void SelectionState::load(const CellAddress& active, const std::vector<RangeAddress>& ranges)
{
    active_ = cell(active.row, active.col);
    ranges_ = ranges;
    if (ranges_.empty())
        ranges_ = {RangeAddress::of(active_)};
    for (RangeAddress& r : ranges_)
        r.sheet = 0;
    const RangeAddress& last = ranges_.back();
    const bool wholeRows = last.col1 == 0 && last.col2 == kMaxCols - 1;
    const bool wholeCols = last.row1 == 0 && last.row2 == kMaxRows - 1;
    kind_ = wholeRows && wholeCols ? Kind::All : wholeRows ? Kind::Rows : wholeCols ? Kind::Columns : Kind::Cells;
    cursor_.sheet = 0;
    cursor_.row = active_.row == last.row1 ? last.row2 : last.row1;
    cursor_.col = active_.col == last.col1 ? last.col2 : last.col1;
}

} // namespace sheet::view
