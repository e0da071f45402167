// The one reader of dates and times written as text, for typing into a
// cell, for delimited text and for formulas that turn "2024-03-01" or
// "1:45 PM" into serial numbers. Besides the serial it tells the format
// code that shows the number in the form it was written, so that a cell
// shows, and a text file saves, what was written.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace sheet {

struct DateTimeText
{
    double serial = 0;
    // "yyyy-mm-dd", "yyyy/mm/dd", "m/d/yyyy", "d-mmm-yy", "mmmm d, yyyy",
    // "h:mm:ss AM/PM", a date and a time: fields padded with zeros where
    // they were written so.
    QString format;
};

// Accepted: ISO year-month-day (with - or /), the en-US month/day/year
// (two- or four-digit years), day-month name-year ("1 Mar 2024",
// "1-Mar-24"), month name-day-year ("March 1, 2024"), month name-year, and
// times h:mm, h:mm:ss(.fff) or h AM/PM, alone or after a date.
std::optional<DateTimeText> readDateTimeText(QStringView text);

} // namespace sheet
