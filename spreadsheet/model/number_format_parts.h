// The inside of a parsed number format, shared by the parser and the two
// formatters (numbers and dates): a section's tokens and its layout.
#pragma once

#include "model/number_format.h"

#include <QString>
#include <optional>
#include <vector>

namespace sheet::numfmt {

struct Token
{
    enum Kind
    {
        Literal, // text shown as it is
        Digit,   // 0 # ?; ch holds which
        Point,   // decimal point
        Percent,
        Exponent,  // text holds "+" or "-"
        Slash,     // fraction bar; fixedDenominator in the section
        TextValue, // @
        General,
        DatePart, // text: "yyyy", "mmm", "d", "hh", "mm" (minutes), "ss", "[h]", ".00"
        AmPm,     // text: "AM/PM", "am/pm", "A/P" or "a/p" as written
    };
    Kind kind = Literal;
    QString text;
    QChar ch;
};

enum class SectionKind
{
    Number,
    Date,
    Text,
    General,
    Empty
};

struct Condition
{
    enum Op
    {
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Equal,
        NotEqual
    } op = Greater;
    double operand = 0;
    bool test(double x) const;
};

struct Section
{
    SectionKind kind = SectionKind::Number;
    std::vector<Token> tokens;
    std::optional<std::uint32_t> color;
    std::optional<Condition> condition;
    // Number layout, worked out once at parse time.
    int decimalPower = 0;   // 2 per %, -3 per scaling comma
    bool thousands = false; // a comma between integer digit placeholders
    int fixedDenominator = 0;
    bool hasFraction = false;
    bool hasExponent = false;
    bool ampm = false;
    int secondDecimals = 0;
};

// Parses one section's text; returns false with a message for malformed
// code, or for more decimal places than maxDecimals.
bool parseSection(QStringView text, Section& out, QString& error, int maxDecimals);

// Fills a section with a number that is never negative (the sign is the
// caller's); nothing when the value cannot be shown.
std::optional<QString> formatNumberSection(double x, const Section& s);
std::optional<QString> formatDateSection(double serial, const Section& s);

// Decimal digits of x >= 0 rounded half away from zero to decimals places
// after the first 15 significant digits, as a spreadsheet rounds: 2.675 to
// two places is 2.68. whole gets the integer digits without leading zeros
// ("" for zero), fraction exactly decimals digits.
void roundedDigits(double x, int decimals, QString& whole, QString& fraction);

} // namespace sheet::numfmt
