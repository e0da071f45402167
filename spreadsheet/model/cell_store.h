// The cells of one sheet, stored sparsely by column. Each column is a sorted
// run of blocks; a block covers consecutive rows that all hold the same kind
// of cell, so that a column of a million numbers is one array of doubles.
// Texts live in the workbook's string pool and formulas in the engine's
// formula table; a slot only carries their ids. Formats are kept apart, in
// the sheet's format layers (format_layers.h), since formatting comes in
// ranges.
#pragma once

#include "model/address.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sheet {

enum class CellKind : std::uint8_t
{
    Empty,
    Number,
    Text,
    Boolean,
    Error,
    Formula
};

// One cell as stored. number is used by Number; id holds the string-pool id
// (Text), 0/1 (Boolean), the Error code (Error) or the formula id (Formula).
struct CellSlot
{
    CellKind kind = CellKind::Empty;
    double number = 0;
    std::uint32_t id = 0;

    static CellSlot numberSlot(double d) { return {CellKind::Number, d, 0}; }
    static CellSlot withId(CellKind k, std::uint32_t id) { return {k, 0, id}; }
    bool isEmpty() const { return kind == CellKind::Empty; }
    friend bool operator==(const CellSlot&, const CellSlot&) = default;
};

class CellStore
{
public:
    CellSlot get(int row, int col) const;
    // An Empty slot erases the cell.
    void set(int row, int col, const CellSlot& slot);
    // Erases the cells of a rectangle, one pass per column.
    void clear(int row1, int col1, int row2, int col2);

    // Visits the filled cells of a rectangle column by column, top to bottom
    // within a column; stops when visit returns false. Costs what the
    // rectangle holds, not its area.
    using Visitor = std::function<bool(int row, int col, const CellSlot&)>;
    void forEach(int row1, int col1, int row2, int col2, const Visitor& visit) const;
    // The same, row by row (left to right within a row).
    void forEachByRow(int row1, int col1, int row2, int col2, const Visitor& visit) const;

    // Structural edits: cells move, cells pushed past the last row or column
    // are dropped (callers check first), deleted cells are gone. Row edits
    // may be narrowed to the cells of some columns and column edits to
    // those of some rows, as when cells shift down or right.
    void insertRows(int at, int count, int colFirst = 0, int colLast = kMaxCols - 1);
    void deleteRows(int at, int count, int colFirst = 0, int colLast = kMaxCols - 1);
    void insertColumns(int at, int count, int rowFirst = 0, int rowLast = kMaxRows - 1);
    void deleteColumns(int at, int count, int rowFirst = 0, int rowLast = kMaxRows - 1);

    // Highest filled row / column, or -1 when the store is empty.
    int lastRow() const;
    int lastColumn() const;
    std::size_t cellCount() const;
    // Heap bytes held by the store (blocks and their arrays).
    std::size_t memoryBytes() const;

private:
    struct Block
    {
        int start = 0;
        CellKind kind = CellKind::Number;
        std::vector<double> numbers;    // Number blocks
        std::vector<std::uint32_t> ids; // every other kind
        int size() const { return int(kind == CellKind::Number ? numbers.size() : ids.size()); }
        int end() const { return start + size(); } // one past the last row
    };
    struct Column
    {
        std::vector<Block> blocks;
    };

    static CellSlot slotAt(const Block& b, int row);
    static void eraseRows(Column& column, int from, int to);
    static void shiftRows(Column& column, int from, int delta);
    static void mergeAround(Column& column, std::size_t index);
    void moveBand(int rowFirst, int rowLast, int fromCol, int delta);
    void forEachInColumn(const Column& column, int col, int row1, int row2, const Visitor& visit, bool& go) const;

    std::vector<Column> columns_;
};

} // namespace sheet
