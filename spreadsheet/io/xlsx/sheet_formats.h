// Where a sheet's formatting goes in a worksheet part. A reader gives an
// unlisted cell its row's format, else its column's, else the default, so
// formatting is laid out the same way: a column formatted down to the last
// row becomes a column format, a row formatted out to the last column a row
// format, and every cell whose format differs from what it would inherit is
// listed with its own, empty cells included (within a budget; a hostile or
// odd pattern of formats cannot make the file explode).
#pragma once

#include "io/xlsx/xlsx_styles.h"
#include "model/sheet.h"

#include <map>
#include <tuple>
#include <vector>

namespace sheet::xlsx {

class SheetFormats {
public:
    SheetFormats(const Sheet& sheet, StyleWriter& styles);

    const std::map<int, int>& columnXf() const { return columnXf_; }
    const std::map<int, int>& rowXf() const { return rowXf_; }
    // Empty cells to list: row, column, xf; in row order.
    const std::vector<std::tuple<int, int, int>>& emptyCells() const { return empty_; }
    // The xf to write on a cell with content, or -1 when it needs none.
    int cellXf(int row, int col, std::uint32_t style);

private:
    std::uint32_t inherited(int row, int col) const;
    void addEmpty(int row, int col, std::uint32_t style);

    const Sheet& sheet_;
    StyleWriter& styles_;
    std::map<int, std::uint32_t> columnStyle_, rowStyle_;
    std::map<int, int> columnXf_, rowXf_;
    std::vector<std::tuple<int, int, int>> empty_;
};

} // namespace sheet::xlsx
