// The format layers: looking a cell's format up through them, and applying
// a change to a rectangle so that every cell ends up showing the change
// of what it showed, at the cost of the layers' runs.
#include "model/format_layers.h"

#include <algorithm>

namespace sheet {

std::uint32_t FormatLayers::effective(int row, int col) const
{
    if (const std::uint32_t h = cells_.get(row, col))
        return h - 1;
    if (const std::uint32_t h = rows_.get(row))
        return h - 1;
    if (const std::uint32_t h = cols_.get(col))
        return h - 1;
    return sheet_;
}

std::optional<std::uint32_t> FormatLayers::own(int row, int col) const
{
    const std::uint32_t h = cells_.get(row, col);
    return h ? std::optional(h - 1) : std::nullopt;
}

std::optional<std::uint32_t> FormatLayers::rowFormat(int row) const
{
    const std::uint32_t h = rows_.get(row);
    return h ? std::optional(h - 1) : std::nullopt;
}

std::optional<std::uint32_t> FormatLayers::columnFormat(int col) const
{
    const std::uint32_t h = cols_.get(col);
    return h ? std::optional(h - 1) : std::nullopt;
}

void FormatLayers::applyToCells(int row1, int col1, int row2, int col2, std::uint32_t shown, std::uint32_t after,
                                const Mapping& map)
{
    // Cells formatted apart change what they set apart; the others need a
    // format of their own only when the layers will not show the change.
    const std::uint32_t wanted = map(shown);
    const std::uint32_t fill = wanted == after ? 0 : held(wanted);
    cells_.transform(row1, col1, row2, col2, [&](std::uint32_t h) { return h ? held(map(h - 1)) : fill; });
}

void FormatLayers::apply(int row1, int col1, int row2, int col2, const Mapping& map)
{
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, kMaxRows - 1);
    col2 = std::min(col2, kMaxCols - 1);
    if (row1 > row2 || col1 > col2)
        return;
    const bool wholeRows = col1 == 0 && col2 == kMaxCols - 1;
    const bool wholeCols = row1 == 0 && row2 == kMaxRows - 1;
    // First the cells, while the layers still say what each cell shows.
    rows_.forEachIn(row1, row2, [&](int r1, int r2, std::uint32_t rowHeld) {
        if (rowHeld != 0) {
            // A row's format wins over the columns': only formatting the
            // rows themselves changes what it shows.
            const std::uint32_t shown = rowHeld - 1;
            applyToCells(r1, col1, r2, col2, shown, wholeRows ? map(shown) : shown, map);
            return;
        }
        cols_.forEachIn(col1, col2, [&](int c1, int c2, std::uint32_t colHeld) {
            const std::uint32_t shown = colHeld ? colHeld - 1 : sheet_;
            std::uint32_t after = shown;
            if (wholeCols)
                after = map(shown);
            else if (wholeRows)
                after = map(sheet_); // the rows take the sheet's format, changed
            applyToCells(r1, c1, r2, c2, shown, after, map);
        });
    });
    auto mapHeld = [&](std::uint32_t h) { return h ? held(map(h - 1)) : 0; };
    auto mapOrSheet = [&](std::uint32_t h) { return held(map(h ? h - 1 : sheet_)); };
    if (wholeRows && wholeCols) {
        rows_.transform(0, kMaxRows - 1, mapHeld);
        cols_.transform(0, kMaxCols - 1, mapHeld);
        sheet_ = map(sheet_);
    } else if (wholeRows) {
        rows_.transform(row1, row2, mapOrSheet);
    } else if (wholeCols) {
        cols_.transform(col1, col2, mapOrSheet);
    }
}

void FormatLayers::setOwn(int row1, int col1, int row2, int col2, std::uint32_t style)
{
    cells_.setRange(row1, col1, row2, col2, held(style));
}

void FormatLayers::clearOwn(int row1, int col1, int row2, int col2) { cells_.clear(row1, col1, row2, col2); }

void FormatLayers::setRowFormat(int first, int last, std::optional<std::uint32_t> style)
{
    rows_.set(first, last, style ? held(*style) : 0);
}

void FormatLayers::setColumnFormat(int first, int last, std::optional<std::uint32_t> style)
{
    cols_.set(first, last, style ? held(*style) : 0);
}

void FormatLayers::appendOwn(int col, int row1, int row2, std::uint32_t style)
{
    cells_.appendRange(col, row1, row2, held(style));
}

void FormatLayers::forEachOwnRun(const CellRunVisitor& visit) const
{
    cells_.forEachRun([&](int col, int row1, int row2, std::uint32_t h) { visit(col, row1, row2, h - 1); });
}

void FormatLayers::forEachRowRun(const AxisRunVisitor& visit) const
{
    rows_.forEachRun([&](int first, int last, std::uint32_t h) { visit(first, last, h - 1); });
}

void FormatLayers::forEachColumnRun(const AxisRunVisitor& visit) const
{
    cols_.forEachRun([&](int first, int last, std::uint32_t h) { visit(first, last, h - 1); });
}

void FormatLayers::insertRows(int at, int count)
{
    cells_.insertRows(at, count);
    rows_.insert(at, count);
}

void FormatLayers::deleteRows(int at, int count)
{
    cells_.deleteRows(at, count);
    rows_.remove(at, count);
}

void FormatLayers::insertColumns(int at, int count)
{
    cells_.insertColumns(at, count);
    cols_.insert(at, count);
}

void FormatLayers::deleteColumns(int at, int count)
{
    cells_.deleteColumns(at, count);
    cols_.remove(at, count);
}

// Own formats of a band move with their cells; the row and column layers
// stay, since the rows and columns themselves do not move.
void FormatLayers::shiftBand(bool rows, int at, int delta, int bandFirst, int bandLast)
{
    struct Piece
    {
        int col, row1, row2;
        std::uint32_t style;
    };
    const int from = delta < 0 ? at - delta : at; // first line that moves
    std::vector<Piece> moving;
    cells_.forEachRun([&](int col, int row1, int row2, std::uint32_t h) {
        if (rows && col >= bandFirst && col <= bandLast && row2 >= from)
            moving.push_back({col, std::max(row1, from), row2, h});
        else if (!rows && col >= from && row2 >= bandFirst && row1 <= bandLast)
            moving.push_back({col, std::max(row1, bandFirst), std::min(row2, bandLast), h});
    });
    if (rows)
        cells_.clear(at, bandFirst, kMaxRows - 1, std::min(bandLast, kMaxCols - 1));
    else
        cells_.clear(bandFirst, at, std::min(bandLast, kMaxRows - 1), kMaxCols - 1);
    for (const Piece& p : moving) {
        if (rows && p.row1 + delta < kMaxRows)
            cells_.setRange(p.row1 + delta, p.col, std::min(p.row2 + delta, kMaxRows - 1), p.col, p.style);
        else if (!rows && p.col + delta < kMaxCols)
            cells_.setRange(p.row1, p.col + delta, p.row2, p.col + delta, p.style);
    }
}

FormatLayers::Saved FormatLayers::save(int row1, int col1, int row2, int col2) const
{
    Saved s{row1, col1, row2, col2, cells_.save(col1, col2), {}, {}, sheet_};
    rows_.forEachIn(row1, row2, [&](int a, int b, std::uint32_t h) { s.rows.emplace_back(a, b, h); });
    cols_.forEachIn(col1, col2, [&](int a, int b, std::uint32_t h) { s.cols.emplace_back(a, b, h); });
    return s;
}

void FormatLayers::restore(const Saved& saved)
{
    cells_.restore(saved.col1, saved.col2, saved.cells);
    for (const auto& [first, last, h] : saved.rows)
        rows_.set(first, last, h);
    for (const auto& [first, last, h] : saved.cols)
        cols_.set(first, last, h);
    sheet_ = saved.sheet;
}

} // namespace sheet
