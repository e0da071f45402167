// A query's result held in memory between the driver and the sheet, so that
// a cancelled fetch leaves the sheet untouched and the whole result goes in
// as one edit. Cells are kept compact (a kind, a number, an index into the
// texts), as a result may run to a million rows.
#pragma once

#include "database/odbc.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sheet::database {

struct ResultCell
{
    Field::Kind kind = Field::Kind::Null;
    std::int32_t text = -1; // index into QueryResult::texts
    double number = 0;      // a number, a serial, 1/0, or a binary's length
};

struct QueryResult
{
    std::vector<Column> columns; // the columns kept
    int rows = 0;
    // The statement returned more than fits: rows or columns past the
    // sheet's edge were left out.
    bool cutRows = false;
    bool cutColumns = false;
    std::vector<ResultCell> cells; // row by row
    std::vector<QString> texts;

    const ResultCell& at(int row, int col) const { return cells[std::size_t(row) * columns.size() + std::size_t(col)]; }
};

// Told the number of rows fetched so far, now and then; false cancels.
using FetchProgress = std::function<bool(std::int64_t rows)>;

// Reads at most maxRows rows of at most maxColumns columns. Nothing when
// progress cancelled. Throws DatabaseError.
std::optional<QueryResult> fetchResult(Statement& statement, int maxRows, int maxColumns,
                                       const FetchProgress& progress);

} // namespace sheet::database
