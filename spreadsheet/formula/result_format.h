// The kind of number a formula gives, for the cell that holds it: a date
// from DATE or date arithmetic, a time, a percentage, or the format of the
// cell a reference passes on, as other spreadsheets infer it so that such
// a result shows as a date rather than a serial number. Decided from the
// formula and the formats of the cells it names, not from values.
#pragma once

#include "formula/formula.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace sheet {

enum class ResultKind : std::uint8_t
{
    Number, // nothing to show but the number
    Date,
    Time,
    DateTime,
    Duration, // a sum or difference of times
    Percent,
};

struct ResultFormat
{
    ResultKind kind = ResultKind::Number;
    QString code; // the format passed on by a reference; empty: the kind's own
};

// The kind of a cell's format, and its code when it is one to pass on.
using CellFormatLookup = std::function<ResultFormat(const CellAddress&)>;

ResultFormat inferResultFormat(const Formula& f, int originRow, int originCol, const CellFormatLookup& cellFormat);

} // namespace sheet
