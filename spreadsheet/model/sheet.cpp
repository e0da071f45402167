// Per-sheet settings: sizes, hidden flags, active cell and selection, and
// how they move when rows or columns are inserted or deleted.
#include "model/sheet.h"

#include <algorithm>

namespace sheet {

namespace {

template <typename Map>
Map shifted(const Map& in, int at, int delta, int limit)
{
    Map out;
    for (auto it = in.begin(); it != in.end(); ++it) {
        int key;
        if constexpr (std::is_same_v<Map, std::set<int>>)
            key = *it;
        else
            key = it->first;
        if (delta < 0 && key >= at && key < at - delta)
            continue;
        if (key >= at)
            key += delta;
        if (key < 0 || key >= limit)
            continue;
        if constexpr (std::is_same_v<Map, std::set<int>>)
            out.insert(key);
        else
            out.emplace(key, it->second);
    }
    return out;
}

RangeAddress clamped(RangeAddress r)
{
    r = RangeAddress::normalised(r.sheet, r.row1, r.col1, r.row2, r.col2);
    r.row1 = std::clamp(r.row1, 0, kMaxRows - 1);
    r.row2 = std::clamp(r.row2, 0, kMaxRows - 1);
    r.col1 = std::clamp(r.col1, 0, kMaxCols - 1);
    r.col2 = std::clamp(r.col2, 0, kMaxCols - 1);
    return r;
}

} // namespace

int Sheet::columnWidth(int col) const
{
    const auto it = colWidths_.find(col);
    return it == colWidths_.end() ? kDefaultColumnWidth : it->second;
}

void Sheet::setColumnWidth(int col, int twips)
{
    if (twips == kDefaultColumnWidth)
        colWidths_.erase(col);
    else
        colWidths_[col] = std::max(0, twips);
}

void Sheet::setRowHeights(int first, int last, int twips) { rowHeights_.set(first, last, std::max(0, twips)); }

void Sheet::setColumnHidden(int col, bool hidden)
{
    if (hidden)
        hiddenCols_.insert(col);
    else
        hiddenCols_.erase(col);
}

void Sheet::setActiveCell(int row, int col)
{
    active_.row = std::clamp(row, 0, kMaxRows - 1);
    active_.col = std::clamp(col, 0, kMaxCols - 1);
}

void Sheet::setSelection(std::vector<RangeAddress> ranges)
{
    for (auto& r : ranges)
        r = clamped(r);
    if (ranges.empty())
        ranges.push_back(RangeAddress{0, active_.row, active_.col, active_.row, active_.col});
    selection_ = std::move(ranges);
}

void Sheet::setRowBreak(int row, bool on)
{
    if (row <= 0 || row >= kMaxRows)
        return;
    if (on)
        rowBreaks_.insert(row);
    else
        rowBreaks_.erase(row);
}

void Sheet::setColBreak(int col, bool on)
{
    if (col <= 0 || col >= kMaxCols)
        return;
    if (on)
        colBreaks_.insert(col);
    else
        colBreaks_.erase(col);
}

namespace {

// A print area follows its cells as a range reference does: it grows when
// lines are inserted inside it, shrinks when some of its lines go, and is
// gone when all of them do.
bool moveSpan(int& first, int& last, int at, int delta, int limit)
{
    if (delta > 0) {
        if (first >= at)
            first += delta;
        if (last >= at)
            last += delta;
        if (first >= limit)
            return false;
        last = std::min(last, limit - 1);
        return true;
    }
    const int end = at - delta;
    if (first >= at && last < end)
        return false;
    first = first < at ? first : (first >= end ? first + delta : at);
    last = last < at ? last : (last >= end ? last + delta : at - 1);
    return true;
}

} // namespace

void Sheet::moveAreaRows(int at, int delta)
{
    if (auto& area = pageSetup_.printArea; area && !moveSpan(area->row1, area->row2, at, delta, kMaxRows))
        area.reset();
}

void Sheet::moveAreaColumns(int at, int delta)
{
    if (auto& area = pageSetup_.printArea; area && !moveSpan(area->col1, area->col2, at, delta, kMaxCols))
        area.reset();
}

void Sheet::shiftRows(int at, int delta)
{
    moveAreaRows(at, delta);
    rowBreaks_ = shifted(rowBreaks_, at, delta, kMaxRows);
    rowBreaks_.erase(0);
    if (delta > 0) {
        rowHeights_.insert(at, delta);
        hiddenRows_.insert(at, delta);
        formats_.insertRows(at, delta);
    } else {
        rowHeights_.remove(at, -delta);
        hiddenRows_.remove(at, -delta);
        formats_.deleteRows(at, -delta);
    }
}

void Sheet::shiftColumns(int at, int delta)
{
    moveAreaColumns(at, delta);
    colWidths_ = shifted(colWidths_, at, delta, kMaxCols);
    colBreaks_ = shifted(colBreaks_, at, delta, kMaxCols);
    colBreaks_.erase(0);
    hiddenCols_ = shifted(hiddenCols_, at, delta, kMaxCols);
    if (delta > 0)
        formats_.insertColumns(at, delta);
    else
        formats_.deleteColumns(at, -delta);
}

} // namespace sheet
