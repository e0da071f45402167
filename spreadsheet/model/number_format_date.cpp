// Filling a date section from a serial number of the 1900 date system:
// serial 1 is 1900-01-01, serial 60 the 1900-02-29 that the system keeps,
// serial 0 shows as 1900-01-00. The time of day is rounded to the smallest
// unit the code shows (a second, or its decimals) before the parts are
// taken apart, so 23:59:59.6 shown as h:mm:ss is the next day's 0:00:00.
#include "model/date_calendar.h"
#include "model/number_format_parts.h"

#include <cmath>

namespace sheet::numfmt {
namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QString padded(long long n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

struct Moment
{
    long long day = 0;
    CivilDate date;
    long long hour = 0, minute = 0, second = 0, part = 0; // part: decimals of the second
    long long totalSeconds = 0;                           // for elapsed codes
};

QString ampmText(const QString& code, bool pm)
{
    if (code.size() == 3) // A/P or a/p, case as written
        return QString(pm ? code[2] : code[0]);
    const QString t = pm ? QStringLiteral("PM") : QStringLiteral("AM");
    return code[0].isLower() ? t.toLower() : t;
}

QString part(const Token& t, const Moment& m, const Section& s, int partScale)
{
    const QString& c = t.text;
    const qsizetype n = c.size();
    switch (c[0].unicode()) {
    case u'y': return n <= 2 ? padded(m.date.year % 100, 2) : padded(m.date.year, 4);
    case u'm':
        if (n == 1)
            return QString::number(m.date.month);
        if (n == 2)
            return padded(m.date.month, 2);
        if (n == 3)
            return QString::fromLatin1(kMonths[m.date.month - 1]).left(3);
        if (n == 5)
            return QString::fromLatin1(kMonths[m.date.month - 1]).left(1);
        return QString::fromLatin1(kMonths[m.date.month - 1]);
    case u'd': {
        if (n <= 2)
            return n == 1 ? QString::number(m.date.day) : padded(m.date.day, 2);
        const QString name = QString::fromLatin1(kDays[weekdaySunday1(long(m.day)) - 1]);
        return n == 3 ? name.left(3) : name;
    }
    case u'h': {
        long long h = m.hour;
        if (s.ampm)
            h = h % 12 == 0 ? 12 : h % 12;
        return n == 1 ? QString::number(h) : padded(h, 2);
    }
    case u'n': return n == 1 ? QString::number(m.minute) : padded(m.minute, 2);
    case u's': return n == 1 ? QString::number(m.second) : padded(m.second, 2);
    case u'.': {
        // The decimals shown are at most the ones the moment was rounded to.
        const int shown = std::min(int(n - 1), partScale);
        long long v = m.part;
        for (int i = shown; i < partScale; ++i)
            v /= 10;
        return u'.' + padded(v, shown);
    }
    case u'[': {
        const int width = int(n - 2);
        long long total = m.totalSeconds;
        if (c[1] == u'h')
            total /= 3600;
        else if (c[1] == u'm')
            total /= 60;
        return padded(total, width);
    }
    }
    return QString();
}

} // namespace

std::optional<QString> formatDateSection(double serial, const Section& s)
{
    if (!(serial >= 0) || serial >= kMaxSerial + 1)
        return std::nullopt;
    const int decimals = s.secondDecimals;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const long long perDay = 86400 * scale;
    // Half a unit up: llround would be the same for positive serials, but
    // the day count and the time must come from one rounded number.
    const long long units = (long long)std::floor(serial * double(perDay) + 0.5);
    Moment m;
    m.day = units / perDay;
    const long long inDay = units % perDay;
    const auto date = dateFromSerial(double(m.day));
    if (!date)
        return std::nullopt;
    m.date = *date;
    m.part = inDay % scale;
    const long long secs = inDay / scale;
    m.hour = secs / 3600;
    m.minute = secs / 60 % 60;
    m.second = secs % 60;
    // Elapsed codes ([h], [m], [s]) count from serial 0 in their unit.
    m.totalSeconds = m.day * 86400 + secs;
    QString out;
    for (const Token& t : s.tokens) {
        if (t.kind == Token::Literal)
            out += t.text;
        else if (t.kind == Token::DatePart)
            out += part(t, m, s, decimals);
        else if (t.kind == Token::AmPm)
            out += ampmText(t.text, m.hour >= 12);
        else if (t.kind == Token::Percent)
            out += u'%';
        else if (t.kind == Token::Point)
            out += u'.';
    }
    return out;
}

} // namespace sheet::numfmt
