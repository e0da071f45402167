// Formatting with number-format codes: a code is split into sections, the
// section for the value is read into tokens, and the tokens are filled with
// digits or with the parts of a date.
#include "formula/functions/text_format.h"
#include "formula/functions/helpers.h"

#include <QList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sheet::fn {

namespace {

struct Token {
    enum Kind { Literal, Digit, Point, Comma, Percent, Exponent, Text, DatePart, AmPm, General } kind;
    QString text;    // the literal, the date code ("yyyy", "mm", "[h]") or the AM/PM form
    QChar digit;     // '0', '#' or '?'
};

// Splits at semicolons outside quotes, escapes and brackets.
QList<QString> splitSections(QStringView code)
{
    QList<QString> out{QString()};
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'\\' && !quoted && i + 1 < code.size()) {
            out.back() += ch;
            out.back() += code[++i];
            continue;
        }
        if (ch == u'"')
            quoted = !quoted;
        else if (ch == u'[' && !quoted)
            bracket = true;
        else if (ch == u']' && !quoted)
            bracket = false;
        if (ch == u';' && !quoted && !bracket)
            out.push_back(QString());
        else
            out.back() += ch;
    }
    return out;
}

bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's';
}

std::optional<std::vector<Token>> tokenize(QStringView s)
{
    std::vector<Token> out;
    for (qsizetype i = 0; i < s.size();) {
        const QChar ch = s[i];
        if (ch == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            if (end < 0)
                return std::nullopt;
            out.push_back({Token::Literal, s.mid(i + 1, end - i - 1).toString(), {}});
            i = end + 1;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            if (i + 1 >= s.size())
                return std::nullopt;
            // An escaped character shows itself; _x leaves the width of x
            // (a blank here); *x fills the cell, which text cannot.
            if (ch == u'\\')
                out.push_back({Token::Literal, QString(s[i + 1]), {}});
            else if (ch == u'_')
                out.push_back({Token::Literal, QStringLiteral(" "), {}});
            i += 2;
        } else if (ch == u'[') {
            const qsizetype end = s.indexOf(u']', i);
            if (end < 0)
                return std::nullopt;
            const QString inner = s.mid(i + 1, end - i - 1).toString().toLower();
            if (!inner.isEmpty() && (inner.count(inner[0]) == inner.size())
                && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's'))
                out.push_back({Token::DatePart, u'[' + inner + u']', {}});
            // Colours and conditions are for cells, not for text.
            i = end + 1;
        } else if (ch == u'0' || ch == u'#' || ch == u'?') {
            out.push_back({Token::Digit, {}, ch});
            ++i;
        } else if (ch == u'.') {
            out.push_back({Token::Point, {}, {}});
            ++i;
        } else if (ch == u',') {
            out.push_back({Token::Comma, {}, {}});
            ++i;
        } else if (ch == u'%') {
            out.push_back({Token::Percent, {}, {}});
            ++i;
        } else if ((ch == u'E' || ch == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            out.push_back({Token::Exponent, QString(s[i + 1]), {}});
            i += 2;
        } else if (ch == u'@') {
            out.push_back({Token::Text, {}, {}});
            ++i;
        } else if (s.mid(i).startsWith(u"AM/PM", Qt::CaseInsensitive)) {
            out.push_back({Token::AmPm, s.mid(i, 5).toString(), {}});
            i += 5;
        } else if (s.mid(i).startsWith(u"A/P", Qt::CaseInsensitive)) {
            out.push_back({Token::AmPm, s.mid(i, 3).toString(), {}});
            i += 3;
        } else if (s.mid(i).startsWith(u"General", Qt::CaseInsensitive)) {
            out.push_back({Token::General, {}, {}});
            i += 7;
        } else if (isDateLetter(ch)) {
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == ch.toLower())
                ++j;
            out.push_back({Token::DatePart, s.mid(i, j - i).toString().toLower(), {}});
            i = j;
        } else {
            out.push_back({Token::Literal, QString(ch), {}});
            ++i;
        }
    }
    return out;
}

bool hasKind(const std::vector<Token>& tk, Token::Kind k)
{
    for (const Token& t : tk)
        if (t.kind == k)
            return true;
    return false;
}

QString twoDigits(long long n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// ---- dates and times -----------------------------------------------------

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

std::optional<QString> formatDate(double serial, const std::vector<Token>& tk)
{
    // Fractional seconds shown: as many as there are 0 after "ss.", up to
    // the three that times carry.
    int secondDecimals = 0;
    for (std::size_t i = 0; i + 1 < tk.size(); ++i)
        if (tk[i].kind == Token::DatePart && tk[i].text.startsWith(u's') && tk[i + 1].kind == Token::Point) {
            for (std::size_t j = i + 2; j < tk.size() && tk[j].kind == Token::Digit && tk[j].digit == u'0'
                                        && secondDecimals < 3; ++j)
                ++secondDecimals;
        }
    const double unit = std::pow(10.0, secondDecimals);
    const double ticks = std::round(serial * 86400 * unit);  // rounded to what is shown
    const double wholeSeconds = std::floor(ticks / unit);
    const double fraction = ticks - wholeSeconds * unit;
    const double day = std::floor(wholeSeconds / 86400);
    const auto date = dateFromSerial(day);
    if (!date)
        return std::nullopt;
    const long long secs = (long long)(wholeSeconds - day * 86400);
    const bool twelveHour = hasKind(tk, Token::AmPm);
    const long long hour = secs / 3600, minute = secs / 60 % 60, second = secs % 60;
    QString out;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        const Token& t = tk[i];
        const QString& c = t.text;
        if (t.kind == Token::AmPm) {
            const bool pm = hour >= 12;
            if (c.size() == 3)
                out += c[pm ? 2 : 0];
            else
                out += c.startsWith(u'a') ? (pm ? u"pm" : u"am") : (pm ? u"PM" : u"AM");
            continue;
        }
        if (t.kind == Token::Point && i > 0 && tk[i - 1].kind == Token::DatePart && tk[i - 1].text.startsWith(u's')) {
            if (secondDecimals > 0)
                out += u'.' + QStringLiteral("%1").arg((long long)fraction, secondDecimals, 10, QChar(u'0'));
            i += std::size_t(secondDecimals);
            continue;
        }
        if (t.kind != Token::DatePart) {
            if (t.kind == Token::Literal)
                out += t.text;
            else if (t.kind == Token::Comma)
                out += u',';
            else if (t.kind == Token::Point)
                out += u'.';
            else if (t.kind == Token::Percent)
                out += u'%';
            continue;
        }
        if (c.startsWith(u'[')) {
            const double total = c[1] == u'h' ? std::floor(wholeSeconds / 3600)
                                 : c[1] == u'm' ? std::floor(wholeSeconds / 60)
                                                : wholeSeconds;
            out += QStringLiteral("%1").arg((long long)total, int(c.size() - 2), 10, QChar(u'0'));
        } else if (c[0] == u'y') {
            out += c.size() <= 2 ? twoDigits(date->year % 100) : QString::number(date->year);
        } else if (c[0] == u'm' && isMinute(tk, i)) {
            out += c.size() == 1 ? QString::number(minute) : twoDigits(minute);
        } else if (c[0] == u'm') {
            const QString name = QString::fromLatin1(kMonths[date->month - 1]);
            out += c.size() == 1 ? QString::number(date->month)
                   : c.size() == 2 ? twoDigits(date->month)
                   : c.size() == 3 ? name.left(3)
                   : c.size() == 5 ? name.left(1)
                                   : name;
        } else if (c[0] == u'd') {
            const QString name = QString::fromLatin1(kDays[weekdaySunday1(long(day)) - 1]);
            out += c.size() == 1 ? QString::number(date->day)
                   : c.size() == 2 ? twoDigits(date->day)
                   : c.size() == 3 ? name.left(3)
                                   : name;
        } else if (c[0] == u'h') {
            const long long h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += c.size() == 1 ? QString::number(h) : twoDigits(h);
        } else if (c[0] == u's') {
            out += c.size() == 1 ? QString::number(second) : twoDigits(second);
        }
    }
    return out;
}

// ---- numbers -------------------------------------------------------------

// FIXED takes up to 127 decimals; codes get no more.
constexpr int kMaxDecimals = 127;

struct NumberLayout {
    int intDigits = 0, fracDigits = 0, expDigits = 0;
    bool thousands = false, point = false;
    int scaleCommas = 0, percents = 0;
};

NumberLayout layoutOf(const std::vector<Token>& tk)
{
    NumberLayout l;
    bool inExp = false;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        const Token& t = tk[i];
        if (t.kind == Token::Exponent)
            inExp = true;
        else if (t.kind == Token::Point && !inExp)
            l.point = true;
        else if (t.kind == Token::Percent)
            ++l.percents;
        else if (t.kind == Token::Digit)
            (inExp ? l.expDigits : l.point ? l.fracDigits : l.intDigits)++;
        else if (t.kind == Token::Comma && !inExp) {
            const bool digitAfter = i + 1 < tk.size() && tk[i + 1].kind == Token::Digit;
            if (digitAfter && l.intDigits > 0 && !l.point)
                l.thousands = true;
            else if (!digitAfter && (l.intDigits > 0 || l.fracDigits > 0))
                ++l.scaleCommas;
        }
    }
    return l;
}

QString withThousands(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Integer and fraction digits of |x| rounded to decimals places, halves
// away from zero, on the 15 significant digits that Excel keeps: decimal
// arithmetic on the digit string, so 2.675 rounds to 2.68 and 1E+300 shows
// a one and zeros.
void splitDigits(double x, int decimals, QString& intPart, QString& fracPart)
{
    if (!std::isfinite(x))
        x = 0;  // callers refuse these before; never read "inf" as digits
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::abs(x));
    QString digits = QString::fromLatin1(buf, 1) + QString::fromLatin1(buf + 2, 14);
    int pointAt = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // digits before the point
    const int keep = pointAt + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        for (qsizetype i = digits.size() - 1; up && i >= -1; --i) {
            if (i < 0) {
                digits.prepend(u'1');
                ++pointAt;
                break;
            }
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
    }
    // Line the digits up on the point.
    if (pointAt <= 0) {
        digits.prepend(QString(-pointAt, u'0'));
        pointAt = 0;
    }
    if (digits.size() < pointAt + decimals)
        digits += QString(pointAt + decimals - digits.size(), u'0');
    intPart = digits.left(pointAt);
    fracPart = digits.mid(pointAt, decimals);
    while (intPart.startsWith(u'0'))
        intPart.remove(0, 1);
}

std::optional<QString> formatNumber(double x, const std::vector<Token>& tk, bool showMinus)
{
    const NumberLayout l = layoutOf(tk);
    double v = std::abs(x) * std::pow(100.0, l.percents) / std::pow(1000.0, l.scaleCommas);
    if (!std::isfinite(v) || l.fracDigits > kMaxDecimals || l.intDigits > kMaxDecimals || l.expDigits > 3)
        return std::nullopt;
    int exponent = 0;
    if (l.expDigits > 0 && v != 0) {
        const int lead = std::max(1, l.intDigits);
        exponent = int(std::floor(std::log10(v))) - (lead - 1);
        // In two steps near the bottom of the range, where 10^exponent
        // alone would underflow to zero.
        v = exponent < -300 ? v * 1e300 / std::pow(10.0, exponent + 300) : v / std::pow(10.0, exponent);
        if (std::round(v * std::pow(10.0, l.fracDigits)) >= std::pow(10.0, lead + l.fracDigits)) {
            v /= 10;
            ++exponent;
        }
    }
    if (!std::isfinite(v))
        return std::nullopt;
    QString intPart, fracPart;
    splitDigits(v, l.fracDigits, intPart, fracPart);
    // Trailing fraction placeholders # and ? drop or blank their zeros.
    std::vector<QChar> fracKinds;
    for (bool after = false; const Token& t : tk) {
        if (t.kind == Token::Exponent)
            break;
        if (t.kind == Token::Point)
            after = true;
        else if (t.kind == Token::Digit && after)
            fracKinds.push_back(t.digit);
    }
    for (qsizetype i = fracPart.size() - 1; i >= 0 && fracPart[i] == u'0' && fracKinds[size_t(i)] != u'0'; --i)
        fracPart[i] = fracKinds[size_t(i)] == u'?' ? QChar(u' ') : QChar(u'\x01');
    fracPart.remove(QChar(u'\x01'));

    // The integer digits fill the placeholders from the right; the first
    // placeholder takes any digits left over.
    QString out;
    if (showMinus)
        out += u'-';
    int intSeen = 0, fracSeen = 0, expSeen = 0;
    bool inExp = false, afterPoint = false;
    int minDigits = 0;  // from the first 0 placeholder on, digits always show
    for (int k = 0; const Token& t : tk) {
        if (t.kind == Token::Point || t.kind == Token::Exponent)
            break;
        if (t.kind == Token::Digit && ++k && t.digit == u'0' && minDigits == 0)
            minDigits = l.intDigits - k + 1;
    }
    for (const Token& t : tk) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Percent: out += u'%'; break;
        case Token::Point:
            if (!inExp) {
                afterPoint = true;
                out += u'.';
            }
            break;
        case Token::Exponent:
            inExp = true;
            out += u'E';
            out += exponent < 0 ? u"-" : (t.text == u"+" ? u"+" : u"");
            break;
        case Token::Digit:
            if (inExp) {
                if (expSeen++ == 0)
                    out += QStringLiteral("%1").arg(std::abs(exponent), l.expDigits, 10, QChar(u'0'));
            } else if (afterPoint) {
                if (fracSeen < fracPart.size())
                    out += fracPart[fracSeen];
                ++fracSeen;
            } else if (l.thousands) {
                // Grouped digits come out as one block at the first
                // placeholder.
                if (intSeen++ == 0)
                    out += withThousands(intPart.rightJustified(minDigits, u'0'));
            } else {
                const int fromRight = l.intDigits - 1 - intSeen++;
                if (fromRight == l.intDigits - 1 && intPart.size() > l.intDigits)
                    out += intPart.left(intPart.size() - l.intDigits);  // digits beyond the placeholders
                if (fromRight < intPart.size())
                    out += intPart[intPart.size() - 1 - fromRight];
                else if (t.digit == u'0')
                    out += u'0';
                else if (t.digit == u'?')
                    out += u' ';
            }
            break;
        default: break;
        }
    }
    return out;
}

// Fraction codes such as "# ?/?" are left to the workbook's full
// formatter; here they are refused rather than shown wrongly.
bool isFraction(const std::vector<Token>& tk)
{
    for (std::size_t i = 1; i + 1 < tk.size(); ++i)
        if (tk[i].kind == Token::Literal && tk[i].text == u"/" && tk[i - 1].kind == Token::Digit
            && (tk[i + 1].kind == Token::Digit
                || (tk[i + 1].kind == Token::Literal && !tk[i + 1].text.isEmpty() && tk[i + 1].text.front().isDigit())))
            return true;
    return false;
}

} // namespace

std::optional<QString> formatWithCode(const Value& value, QStringView code)
{
    const QList<QString> sections = splitSections(code);
    if (sections.size() > 4)
        return std::nullopt;
    if (value.isText()) {
        // Text goes through the fourth section or a section with @; with
        // neither it stays as it is.
        qsizetype textSection = sections.size() == 4 ? 3 : -1;
        for (qsizetype i = 0; i < sections.size() && textSection < 0; ++i)
            if (sections[i].contains(u'@'))
                textSection = i;
        if (textSection < 0)
            return value.asText();
        const auto tk = tokenize(sections[textSection]);
        if (!tk)
            return std::nullopt;
        QString out;
        for (const Token& t : *tk)
            out += t.kind == Token::Text ? value.asText() : (t.kind == Token::Literal ? t.text : QString());
        return out;
    }
    const double x = value.isNumber() ? value.asNumber() : (value.isBoolean() ? double(value.asBoolean()) : 0);
    qsizetype pick = 0;
    if (x < 0 && sections.size() >= 2)
        pick = 1;
    else if (x == 0 && sections.size() >= 3)
        pick = 2;
    const auto tk = tokenize(sections[pick]);
    if (!tk)
        return std::nullopt;
    if (tk->empty())
        return QString();
    if (hasKind(*tk, Token::General)) {
        QString out;
        for (const Token& t : *tk)
            out += t.kind == Token::General ? formatGeneral(pick == 1 ? std::abs(x) : x)
                                            : (t.kind == Token::Literal ? t.text : QString());
        return out;
    }
    if (hasKind(*tk, Token::DatePart) || hasKind(*tk, Token::AmPm)) {
        if (x < 0)
            return std::nullopt;
        return formatDate(x, *tk);
    }
    if (isFraction(*tk))
        return std::nullopt;
    // A number through a text section shows in General form.
    if (hasKind(*tk, Token::Text) && !hasKind(*tk, Token::Digit)) {
        QString out;
        for (const Token& t : *tk)
            out += t.kind == Token::Text ? formatGeneral(x) : (t.kind == Token::Literal ? t.text : QString());
        return out;
    }
    // A section of its own for negatives shows no minus sign of ours.
    return formatNumber(x, *tk, x < 0 && pick == 0);
}

} // namespace sheet::fn
