// Where a sheet's formatting goes in a worksheet part. A reader gives an
// unlisted cell its row's format, else its column's, else the default, as
// our format layers do, so the layers map straight onto the file: row
// formats onto the rows, column formats onto the columns (the sheet's
// format onto every column without one of its own), and every cell whose
// own format differs from what it would inherit is listed with it, empty
// cells included (within a budget, so that an odd pattern of formats cannot
// make the file explode).
#pragma once

#include "io/xlsx/xlsx_styles.h"
#include "model/sheet.h"

#include <map>
#include <tuple>
#include <vector>

namespace sheet::xlsx {

class SheetFormats
{
public:
    SheetFormats(const Sheet& sheet, StyleWriter& styles);

    // Runs of columns with a format: first, last, xf.
    const std::vector<std::tuple<int, int, int>>& columnXf() const { return columnXf_; }
    const std::map<int, int>& rowXf() const { return rowXf_; }
    // Empty cells to list: row, column, xf; in row order.
    const std::vector<std::tuple<int, int, int>>& emptyCells() const { return empty_; }
    // The xf to write on a cell with content, or -1 when it needs none.
    int cellXf(int row, int col);

private:
    const Sheet& sheet_;
    StyleWriter& styles_;
    std::vector<std::tuple<int, int, int>> columnXf_;
    std::map<int, int> rowXf_;
    std::vector<std::tuple<int, int, int>> empty_;
};

} // namespace sheet::xlsx
