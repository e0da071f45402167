// Date and time functions on serial numbers: building dates and times,
// taking them apart, moving by months and counting differences. Working
// days and year fractions are in date_counting.cpp.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"
#include "model/date_text.h"

#include <cmath>

namespace sheet::fn {

namespace {

// Months and days beyond this reach past 9999 whatever the year; #NUM!.
constexpr double kMaxComponent = 1e8;

Operand fnDate(ArgList& a, EvalContext&)
{
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const Value v = numberArg(a, i);
        if (v.isError())
            return v;
        parts[i] = std::trunc(v.asNumber());
        if (std::abs(parts[i]) > kMaxComponent)
            return errorResult(Error::Num);
    }
    double year = parts[0];
    if (year < 0 || year >= 10000)
        return errorResult(Error::Num);
    if (year < 1900)
        year += 1900; // DATE(99,1,1) is 1999
    const auto serial = serialFromDate(int(year), int(parts[1]), int(parts[2]));
    return serial ? numberResult(*serial) : errorResult(Error::Num);
}

Operand fnTime(ArgList& a, EvalContext&)
{
    double seconds = 0;
    const double weights[3] = {3600, 60, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        const Value v = numberArg(a, i);
        if (v.isError())
            return v;
        const double part = std::trunc(v.asNumber());
        if (part > 32767)
            return errorResult(Error::Num);
        seconds += part * weights[i];
    }
    if (seconds < 0)
        return errorResult(Error::Num);
    return numberResult(std::fmod(seconds, 86400) / 86400);
}

Operand fnToday(ArgList&, EvalContext& ctx) { return numberResult(std::floor(ctx.now())); }
Operand fnNow(ArgList&, EvalContext& ctx) { return numberResult(ctx.now()); }

template <typename F>
Operand onDate(ArgList& a, F f)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const auto d = dateFromSerial(s.asNumber());
    return d ? f(*d, s.asNumber()) : errorResult(Error::Num);
}

Operand fnYear(ArgList& a, EvalContext&)
{
    return onDate(a, [](const CivilDate& d, double) { return numberResult(d.year); });
}
Operand fnMonth(ArgList& a, EvalContext&)
{
    return onDate(a, [](const CivilDate& d, double) { return numberResult(d.month); });
}
Operand fnDay(ArgList& a, EvalContext&)
{
    return onDate(a, [](const CivilDate& d, double) { return numberResult(d.day); });
}

// Seconds into the day, rounded to the nearest second as the time parts
// are shown.
long long secondOfDay(double serial)
{
    const double s = std::round((serial - std::floor(serial)) * 86400);
    return (long long)s % 86400;
}

Operand fnHour(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const long long hours = secondOfDay(s.asNumber()) / 3600; // whole hours
    return numberResult(double(hours));
}
Operand fnMinute(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    return s.isError() ? Operand(s) : numberResult(double(secondOfDay(s.asNumber()) / 60 % 60));
}
Operand fnSecond(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    return s.isError() ? Operand(s) : numberResult(double(secondOfDay(s.asNumber()) % 60));
}

// The first day of the week for WEEKDAY and WEEKNUM return types, as a
// weekday 1 (Sunday) to 7 (Saturday); 0 for an unknown type.
int weekStartFor(int type)
{
    if (type == 1 || type == 17)
        return 1;
    if (type == 2 || type == 11)
        return 2;
    if (type >= 12 && type <= 16)
        return type - 9;
    return 0;
}

Operand fnWeekday(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const Value t = numberArgOr(a, 1, 1);
    if (t.isError())
        return t;
    const int type = int(std::trunc(t.asNumber()));
    const int wd = weekdaySunday1(long(std::floor(s.asNumber())));
    if (type == 3)
        return numberResult((wd + 5) % 7); // Monday 0
    const int start = weekStartFor(type);
    if (start == 0)
        return errorResult(Error::Num);
    return numberResult((wd - start + 7) % 7 + 1);
}

int isoWeek(long serial)
{
    // The week belongs to the year of its Thursday.
    const int wd = weekdaySunday1(serial);
    const long thursday = serial - ((wd + 5) % 7) + 3;
    const auto d = dateFromSerial(double(std::max(0L, thursday)));
    const auto jan1 = serialFromDate(d->year, 1, 1);
    return int((thursday - long(*jan1)) / 7) + 1;
}

Operand fnWeekNum(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const Value t = numberArgOr(a, 1, 1);
    if (t.isError())
        return t;
    const int type = int(std::trunc(t.asNumber()));
    const long serial = long(std::floor(s.asNumber()));
    if (type == 21)
        return numberResult(isoWeek(serial));
    const int start = weekStartFor(type);
    if (start == 0)
        return errorResult(Error::Num);
    const auto d = dateFromSerial(double(serial));
    const long jan1 = long(serialFromDate(d->year, 1, 1).value_or(1));
    const int offset = (weekdaySunday1(jan1) - start + 7) % 7;
    const long week = (serial - jan1 + offset) / 7 + 1; // whole weeks begun
    return numberResult(double(week));
}

Operand fnIsoWeekNum(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    return s.isError() ? Operand(s) : numberResult(isoWeek(long(std::floor(s.asNumber()))));
}

// DATEVALUE and TIMEVALUE read text only.
Operand parsedText(ArgList& a, bool datePart)
{
    const Value t = a.value(0);
    if (t.isError())
        return t;
    if (!t.isText())
        return errorResult(Error::Value);
    const auto read = readDateTimeText(t.asText());
    if (!read)
        return errorResult(Error::Value);
    const double d = read->serial;
    return numberResult(datePart ? std::floor(d) : d - std::floor(d));
}

Operand fnDateValue(ArgList& a, EvalContext&) { return parsedText(a, true); }
Operand fnTimeValue(ArgList& a, EvalContext&) { return parsedText(a, false); }

// EDATE and EOMONTH: the date months away, on the same day (clamped to the
// month's length) or on the month's last day.
Operand moveMonths(ArgList& a, bool endOfMonth)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const Value m = numberArg(a, 1);
    if (m.isError())
        return m;
    const double months = std::trunc(m.asNumber());
    if (std::abs(months) > 120000)
        return errorResult(Error::Num);
    const auto d = dateFromSerial(s.asNumber());
    const long total = long(d->year) * 12 + (d->month - 1) + long(months);
    const int year = int(total / 12), month = int(total % 12) + 1;
    if (year < 1900 || year > 9999)
        return errorResult(Error::Num);
    const int last = daysInMonth(year, month);
    const auto serial = serialFromDate(year, month, endOfMonth ? last : std::min(std::max(d->day, 1), last));
    return serial ? numberResult(*serial) : errorResult(Error::Num);
}

Operand fnEdate(ArgList& a, EvalContext&) { return moveMonths(a, false); }
Operand fnEomonth(ArgList& a, EvalContext&) { return moveMonths(a, true); }

Operand fnDays(ArgList& a, EvalContext&)
{
    const Value end = serialArg(a, 0);
    if (end.isError())
        return end;
    const Value start = serialArg(a, 1);
    if (start.isError())
        return start;
    return numberResult(std::floor(end.asNumber()) - std::floor(start.asNumber()));
}

bool isLastOfMonth(const CivilDate& d) { return d.day == daysInMonth(d.year, d.month); }

Operand fnDays360(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const Value e = serialArg(a, 1);
    if (e.isError())
        return e;
    const Value european = boolArgOr(a, 2, false);
    if (european.isError())
        return european;
    CivilDate d1 = *dateFromSerial(s.asNumber()), d2 = *dateFromSerial(e.asNumber());
    if (european.asBoolean()) {
        d1.day = std::min(d1.day, 30);
        d2.day = std::min(d2.day, 30);
    } else {
        if (isLastOfMonth(d1))
            d1.day = 30;
        if (d2.day == 31) {
            if (d1.day < 30) {
                d2.day = 1;
                ++d2.month;
            } else {
                d2.day = 30;
            }
        }
    }
    return numberResult((d2.year - d1.year) * 360.0 + (d2.month - d1.month) * 30.0 + (d2.day - d1.day));
}

Operand fnDateDif(ArgList& a, EvalContext&)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const Value e = serialArg(a, 1);
    if (e.isError())
        return e;
    const Value unitV = textArg(a, 2);
    if (unitV.isError())
        return unitV;
    const double start = std::floor(s.asNumber()), end = std::floor(e.asNumber());
    if (start > end)
        return errorResult(Error::Num);
    const CivilDate d1 = *dateFromSerial(start), d2 = *dateFromSerial(end);
    const QString unit = unitV.asText().toUpper();
    const int monthsApart = (d2.year - d1.year) * 12 + (d2.month - d1.month) - (d2.day < d1.day ? 1 : 0);
    if (unit == u"D")
        return numberResult(end - start);
    if (unit == u"M")
        return numberResult(monthsApart);
    if (unit == u"Y")
        return numberResult(int(monthsApart / 12)); // whole years
    if (unit == u"YM")
        return numberResult(monthsApart % 12);
    if (unit == u"MD") {
        if (d2.day >= d1.day)
            return numberResult(d2.day - d1.day);
        const int prevMonth = d2.month == 1 ? 12 : d2.month - 1;
        const int prevYear = d2.month == 1 ? d2.year - 1 : d2.year;
        return numberResult(std::max(0, daysInMonth(prevYear, prevMonth) - d1.day) + d2.day);
    }
    if (unit == u"YD") {
        // The start moved into the last year before the end.
        int year = d2.year;
        auto moved = [&](int y) { return *serialFromDate(y, d1.month, std::min(d1.day, daysInMonth(y, d1.month))); };
        if (moved(year) > end)
            --year;
        return numberResult(end - moved(year));
    }
    return errorResult(Error::Num);
}

const FunctionDescriptor kTable[] = {
    {"DATE", 3, 3, fnDate},
    {"TIME", 3, 3, fnTime},
    {"TODAY", 0, 0, fnToday, Volatile},
    {"NOW", 0, 0, fnNow, Volatile},
    {"YEAR", 1, 1, fnYear},
    {"MONTH", 1, 1, fnMonth},
    {"DAY", 1, 1, fnDay},
    {"HOUR", 1, 1, fnHour},
    {"MINUTE", 1, 1, fnMinute},
    {"SECOND", 1, 1, fnSecond},
    {"WEEKDAY", 1, 2, fnWeekday},
    {"WEEKNUM", 1, 2, fnWeekNum},
    {"ISOWEEKNUM", 1, 1, fnIsoWeekNum},
    {"DATEVALUE", 1, 1, fnDateValue},
    {"TIMEVALUE", 1, 1, fnTimeValue},
    {"EDATE", 2, 2, fnEdate},
    {"EOMONTH", 2, 2, fnEomonth},
    {"DAYS", 2, 2, fnDays},
    {"DAYS360", 2, 3, fnDays360},
    {"DATEDIF", 3, 3, fnDateDif},
};

} // namespace

std::span<const FunctionDescriptor> dateTimeFunctions() { return kTable; }

} // namespace sheet::fn
