// Cells and EMU for drawing anchors; see drawing_anchor.h.
#include "io/xlsx/drawing_anchor.h"

#include "model/sheet.h"

#include <algorithm>
#include <cmath>

namespace sheet::xlsx {
namespace {

int columnTwips(const Sheet& s, int col) { return s.isColumnHidden(col) ? 0 : s.columnWidth(col); }
int rowTwips(const Sheet& s, int row) { return s.isRowHidden(row) ? 0 : s.rowHeight(row); }

// Rows that take no room may follow an anchor in their hundreds of
// thousands; a walk past this many cells ends where it is.
constexpr int kMostCellsWalked = 65536;

// The cell in which a length starting at offset inside cell index ends,
// and the offset there, both in twips.
template <typename Size>
std::pair<int, qint64> walk(Size size, int index, qint64 length, int limit)
{
    for (int steps = 0; index < limit - 1 && steps < kMostCellsWalked; ++steps) {
        const int here = size(index);
        if (length < here)
            break;
        length -= here;
        ++index;
    }
    return {index, length};
}

qint64 twipsOf(qint64 emu) { return (std::max<qint64>(emu, 0) + kEmuPerTwip / 2) / kEmuPerTwip; }

} // namespace

int emuToTwips(qint64 emu) { return int(std::min<qint64>(twipsOf(emu), kMaxObjectTwips)); }

qint64 columnsTwips(const Sheet& sheet, int first, int last)
{
    qint64 total = 0;
    for (int c = std::max(first, 0); c <= std::min(last, kMaxCols - 1); ++c)
        total += columnTwips(sheet, c);
    return total;
}

qint64 rowsTwips(const Sheet& sheet, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, kMaxRows - 1);
    if (first > last)
        return 0;
    qint64 total = 0;
    sheet.rowHeights().forEachIn(first, last, [&](int a, int b, int twips) { total += qint64(b - a + 1) * twips; });
    sheet.hiddenRows().forEachIn(first, last, [&](int a, int b, bool hidden) {
        if (hidden)
            sheet.rowHeights().forEachIn(a, b, [&](int c, int d, int twips) { total -= qint64(d - c + 1) * twips; });
    });
    return total;
}

CellPoint topLeft(const SheetObject& o)
{
    return {o.anchor.col, o.anchor.dx * kEmuPerTwip, o.anchor.row, o.anchor.dy * kEmuPerTwip};
}

CellPoint bottomRight(const Sheet& sheet, const SheetObject& o)
{
    const auto [col, dx] =
        walk([&](int c) { return columnTwips(sheet, c); }, o.anchor.col, qint64(o.anchor.dx) + o.width, kMaxCols);
    const auto [row, dy] =
        walk([&](int r) { return rowTwips(sheet, r); }, o.anchor.row, qint64(o.anchor.dy) + o.height, kMaxRows);
    return {col, dx * kEmuPerTwip, row, dy * kEmuPerTwip};
}

qint64 leftEmu(const Sheet& sheet, const SheetObject& o)
{
    return (columnsTwips(sheet, 0, o.anchor.col - 1) + o.anchor.dx) * kEmuPerTwip;
}

qint64 topEmu(const Sheet& sheet, const SheetObject& o)
{
    return (rowsTwips(sheet, 0, o.anchor.row - 1) + o.anchor.dy) * kEmuPerTwip;
}

ObjectAnchor anchorAt(const CellPoint& p)
{
    return {std::clamp(p.row, 0, kMaxRows - 1), std::clamp(p.col, 0, kMaxCols - 1), emuToTwips(p.colOffset),
            emuToTwips(p.rowOffset)};
}

int widthBetween(const Sheet& sheet, const CellPoint& from, const CellPoint& to)
{
    const qint64 twips =
        columnsTwips(sheet, from.col, to.col - 1) - emuToTwips(from.colOffset) + emuToTwips(to.colOffset);
    return int(std::clamp<qint64>(twips, 1, kMaxObjectTwips));
}

int heightBetween(const Sheet& sheet, const CellPoint& from, const CellPoint& to)
{
    const qint64 twips = rowsTwips(sheet, from.row, to.row - 1) - emuToTwips(from.rowOffset) + emuToTwips(to.rowOffset);
    return int(std::clamp<qint64>(twips, 1, kMaxObjectTwips));
}

CellPoint pointAt(const Sheet& sheet, qint64 x, qint64 y)
{
    const auto [col, dx] = walk([&](int c) { return columnTwips(sheet, c); }, 0, twipsOf(x), kMaxCols);
    const auto [row, dy] = walk([&](int r) { return rowTwips(sheet, r); }, 0, twipsOf(y), kMaxRows);
    return {col, dx * kEmuPerTwip, row, dy * kEmuPerTwip};
}

} // namespace sheet::xlsx
