// Where a sheet's formatting lives: a cell's own format, else its row's,
// else its column's, else the sheet's. Formatting whole rows, whole columns
// or the whole sheet changes one layer, which costs a run per band of rows
// however many columns the sheet has; cells keep formats of their own only
// where they were formatted apart, or where a layer above theirs has to be
// overridden to keep what they show (formatting column B over a formatted
// row 5 gives B5 its own format, since the row's would win).
//
// Formats are style indices into the workbook's StyleTable. A layer
// either holds an index or holds nothing (std::nullopt); the sheet always
// holds one, 0 (the default style) unless the whole sheet was formatted.
#pragma once

#include "model/address.h"
#include "model/axis_runs.h"
#include "model/style_runs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace sheet {

class FormatLayers
{
public:
    // The format a cell shows.
    std::uint32_t effective(int row, int col) const;
    std::optional<std::uint32_t> own(int row, int col) const;
    std::optional<std::uint32_t> rowFormat(int row) const;
    std::optional<std::uint32_t> columnFormat(int col) const;
    std::uint32_t sheetFormat() const { return sheet_; }

    // Gives every cell of the rectangle what map makes of the format it
    // shows, the way a user formats a selection: whole rows go to the row
    // layer, whole columns to the column layer, the whole sheet to every
    // layer; cells formatted apart inside them keep what they set apart.
    // map is called once per distinct format met, or near enough.
    using Mapping = std::function<std::uint32_t(std::uint32_t)>;
    void apply(int row1, int col1, int row2, int col2, const Mapping& map);

    // Set a layer as it stands, for readers.
    void setOwn(int row, int col, std::uint32_t style) { setOwn(row, col, row, col, style); }
    void setOwn(int row1, int col1, int row2, int col2, std::uint32_t style);
    void clearOwn(int row1, int col1, int row2, int col2);
    void setRowFormat(int first, int last, std::optional<std::uint32_t> style);
    void setColumnFormat(int first, int last, std::optional<std::uint32_t> style);
    void setSheetFormat(std::uint32_t style) { sheet_ = style; }
    // For readers that give each column's own formats top to bottom.
    void appendOwn(int col, int row1, int row2, std::uint32_t style);
    void finishLoading() { cells_.finishLoading(); }

    // Runs of each layer with a format: own formats by column, then row;
    // rows and columns in order.
    using CellRunVisitor = std::function<void(int col, int row1, int row2, std::uint32_t style)>;
    void forEachOwnRun(const CellRunVisitor& visit) const;
    using AxisRunVisitor = std::function<void(int first, int last, std::uint32_t style)>;
    void forEachRowRun(const AxisRunVisitor& visit) const;
    void forEachColumnRun(const AxisRunVisitor& visit) const;
    bool hasOwn() const { return !cells_.empty(); }
    bool hasLayers() const { return sheet_ != 0 || !rows_.empty() || !cols_.empty(); }

    void insertRows(int at, int count);
    void deleteRows(int at, int count);
    void insertColumns(int at, int count);
    void deleteColumns(int at, int count);
    // Cells shifted down (rows) or right, within columns (rows) bandFirst to
    // bandLast: delta lines inserted at at, or -delta deleted there.
    void shiftBand(bool rows, int at, int delta, int bandFirst, int bandLast);

    std::size_t memoryBytes() const { return cells_.memoryBytes() + rows_.memoryBytes() + cols_.memoryBytes(); }

    // What a change of the rectangle can touch, for undo: restore puts it
    // back as it was when saved.
    struct Saved
    {
        int row1 = 0, col1 = 0, row2 = -1, col2 = -1;
        StyleRuns::Saved cells;
        std::vector<std::tuple<int, int, std::uint32_t>> rows, cols;
        std::uint32_t sheet = 0;
    };
    Saved save(int row1, int col1, int row2, int col2) const;
    void restore(const Saved& saved);

private:
    // Layers hold an index plus one, so that 0 can stand for nothing; an
    // own format equal to the default style is then still an own format.
    static std::uint32_t held(std::uint32_t style) { return style + 1; }
    // The cells of the rectangle showed shown through the layers and will
    // show after once the layers are changed; each gets map(shown) all the
    // same.
    void applyToCells(int row1, int col1, int row2, int col2, std::uint32_t shown, std::uint32_t after,
                      const Mapping& map);

    StyleRuns cells_;
    AxisRuns<std::uint32_t> rows_{kMaxRows, 0};
    AxisRuns<std::uint32_t> cols_{kMaxCols, 0};
    std::uint32_t sheet_ = 0;
};

} // namespace sheet
