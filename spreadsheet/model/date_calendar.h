// The calendar of serial numbers on the 1900 date system, which the number
// formats, the typed dates and the date functions share. Serial 1 is
// 1900-01-01 and, as in the spreadsheets whose files we share, 1900 is
// taken for a leap year: serial 60 is the phantom 1900-02-29 and every
// later serial is one more than the real day count.
#pragma once

#include <optional>

namespace sheet {

struct CivilDate
{
    int year = 1900;
    int month = 1;
    int day = 0;
};

inline constexpr double kMaxSerial = 2958465; // 9999-12-31

// Serial of a year, month and day, months and days overflowing into the
// next unit (DATE(2024,14,1) is February 2025); nothing outside 1900-01-00
// to 9999-12-31.
std::optional<double> serialFromDate(int year, int month, int day);
// The date of the whole part of a serial; serial 60 is 1900-02-29 and
// serial 0 is 1900-01-00. Nothing for negative or too large serials.
std::optional<CivilDate> dateFromSerial(double serial);
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// 1 for Sunday ... 7 for Saturday, Excel's count for the serial.
int weekdaySunday1(long serial);

} // namespace sheet
