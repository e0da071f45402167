// Laying out a sheet's formats: column and row formats first, then the
// cells whose own formats differ from them.
#include "io/xlsx/sheet_formats.h"

#include <algorithm>

namespace sheet::xlsx {
namespace {

constexpr std::size_t kEmptyCellBudget = 1 << 20;

} // namespace

SheetFormats::SheetFormats(const Sheet& sheet, StyleWriter& styles) : sheet_(sheet), styles_(styles)
{
    const FormatLayers& layers = sheet.formats();
    // The file has no format for the whole sheet: columns without their
    // own take it.
    const std::uint32_t whole = layers.sheetFormat();
    int next = 0;
    auto addColumns = [&](int first, int last, std::uint32_t style) {
        if (style != 0)
            columnXf_.emplace_back(first, last, styles.xfOf(style));
    };
    layers.forEachColumnRun([&](int first, int last, std::uint32_t style) {
        if (first > next)
            addColumns(next, first - 1, whole);
        addColumns(first, last, style);
        next = last + 1;
    });
    if (next < kMaxCols)
        addColumns(next, kMaxCols - 1, whole);
    layers.forEachRowRun([&](int first, int last, std::uint32_t style) {
        const int xf = styles.xfOf(style);
        for (int row = first; row <= last; ++row)
            rowXf_.emplace_hint(rowXf_.end(), row, xf);
    });
    layers.forEachOwnRun([&](int col, int row1, int row2, std::uint32_t style) {
        for (int row = row1; row <= row2 && empty_.size() < kEmptyCellBudget; ++row) {
            if (!sheet.cells().get(row, col).isEmpty())
                continue;
            std::uint32_t inherited = whole;
            if (const auto r = layers.rowFormat(row))
                inherited = *r;
            else if (const auto c = layers.columnFormat(col))
                inherited = *c;
            if (style != inherited)
                empty_.emplace_back(row, col, styles.xfOf(style));
        }
    });
    std::sort(empty_.begin(), empty_.end());
}

int SheetFormats::cellXf(int row, int col)
{
    // A listed cell without a style is the default one, whatever its row
    // or column says.
    const std::uint32_t style = sheet_.styleIndex(row, col);
    return style == 0 ? -1 : styles_.xfOf(style);
}

} // namespace sheet::xlsx
