// Fetching a result row by row, telling progress every few hundred rows.
#include "database/query_result.h"

namespace sheet::database {

std::optional<QueryResult> fetchResult(Statement& statement, int maxRows, int maxColumns, const FetchProgress& progress)
{
    QueryResult result;
    const int total = statement.columnCount();
    const int kept = std::min(total, std::max(maxColumns, 0));
    result.cutColumns = kept < total;
    for (int c = 0; c < kept; ++c)
        result.columns.push_back(statement.column(c));
    Field field;
    constexpr int kProgressEvery = 256;
    if (progress && !progress(0))
        return std::nullopt;
    while (statement.fetch()) {
        if (result.rows >= maxRows) {
            result.cutRows = true;
            break;
        }
        for (int c = 0; c < kept; ++c) {
            statement.read(c, field);
            ResultCell cell{field.kind, -1, field.number};
            if (field.kind == Field::Kind::Text) {
                cell.text = std::int32_t(result.texts.size());
                result.texts.push_back(std::move(field.text));
            }
            result.cells.push_back(cell);
        }
        ++result.rows;
        if (progress && result.rows % kProgressEvery == 0 && !progress(result.rows))
            return std::nullopt;
    }
    return result;
}

} // namespace sheet::database
