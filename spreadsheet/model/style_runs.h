// The style indices of one sheet's cells, kept per column as runs of rows
// that share an index. Formatting is applied to ranges, so a column of a
// million formatted cells is one run of eight bytes; a cell costs nothing
// until its index differs from its neighbour's. A column whose runs are so
// short that they would cost more than an index per row (banded rows) is
// kept as a dense array of indices over its formatted rows instead, one
// byte a row while its indices are below 256, two bytes up to 65535.
// Rows and columns move with structural edits the way cell content does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sheet {

class StyleRuns
{
public:
    std::uint32_t get(int row, int col) const;
    void set(int row, int col, std::uint32_t style) { setRange(row, col, row, col, style); }
    void setRange(int row1, int col1, int row2, int col2, std::uint32_t style);
    void clear(int row1, int col1, int row2, int col2) { setRange(row1, col1, row2, col2, 0); }
    // For readers, which get each column's runs top to bottom: appends in
    // constant time when the rows follow the column's last run (and falls
    // back to setRange when they do not). finishLoading() then picks each
    // column's form.
    void appendRange(int col, int row1, int row2, std::uint32_t style);
    void finishLoading();

    // Gives every cell of the rectangle the index map returns for its
    // current one. map is called once per run, not once per cell.
    using Mapping = std::function<std::uint32_t(std::uint32_t)>;
    void transform(int row1, int col1, int row2, int col2, const Mapping& map);

    // Visits the runs with a non-zero index: column, first row, last row.
    using RunVisitor = std::function<void(int col, int row1, int row2, std::uint32_t style)>;
    void forEachRun(const RunVisitor& visit) const;

    void insertRows(int at, int count);
    void deleteRows(int at, int count);
    void insertColumns(int at, int count);
    void deleteColumns(int at, int count);

    std::size_t memoryBytes() const;
    bool empty() const;

    // A run starts at start and lasts until the next run of its column; the
    // last run of a column with a non-zero index is followed by one with 0.
    struct Run
    {
        int start;
        std::uint32_t style;
    };
    using Runs = std::vector<Run>;
    struct Column
    {
        Runs runs;
        int base = 0;                       // dense form: the row of its first index
        std::vector<std::uint8_t> dense8;   // dense form, indices below 256
        std::vector<std::uint16_t> dense16; // dense form, larger indices
        bool isDense() const { return !dense8.empty() || !dense16.empty(); }
        std::size_t denseSize() const { return dense8.empty() ? dense16.size() : dense8.size(); }
        std::uint32_t denseAt(std::size_t i) const { return dense8.empty() ? dense16[i] : dense8[i]; }
        bool empty() const { return runs.empty() && !isDense(); }
    };

    // The runs of columns col1 to col2, for undo: restore puts exactly
    // these back (columns missing from saved become unformatted).
    struct SavedColumn
    {
        int col;
        Column runs;
    };
    using Saved = std::vector<SavedColumn>;
    Saved save(int col1, int col2) const;
    void restore(int col1, int col2, const Saved& saved);

private:
    static std::uint32_t at(const Runs& c, int row);
    // Makes a run start at row (splitting the one that covers it) and returns
    // its position.
    static std::size_t split(Runs& c, int row);
    static void tidy(Runs& c);
    // The run form of a column, for changing it; compact() chooses the
    // cheaper form again afterwards.
    static Runs& expand(Column& c);
    static void compact(Column& c);
    // Changes rows of a dense column in place; false when the column is not
    // dense over all of them.
    static bool changeDense(Column& c, int row1, int row2, const Mapping& map);

    std::vector<Column> columns_;
};

} // namespace sheet
