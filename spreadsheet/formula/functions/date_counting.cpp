// Working days (NETWORKDAYS, WORKDAY and their .INTL forms with other
// weekends) and YEARFRAC's day-count bases.
#include "formula/functions/categories.h"
#include "formula/functions/day_counts.h"
#include "formula/functions/helpers.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sheet::fn {

namespace {

// Which weekdays are weekend: bit (weekdaySunday1 - 1) set for each.
using WeekendMask = unsigned;
constexpr WeekendMask kSaturdaySunday = (1u << 6) | (1u << 0);

// The weekend argument of the .INTL forms: 1 to 7 for two-day weekends
// starting Saturday, Sunday, ... ; 11 to 17 for one day; or seven 0/1
// characters from Monday on.
std::optional<WeekendMask> weekendArg(ArgList& a, std::size_t i)
{
    if (!hasArg(a, i))
        return kSaturdaySunday;
    const Value v = a.value(i);
    if (v.isText()) {
        const QString& s = v.asText();
        if (s.size() != 7 || s == u"1111111")
            return std::nullopt;
        WeekendMask m = 0;
        for (int k = 0; k < 7; ++k) {
            if (s[k] != u'0' && s[k] != u'1')
                return std::nullopt;
            if (s[k] == u'1')
                m |= 1u << ((k + 1) % 7); // Monday is weekday 2
        }
        return m;
    }
    const Value n = toNumber(v);
    if (n.isError())
        return std::nullopt;
    const int code = int(std::trunc(n.asNumber()));
    if (code >= 1 && code <= 7) {
        // 1: Saturday and Sunday, 2: Sunday and Monday, ... 7: Friday and Saturday.
        const int first = (code + 5) % 7; // Saturday's bit is 6
        return (1u << first) | (1u << ((first + 1) % 7));
    }
    if (code >= 11 && code <= 17)
        return 1u << (code - 11); // 11 Sunday only ... 17 Saturday only
    return std::nullopt;
}

bool isWorkday(long serial, WeekendMask weekend) { return !(weekend & (1u << (weekdaySunday1(serial) - 1))); }

// Sorted whole-day holidays; #VALUE! for texts that are not dates.
std::optional<Error> holidaysArg(ArgList& a, EvalContext& ctx, std::size_t i, std::vector<long>& out)
{
    if (!hasArg(a, i))
        return std::nullopt;
    std::vector<double> xs;
    if (auto e = collectNumbers(a.operand(i), ctx, xs))
        return e;
    for (double x : xs) {
        if (x < 0 || x > kMaxSerial)
            return Error::Num;
        out.push_back(long(std::floor(x)));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return std::nullopt;
}

Operand networkDays(ArgList& a, EvalContext& ctx, bool intl)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const Value e = serialArg(a, 1);
    if (e.isError())
        return e;
    const auto weekend = intl ? weekendArg(a, 2) : std::optional(kSaturdaySunday);
    if (!weekend)
        return errorResult(Error::Value);
    std::vector<long> holidays;
    if (auto err = holidaysArg(a, ctx, intl ? 3 : 2, holidays))
        return errorResult(*err);
    long start = long(std::floor(s.asNumber())), end = long(std::floor(e.asNumber()));
    const double sign = start > end ? -1 : 1;
    if (start > end)
        std::swap(start, end);
    // Whole weeks at once, then the days left over.
    const long days = end - start + 1;
    const int perWeek = 7 - std::popcount(*weekend);
    const long weeks = days / 7;
    double count = double(weeks * perWeek);
    for (long d = start + weeks * 7; d <= end; ++d)
        count += isWorkday(d, *weekend) ? 1 : 0;
    for (long h : holidays)
        if (h >= start && h <= end && isWorkday(h, *weekend))
            --count;
    return numberResult(sign * count);
}

Operand fnNetworkDays(ArgList& a, EvalContext& ctx) { return networkDays(a, ctx, false); }
Operand fnNetworkDaysIntl(ArgList& a, EvalContext& ctx) { return networkDays(a, ctx, true); }

Operand workday(ArgList& a, EvalContext& ctx, bool intl)
{
    const Value s = serialArg(a, 0);
    if (s.isError())
        return s;
    const Value n = numberArg(a, 1);
    if (n.isError())
        return n;
    const auto weekend = intl ? weekendArg(a, 2) : std::optional(kSaturdaySunday);
    if (!weekend)
        return errorResult(Error::Value);
    std::vector<long> holidays;
    if (auto err = holidaysArg(a, ctx, intl ? 3 : 2, holidays))
        return errorResult(*err);
    double left = std::trunc(n.asNumber());
    if (std::abs(left) > kMaxSerial)
        return errorResult(Error::Num);
    const long step = left < 0 ? -1 : 1;
    long d = long(std::floor(s.asNumber()));
    for (left = std::abs(left); left > 0;) {
        d += step;
        if (d < 0 || d > long(kMaxSerial))
            return errorResult(Error::Num);
        if (isWorkday(d, *weekend) && !std::binary_search(holidays.begin(), holidays.end(), d))
            --left;
    }
    return numberResult(double(d));
}

Operand fnWorkday(ArgList& a, EvalContext& ctx) { return workday(a, ctx, false); }
Operand fnWorkdayIntl(ArgList& a, EvalContext& ctx) { return workday(a, ctx, true); }

bool isLastOfFebruary(const CivilDate& d) { return d.month == 2 && d.day == daysInMonth(d.year, 2); }

double days30360(CivilDate d1, CivilDate d2, bool european)
{
    if (european) {
        d1.day = std::min(d1.day, 30);
        d2.day = std::min(d2.day, 30);
    } else {
        if (isLastOfFebruary(d1) && isLastOfFebruary(d2))
            d2.day = 30;
        if (isLastOfFebruary(d1))
            d1.day = 30;
        if (d2.day == 31 && d1.day >= 30)
            d2.day = 30;
        if (d1.day == 31)
            d1.day = 30;
    }
    return (d2.year - d1.year) * 360.0 + (d2.month - d1.month) * 30.0 + (d2.day - d1.day);
}

double daysInYear(int y) { return isLeapYear(y) ? 366 : 365; }

// Actual/actual: the year length of the span, averaged over the years it
// touches when it is longer than a year.
double actualYearFraction(double s, double e, const CivilDate& d1, const CivilDate& d2)
{
    const double days = e - s;
    if (d1.year == d2.year)
        return days / daysInYear(d1.year);
    const bool withinAYear =
        d2.year == d1.year + 1 && (d1.month > d2.month || (d1.month == d2.month && d1.day >= d2.day));
    if (withinAYear) {
        const bool touchesLeapDay = (isLeapYear(d1.year) && (d1.month < 3))
                                    || (isLeapYear(d2.year) && (d2.month > 2 || (d2.month == 2 && d2.day == 29)));
        return days / (touchesLeapDay ? 366 : 365);
    }
    double total = 0;
    for (int y = d1.year; y <= d2.year; ++y)
        total += daysInYear(y);
    return days / (total / (d2.year - d1.year + 1));
}

double yearFractionOf(double s, double e, int basis)
{
    if (s > e)
        std::swap(s, e);
    const CivilDate d1 = *dateFromSerial(s), d2 = *dateFromSerial(e);
    switch (basis) {
    case 0: return days30360(d1, d2, false) / 360;
    case 1: return actualYearFraction(s, e, d1, d2);
    case 2: return (e - s) / 360;
    case 3: return (e - s) / 365;
    default: return days30360(d1, d2, true) / 360;
    }
}

Operand fnYearFrac(ArgList& a, EvalContext&)
{
    const Value sv = serialArg(a, 0);
    if (sv.isError())
        return sv;
    const Value ev = serialArg(a, 1);
    if (ev.isError())
        return ev;
    const Value bv = numberArgOr(a, 2, 0);
    if (bv.isError())
        return bv;
    const int basis = int(std::trunc(bv.asNumber()));
    if (basis < 0 || basis > 4)
        return errorResult(Error::Num);
    return numberResult(yearFractionOf(std::floor(sv.asNumber()), std::floor(ev.asNumber()), basis));
}

const FunctionDescriptor kTable[] = {
    {"NETWORKDAYS", 2, 3, fnNetworkDays}, {"NETWORKDAYS.INTL", 2, 4, fnNetworkDaysIntl},
    {"WORKDAY", 2, 3, fnWorkday},         {"WORKDAY.INTL", 2, 4, fnWorkdayIntl},
    {"YEARFRAC", 2, 3, fnYearFrac},
};

} // namespace

std::span<const FunctionDescriptor> dateCountingFunctions() { return kTable; }

double basisDays(double start, double end, int basis)
{
    if (basis == 0 || basis == 4)
        return days30360(*dateFromSerial(start), *dateFromSerial(end), basis == 4);
    return end - start;
}

double yearFraction(double start, double end, int basis) { return yearFractionOf(start, end, basis); }

} // namespace sheet::fn
