// Cell and range addresses inside a workbook, and the names of columns.
// Everything is 0-based here; the A1 texts users see are 1-based.
#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace sheet {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;

struct CellAddress
{
    int sheet = 0;
    int row = 0;
    int col = 0;
    friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

// A rectangle of cells on one sheet, corners inclusive and normalised so that
// row1 <= row2 and col1 <= col2.
struct RangeAddress
{
    int sheet = 0;
    int row1 = 0;
    int col1 = 0;
    int row2 = 0;
    int col2 = 0;

    static RangeAddress of(const CellAddress& a) { return {a.sheet, a.row, a.col, a.row, a.col}; }
    static RangeAddress normalised(int sheet, int r1, int c1, int r2, int c2)
    {
        return {sheet, std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    }
    int rows() const { return row2 - row1 + 1; }
    int cols() const { return col2 - col1 + 1; }
    bool isSingleCell() const { return row1 == row2 && col1 == col2; }
    bool contains(const CellAddress& a) const
    {
        return a.sheet == sheet && a.row >= row1 && a.row <= row2 && a.col >= col1 && a.col <= col2;
    }
    friend bool operator==(const RangeAddress&, const RangeAddress&) = default;
};

// "A" for 0, "Z" for 25, "AA" for 26 ... "XFD" for 16383.
QString columnName(int col);
// The inverse of columnName, case-insensitive; nothing for text that is not a
// column within the sheet.
std::optional<int> parseColumnName(QStringView text);

// "B3" for row 2, column 1; with the flags, "$B$3", "B$3" or "$B3".
QString cellName(int row, int col, bool absRow = false, bool absCol = false);
// The inverse of cellName for a plain or $-marked A1 text such as "b3" or
// "$B$3"; nothing for text that is not a cell within the sheet.
std::optional<CellAddress> parseCellName(QStringView text, int sheet = 0);
// "B3" for a single cell, "B3:D7" otherwise; whole columns and rows stay
// corner to corner ("A1:A1048576").
QString rangeName(const RangeAddress& range);

} // namespace sheet
