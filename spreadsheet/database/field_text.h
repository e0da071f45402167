// A value as a driver gives it in characters, turned into what a cell holds:
// numbers in the C locale's notation, ISO dates and times as serials of the
// sheet's calendar, booleans as 1/0 or true/false. Text that does not read
// as the column's kind stays text, so no value is lost to a loose type.
#pragma once

#include "database/odbc.h"

#include <QByteArray>
#include <optional>

namespace sheet::database {

// The longest text a cell takes, as other spreadsheets cap it; the rest of
// a longer value is left out.
inline constexpr qsizetype kMaxCellText = 32767;

void parseField(ColumnKind kind, const QByteArray& chars, Field& out);

// "2024-02-29", "13:45:10.5", "2024-02-29 13:45:10" (or with a T), a zone
// after the time ignored; nothing for anything else or a day the calendar
// does not hold.
std::optional<double> dateTimeSerial(ColumnKind kind, QByteArrayView text);

} // namespace sheet::database
