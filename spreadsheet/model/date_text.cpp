// Reading dates and times written as text into serial numbers and the
// format codes of the forms they were written in. The text is cut into
// numbers and words with the separators between them; the date forms are
// told apart by the kinds and sizes of the pieces.
#include "model/date_text.h"

#include "model/date_calendar.h"

#include <QList>
#include <cmath>

namespace sheet {

namespace {

struct Token
{
    enum Kind
    {
        Number,
        Word
    } kind;
    QStringView text;
    QChar sepBefore;     // the most telling separator before the token; null for none
    QStringView sepText; // the separators before the token as written
};

bool isSeparator(QChar ch) { return ch == u'-' || ch == u'/' || ch == u' ' || ch == u','; }

// Splits into numbers and words; a run of separators is kept as the most
// telling one (- or / over blanks and commas). Nothing for other characters.
std::optional<std::vector<Token>> tokenize(QStringView t)
{
    std::vector<Token> out;
    QChar sep;
    qsizetype i = 0, sepStart = 0;
    while (i < t.size()) {
        const QChar ch = t[i];
        if (isSeparator(ch)) {
            if (sep.isNull() || sep == u' ' || sep == u',')
                sep = ch;
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (ch.isDigit() && ch.unicode() < 128) {
            while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
                ++i;
            out.push_back({Token::Number, t.mid(start, i - start), sep, t.mid(sepStart, start - sepStart)});
        } else if (ch.isLetter() && ch.unicode() < 128) {
            while (i < t.size() && t[i].isLetter() && t[i].unicode() < 128)
                ++i;
            out.push_back({Token::Word, t.mid(start, i - start), sep, t.mid(sepStart, start - sepStart)});
        } else {
            return std::nullopt;
        }
        sep = QChar();
        sepStart = i;
    }
    if (!sep.isNull())
        return std::nullopt;
    return out;
}

int monthFromName(QStringView w)
{
    static const char16_t* const kNames[] = {u"january",   u"february", u"march",    u"april",
                                             u"may",       u"june",     u"july",     u"august",
                                             u"september", u"october",  u"november", u"december"};
    if (w.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QStringView name(kNames[m]);
        if (w.size() <= name.size() && name.startsWith(w, Qt::CaseInsensitive)
            && (w.size() == 3 || w.size() == name.size() || (m == 8 && w.size() == 4)))
            return m + 1;
    }
    return 0;
}

int yearOf(const Token& t)
{
    const int y = t.text.toInt();
    if (t.text.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// The code of a numeric field: doubled where it was padded with a zero, or
// has two digits where two are the rule (ISO dates).
QString fieldCode(const Token& t, QChar letter, bool twoDigitRule)
{
    const bool padded = t.text.size() == 2 && (twoDigitRule || t.text.front() == u'0');
    return QString(padded ? 2 : 1, letter);
}

QString yearCode(const Token& t) { return t.text.size() <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); }

QString monthNameCode(const Token& t) { return t.text.size() > 4 ? QStringLiteral("mmmm") : QStringLiteral("mmm"); }

std::optional<DateTimeText> checkedDate(int y, int m, int d, QString format)
{
    if (m < 1 || m > 12 || d < 1 || y < 1900 || y > 9999 || d > daysInMonth(y, m))
        return std::nullopt;
    const auto serial = serialFromDate(y, m, d);
    if (!serial)
        return std::nullopt;
    return DateTimeText{*serial, std::move(format)};
}

std::optional<DateTimeText> parseDate(const std::vector<Token>& tk)
{
    auto num = [&](std::size_t i, int maxDigits) {
        return tk[i].kind == Token::Number && tk[i].text.size() <= maxDigits;
    };
    auto word = [&](std::size_t i) { return tk[i].kind == Token::Word ? monthFromName(tk[i].text) : 0; };
    auto numericSeps = [&] {
        return (tk[1].sepBefore == u'-' || tk[1].sepBefore == u'/') && tk[2].sepBefore == tk[1].sepBefore;
    };
    auto yearDigits = [&](std::size_t i) { return tk[i].text.size() == 2 || tk[i].text.size() == 4; };
    auto sep = [&](std::size_t i) { return tk[i].sepText.toString(); };
    if (tk.size() == 3) {
        if (num(0, 4) && tk[0].text.size() == 4 && num(1, 2) && num(2, 2) && numericSeps())
            return checkedDate(tk[0].text.toInt(), tk[1].text.toInt(), tk[2].text.toInt(),
                               QStringLiteral("yyyy") + sep(1) + fieldCode(tk[1], u'm', true) + sep(2)
                                   + fieldCode(tk[2], u'd', true));
        if (num(0, 2) && num(1, 2) && num(2, 4) && yearDigits(2) && numericSeps()) {
            // One field padded with a zero ("12/04/2026") pads both.
            const bool padded = fieldCode(tk[0], u'm', false).size() == 2 || fieldCode(tk[1], u'd', false).size() == 2;
            return checkedDate(yearOf(tk[2]), tk[0].text.toInt(), tk[1].text.toInt(),
                               fieldCode(tk[0], u'm', padded) + sep(1) + fieldCode(tk[1], u'd', padded) + sep(2)
                                   + yearCode(tk[2]));
        }
        if (num(0, 2) && word(1) && num(2, 4) && yearDigits(2))
            return checkedDate(yearOf(tk[2]), word(1), tk[0].text.toInt(),
                               fieldCode(tk[0], u'd', false) + sep(1) + monthNameCode(tk[1]) + sep(2)
                                   + yearCode(tk[2]));
        if (word(0) && num(1, 2) && num(2, 4) && tk[2].text.size() == 4)
            return checkedDate(tk[2].text.toInt(), word(0), tk[1].text.toInt(),
                               monthNameCode(tk[0]) + sep(1) + fieldCode(tk[1], u'd', false) + sep(2)
                                   + QStringLiteral("yyyy"));
    } else if (tk.size() == 2 && word(0) && num(1, 4) && tk[1].text.size() == 4) {
        return checkedDate(tk[1].text.toInt(), word(0), 1, monthNameCode(tk[0]) + sep(1) + QStringLiteral("yyyy"));
    }
    return std::nullopt;
}

// "AM/PM" in the letter case written, with the blank before it if any.
QString ampmCode(QStringView t)
{
    const QStringView mark = t.right(2);
    const bool blank = t.size() > 2 && t[t.size() - 3].isSpace();
    return (blank ? QStringLiteral(" ") : QString())
           + (mark[0].isLower() && mark[1].isLower() ? QStringLiteral("am/pm") : QStringLiteral("AM/PM"));
}

// A time of day as a fraction of a day.
std::optional<DateTimeText> parseTime(QStringView t)
{
    t = t.trimmed();
    int ampm = 0; // 1 AM, 2 PM
    QString ampmSuffix;
    if (t.size() > 2 && (t.endsWith(u"AM", Qt::CaseInsensitive) || t.endsWith(u"PM", Qt::CaseInsensitive))) {
        ampm = (t[t.size() - 2].toUpper() == u'A') ? 1 : 2;
        ampmSuffix = ampmCode(t);
        t = t.chopped(2).trimmed();
    }
    const QList<QStringView> parts = t.split(u':');
    if (parts.size() > 3 || (parts.size() == 1 && ampm == 0))
        return std::nullopt;
    double fields[3] = {0, 0, 0};
    int secondDecimals = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView p = parts[i];
        const bool last = i == parts.size() - 1;
        const bool fractional = last && i == 2 && p.contains(u'.');
        if (p.isEmpty() || p.size() > (fractional ? 12 : 2))
            return std::nullopt;
        for (QChar ch : p)
            if (!(ch.isDigit() && ch.unicode() < 128) && !(fractional && ch == u'.'))
                return std::nullopt;
        bool ok = false;
        fields[i] = p.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        if (fractional)
            secondDecimals = int(std::min<qsizetype>(p.size() - p.indexOf(u'.') - 1, 3));
    }
    double h = fields[0];
    if (fields[1] >= 60 || fields[2] >= 60)
        return std::nullopt;
    if (ampm) {
        if (h < 1 || h > 12)
            return std::nullopt;
        h = std::fmod(h, 12) + (ampm == 2 ? 12 : 0);
    } else if (h >= 24) {
        return std::nullopt;
    }
    QString code = parts[0].size() == 2 && parts[0].front() == u'0' ? QStringLiteral("hh") : QStringLiteral("h");
    if (parts.size() >= 2)
        code += QStringLiteral(":mm");
    if (parts.size() == 3)
        code += QStringLiteral(":ss");
    if (secondDecimals > 0)
        code += u'.' + QString(secondDecimals, u'0');
    return DateTimeText{(h * 3600 + fields[1] * 60 + fields[2]) / 86400, code + ampmSuffix};
}

bool looksLikeTime(QStringView t)
{
    return t.contains(u':') || t.endsWith(u"AM", Qt::CaseInsensitive) || t.endsWith(u"PM", Qt::CaseInsensitive);
}

std::optional<DateTimeText> parseDateOnly(QStringView t)
{
    const auto tk = tokenize(t);
    return tk ? parseDate(*tk) : std::nullopt;
}

} // namespace

std::optional<DateTimeText> readDateTimeText(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    if (!looksLikeTime(t))
        return parseDateOnly(t);
    if (auto time = parseTime(t))
        return time;
    // A date, a blank, then the time; the time begins at the last blank
    // before its first colon (or before its AM/PM when it has none).
    qsizetype timeStart = t.indexOf(u':');
    if (timeStart < 0)
        timeStart = t.size() - 2;
    qsizetype blank = t.lastIndexOf(u' ', timeStart);
    while (blank > 0 && !t.mid(blank + 1).trimmed().isEmpty()) {
        const auto date = parseDateOnly(t.left(blank));
        const auto time = parseTime(t.mid(blank + 1));
        if (date && time) {
            // An ISO date goes with an ISO time, whose hours have two digits.
            QString timeFormat = time->format;
            if (date->format.startsWith(u"yyyy") && !timeFormat.startsWith(u"hh"))
                timeFormat.prepend(u'h');
            return DateTimeText{date->serial + time->serial, date->format + u' ' + timeFormat};
        }
        blank = t.lastIndexOf(u' ', blank - 1);
    }
    return std::nullopt;
}

} // namespace sheet
