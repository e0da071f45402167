// Laying out a sheet's formats: column and row formats first, then the
// cells that differ from them.
#include "io/xlsx/sheet_formats.h"

#include <algorithm>

namespace sheet::xlsx {
namespace {

constexpr std::size_t kEmptyCellBudget = 1 << 20;
constexpr int kMaxFormattedRows = 256; // as many as the reader takes

struct Run {
    int row1, row2;
    std::uint32_t style;
};

} // namespace

SheetFormats::SheetFormats(const Sheet& sheet, StyleWriter& styles) : sheet_(sheet), styles_(styles)
{
    const StyleRuns& runs = sheet.cells().styleRuns();
    std::map<int, std::vector<Run>> byColumn;
    runs.forEachRun([&](int col, int row1, int row2, std::uint32_t style) { byColumn[col].push_back({row1, row2, style}); });
    for (const auto& [col, list] : byColumn)
        if (!list.empty() && list.back().row2 == kMaxRows - 1)
            columnStyle_[col] = list.back().style;
    // Rows whose last cell is formatted, unless that is the last column's
    // own format.
    if (const auto last = byColumn.find(kMaxCols - 1); last != byColumn.end()) {
        const auto column = columnStyle_.find(kMaxCols - 1);
        for (const Run& r : last->second) {
            if (column != columnStyle_.end() && r.style == column->second)
                continue;
            for (int row = r.row1; row <= r.row2 && int(rowStyle_.size()) < kMaxFormattedRows; ++row)
                rowStyle_[row] = r.style;
        }
    }
    for (const auto& [col, style] : columnStyle_)
        columnXf_[col] = styles.xfOf(style);
    for (const auto& [row, style] : rowStyle_)
        rowXf_[row] = styles.xfOf(style);

    // Formatted cells that differ from what they inherit.
    for (const auto& [col, list] : byColumn) {
        const auto column = columnStyle_.find(col);
        for (const Run& r : list) {
            if (column != columnStyle_.end() && r.style == column->second) {
                // Only the formatted rows in this run can differ.
                for (auto it = rowStyle_.lower_bound(r.row1); it != rowStyle_.end() && it->first <= r.row2; ++it)
                    addEmpty(it->first, col, r.style);
                continue;
            }
            for (int row = r.row1; row <= r.row2 && empty_.size() < kEmptyCellBudget; ++row)
                addEmpty(row, col, r.style);
        }
    }
    // Unformatted cells that would inherit a format: the gaps of formatted
    // columns and the holes of formatted rows.
    for (const auto& [col, style] : columnStyle_) {
        int next = 0;
        for (const Run& r : byColumn[col]) {
            for (int row = next; row < r.row1 && empty_.size() < kEmptyCellBudget; ++row)
                addEmpty(row, col, 0);
            next = r.row2 + 1;
        }
    }
    for (const auto& [row, style] : rowStyle_)
        for (int col = 0; col < kMaxCols && empty_.size() < kEmptyCellBudget; ++col)
            if (runs.get(row, col) == 0)
                addEmpty(row, col, 0);
    std::sort(empty_.begin(), empty_.end());
    empty_.erase(std::unique(empty_.begin(), empty_.end()), empty_.end());
}

std::uint32_t SheetFormats::inherited(int row, int col) const
{
    if (const auto r = rowStyle_.find(row); r != rowStyle_.end())
        return r->second;
    if (const auto c = columnStyle_.find(col); c != columnStyle_.end())
        return c->second;
    return 0;
}

void SheetFormats::addEmpty(int row, int col, std::uint32_t style)
{
    if (style != inherited(row, col) && sheet_.cells().get(row, col).isEmpty())
        empty_.emplace_back(row, col, styles_.xfOf(style));
}

int SheetFormats::cellXf(int row, int col, std::uint32_t style)
{
    if (style == 0 && inherited(row, col) == 0)
        return -1;
    return styles_.xfOf(style);
}

} // namespace sheet::xlsx
