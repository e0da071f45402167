// Puts a query's result into a sheet: a heading row of column names, then
// the values typed (numbers, texts, booleans, dates and times with a date
// format), NULL as an empty cell and binary data as a short placeholder.
// What stood in the cells the result covers is cleared first, so no cell of
// an earlier result shows through a NULL. One undo step, one recalculation.
#pragma once

#include "database/query_result.h"
#include "model/address.h"

namespace sheet {
class Workbook;
}

namespace sheet::database {

struct PlaceOptions
{
    bool heading = true;
    bool dateFormats = true;
};

// The cell text that stands for a binary value of so many bytes.
QString binaryPlaceholder(double bytes);
// The number format a date, time or timestamp column gets.
QString dateFormatCode(ColumnKind kind);

// Rows the sheet can take from row on, heading included; the same for
// columns. For fetchResult's limits.
int rowsThatFit(int row, bool heading);
int columnsThatFit(int col);

// Places result with its top-left cell at (row, col) of sheet (0-based)
// and returns the range it covers; an empty result with no columns covers
// nothing. Throws EngineError when the place is off the sheet.
RangeAddress placeResult(Workbook& book, int sheet, int row, int col, const QueryResult& result,
                         const PlaceOptions& options);

} // namespace sheet::database
