// Reading drivers' character forms of numbers, dates, times and booleans.
#include "database/field_text.h"

#include "model/date_calendar.h"

#include <charconv>
#include <cmath>

namespace sheet::database {
namespace {

// Reads digits at pos, at least min and at most max of them.
std::optional<int> digits(QByteArrayView text, qsizetype& pos, int min, int max)
{
    int value = 0, count = 0;
    while (pos < text.size() && count < max && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < min)
        return std::nullopt;
    return value;
}

bool take(QByteArrayView text, qsizetype& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

std::optional<double> datePart(QByteArrayView text, qsizetype& pos)
{
    const auto year = digits(text, pos, 4, 4);
    if (!year || !take(text, pos, '-'))
        return std::nullopt;
    const auto month = digits(text, pos, 1, 2);
    if (!month || *month < 1 || *month > 12 || !take(text, pos, '-'))
        return std::nullopt;
    const auto day = digits(text, pos, 1, 2);
    if (!day || *day < 1 || *day > daysInMonth(*year, *month))
        return std::nullopt;
    return serialFromDate(*year, *month, *day);
}

// The time of day as a fraction of one; fractions of seconds kept.
std::optional<double> timePart(QByteArrayView text, qsizetype& pos)
{
    const auto hour = digits(text, pos, 1, 2);
    if (!hour || *hour > 23 || !take(text, pos, ':'))
        return std::nullopt;
    const auto minute = digits(text, pos, 2, 2);
    if (!minute || *minute > 59)
        return std::nullopt;
    double seconds = 0;
    if (take(text, pos, ':')) {
        const auto whole = digits(text, pos, 2, 2);
        if (!whole || *whole > 60)
            return std::nullopt;
        seconds = *whole;
        if (take(text, pos, '.')) {
            double scale = 0.1;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                seconds += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
        }
    }
    return (*hour * 3600.0 + *minute * 60.0 + seconds) / 86400.0;
}

// What may follow a time: a zone ("+01", "Z", "+05:30") and nothing else.
bool zoneOnly(QByteArrayView text, qsizetype pos)
{
    const QByteArrayView rest = text.sliced(pos).trimmed();
    if (rest.isEmpty() || rest == "Z")
        return true;
    if (rest[0] != '+' && rest[0] != '-')
        return false;
    for (qsizetype i = 1; i < rest.size(); ++i)
        if (!(rest[i] >= '0' && rest[i] <= '9') && rest[i] != ':')
            return false;
    return rest.size() > 1;
}

std::optional<double> number(QByteArrayView text)
{
    text = text.trimmed();
    if (text.startsWith('+'))
        text = text.sliced(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.isEmpty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> boolean(QByteArrayView text)
{
    const QByteArray t = text.trimmed().toByteArray().toLower();
    if (t == "1" || t == "t" || t == "true" || t == "y" || t == "yes")
        return true;
    if (t == "0" || t == "f" || t == "false" || t == "n" || t == "no")
        return false;
    return std::nullopt;
}

} // namespace

std::optional<double> dateTimeSerial(ColumnKind kind, QByteArrayView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    if (kind == ColumnKind::Time) {
        const auto time = timePart(text, pos);
        return time && zoneOnly(text, pos) ? time : std::nullopt;
    }
    const auto date = datePart(text, pos);
    if (!date)
        return std::nullopt;
    // A date column may hold a time too (SQLite's are texts): it is kept.
    if (pos == text.size())
        return date;
    if (!take(text, pos, ' ') && !take(text, pos, 'T'))
        return std::nullopt;
    const auto time = timePart(text, pos);
    if (!time || !zoneOnly(text, pos))
        return std::nullopt;
    return *date + *time;
}

void parseField(ColumnKind kind, const QByteArray& chars, Field& out)
{
    std::optional<double> value;
    switch (kind) {
    case ColumnKind::Number: value = number(chars); break;
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::Timestamp: value = dateTimeSerial(kind, chars); break;
    case ColumnKind::Boolean:
        if (const auto b = boolean(chars)) {
            out.kind = Field::Kind::Boolean;
            out.number = *b ? 1 : 0;
            return;
        }
        break;
    case ColumnKind::Text:
    case ColumnKind::Binary: break;
    }
    if (value) {
        out.kind = Field::Kind::Number;
        out.number = *value;
        return;
    }
    out.kind = Field::Kind::Text;
    out.text = QString::fromUtf8(chars);
}

} // namespace sheet::database
