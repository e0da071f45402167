// Dates and times through format-code tokens: y, m (months, or minutes
// beside hours and seconds), d, h, s with up to three decimals, AM/PM and
// the elapsed [h], [m] and [s].
#include "formula/functions/helpers.h"
#include "formula/functions/text_format_parts.h"

#include <cmath>

namespace sheet::fn::format {

namespace {

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// "m" after an hour or before a second is minutes; otherwise months.
bool isMinute(const std::vector<Token>& tk, std::size_t i)
{
    for (std::size_t j = i; j-- > 0;) {
        if (tk[j].kind != Token::DatePart)
            continue;
        if (tk[j].text.startsWith(u'h') || tk[j].text.startsWith(u"[h"))
            return true;
        break;
    }
    for (std::size_t j = i + 1; j < tk.size(); ++j) {
        if (tk[j].kind != Token::DatePart)
            continue;
        return tk[j].text.startsWith(u's') || tk[j].text.startsWith(u"[s");
    }
    return false;
}

// How many decimals of a second the code shows: the 0s after "ss.", up to
// the three that times carry.
int secondDecimalsOf(const std::vector<Token>& tk)
{
    int decimals = 0;
    for (std::size_t i = 0; i + 1 < tk.size(); ++i)
        if (tk[i].kind == Token::DatePart && tk[i].text.startsWith(u's') && tk[i + 1].kind == Token::Point)
            for (std::size_t j = i + 2; j < tk.size() && tk[j].kind == Token::Digit && tk[j].digit == u'0'
                                        && decimals < 3; ++j)
                ++decimals;
    return decimals;
}

// A serial taken apart, rounded to the smallest unit the code shows.
struct Moment {
    CivilDate date;
    double day = 0;
    double wholeSeconds = 0;  // since serial 0
    long long fraction = 0;   // of a second, in the shown decimals
    long long hour = 0, minute = 0, second = 0;
};

std::optional<Moment> momentOf(double serial, int secondDecimals)
{
    if (!(serial >= 0 && serial < kMaxSerial + 1))
        return std::nullopt;
    const double unit = std::pow(10.0, secondDecimals);
    const double ticks = std::round(serial * 86400 * unit);
    Moment m;
    m.wholeSeconds = std::floor(ticks / unit);
    m.fraction = (long long)(ticks - m.wholeSeconds * unit);
    m.day = std::floor(m.wholeSeconds / 86400);
    const auto date = dateFromSerial(m.day);
    if (!date)
        return std::nullopt;
    m.date = *date;
    const long long secs = (long long)(m.wholeSeconds - m.day * 86400);
    m.hour = secs / 3600;
    m.minute = secs / 60 % 60;
    m.second = secs % 60;
    return m;
}

QString numberOrTwoDigits(long long n, qsizetype letters)
{
    return letters == 1 ? QString::number(n) : twoDigits(n);
}

// One date or time code ("yyyy", "mmm", "[h]", ...) of the moment.
QString datePart(const QString& c, const Moment& m, bool minute, bool twelveHour)
{
    if (c.startsWith(u'[')) {
        const double total = c[1] == u'h' ? std::floor(m.wholeSeconds / 3600)
                             : c[1] == u'm' ? std::floor(m.wholeSeconds / 60)
                                            : m.wholeSeconds;
        return QStringLiteral("%1").arg((long long)total, int(c.size() - 2), 10, QChar(u'0'));
    }
    switch (c[0].unicode()) {
    case u'y': return c.size() <= 2 ? twoDigits(m.date.year % 100) : QString::number(m.date.year);
    case u'm': {
        if (minute)
            return numberOrTwoDigits(m.minute, c.size());
        const QString name = QString::fromLatin1(kMonths[m.date.month - 1]);
        return c.size() <= 2 ? numberOrTwoDigits(m.date.month, c.size())
               : c.size() == 3 ? name.left(3)
               : c.size() == 5 ? name.left(1)
                               : name;
    }
    case u'd': {
        const QString name = QString::fromLatin1(kDays[weekdaySunday1(long(m.day)) - 1]);
        return c.size() <= 2 ? numberOrTwoDigits(m.date.day, c.size()) : c.size() == 3 ? name.left(3) : name;
    }
    case u'h': return numberOrTwoDigits(twelveHour ? (m.hour % 12 == 0 ? 12 : m.hour % 12) : m.hour, c.size());
    case u's': return numberOrTwoDigits(m.second, c.size());
    default: return QString();
    }
}

QString amPm(const QString& form, long long hour)
{
    const bool pm = hour >= 12;
    if (form.size() == 3)  // A/P in the letter case written
        return QString(form[pm ? 2 : 0]);
    return form.startsWith(u'a') ? (pm ? QStringLiteral("pm") : QStringLiteral("am"))
                                 : (pm ? QStringLiteral("PM") : QStringLiteral("AM"));
}

} // namespace

std::optional<QString> formatDate(double serial, const std::vector<Token>& tk)
{
    const int secondDecimals = secondDecimalsOf(tk);
    const auto m = momentOf(serial, secondDecimals);
    if (!m)
        return std::nullopt;
    const bool twelveHour = hasKind(tk, Token::AmPm);
    QString out;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        const Token& t = tk[i];
        switch (t.kind) {
        case Token::DatePart: out += datePart(t.text, *m, t.text[0] == u'm' && isMinute(tk, i), twelveHour); break;
        case Token::AmPm: out += amPm(t.text, m->hour); break;
        case Token::Literal: out += t.text; break;
        case Token::Comma: out += u','; break;
        case Token::Percent: out += u'%'; break;
        case Token::Point:
            if (i > 0 && tk[i - 1].kind == Token::DatePart && tk[i - 1].text.startsWith(u's')) {
                if (secondDecimals > 0)
                    out += u'.' + QStringLiteral("%1").arg(m->fraction, secondDecimals, 10, QChar(u'0'));
                i += std::size_t(secondDecimals);
            } else {
                out += u'.';
            }
            break;
        default: break;
        }
    }
    return out;
}

} // namespace sheet::fn::format
