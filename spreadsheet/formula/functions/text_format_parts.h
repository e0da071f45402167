// The pieces of the format-code formatter shared by its files: the tokens
// a section of a code is read into, and the routines that fill tokens with
// a date or with digits.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace sheet::fn::format {

struct Token {
    enum Kind { Literal, Digit, Point, Comma, Percent, Exponent, Text, DatePart, AmPm, General } kind;
    QString text;    // the literal, the date code ("yyyy", "mm", "[h]") or the AM/PM form
    QChar digit;     // '0', '#' or '?'
};

bool hasKind(const std::vector<Token>& tk, Token::Kind k);
QString twoDigits(long long n);

// A serial number through date and time tokens; nothing outside the
// calendar.
std::optional<QString> formatDate(double serial, const std::vector<Token>& tk);
// A number through digit tokens; the minus sign only when asked for (a
// section of its own for negatives has its own signs). Nothing for numbers
// or codes beyond what can be shown.
std::optional<QString> formatNumber(double x, const std::vector<Token>& tk, bool showMinus);

} // namespace sheet::fn::format
