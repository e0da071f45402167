// Date serial numbers on the 1900 system, from and to years, months and
// days.
#include "model/date_calendar.h"

#include <cmath>

namespace sheet {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// well-known civil-calendar arithmetic).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

CivilDate civilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), int(m), int(d)};
}

const long long kEpoch = daysFromCivil(1899, 12, 31);

} // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && (isLeapYear(year) || year == 1900))
        return 29;
    return kDays[month - 1];
}

std::optional<double> serialFromDate(int year, int month, int day)
{
    // Months first, so that the day offset runs from the first of the
    // resulting month and can land on 1900-02-29.
    long long y = year;
    long long m0 = (long long)month - 1;
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    if (y < 1900 || y > 9999)
        return std::nullopt;
    long long first = daysFromCivil(y, unsigned(m0 + 1), 1) - kEpoch;
    if (first >= 60)
        ++first;
    const double serial = double(first) + double(day) - 1;
    if (serial < 0 || serial > kMaxSerial)
        return std::nullopt;
    return serial;
}

std::optional<CivilDate> dateFromSerial(double serial)
{
    if (!(serial >= 0 && serial < kMaxSerial + 1))
        return std::nullopt;
    long long s = (long long)std::floor(serial);
    if (s == 0)
        return CivilDate{1900, 1, 0};
    if (s == 60)
        return CivilDate{1900, 2, 29};
    if (s > 60)
        --s;
    return civilFromDays(kEpoch + s);
}

int weekdaySunday1(long serial) { return int(((serial - 1) % 7 + 7) % 7) + 1; }

} // namespace sheet
