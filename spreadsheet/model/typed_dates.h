// The number format that a date or a time takes when a user types it into a
// cell without a format, or when delimited text brings it in. The serial
// number alone would show as 46380; the format is chosen from the form the
// text was written in, so that the cell shows, and a text file saves, what
// was written: ISO dates stay ISO, a month name stays a name, other dates
// take the month-first order they are read in, and times keep their seconds
// and their AM/PM.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace sheet {

class Workbook;

// The format code for text that reads as a date or a time ("2026-12-24",
// "12/24/2026 9:05 PM", "13:45:10").
QString dateFormatFor(QStringView typed);

// The style index of the default style with that format, added to the
// workbook's formats and styles when new.
std::uint32_t dateStyleFor(Workbook& book, QStringView typed);

} // namespace sheet
