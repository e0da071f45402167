// Numbers through format-code tokens: digit placeholders 0 # ?, thousands
// separators and scaling commas, percent and exponents.
#include "formula/functions/text_format_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sheet::fn::format {

namespace {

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

// Scales v into the mantissa shown before an exponent with lead integer
// places; returns the exponent.
int toMantissa(double& v, const NumberLayout& l)
{
    if (v == 0)
        return 0;
    const int lead = std::max(1, l.intDigits);
    int exponent = int(std::floor(std::log10(v))) - (lead - 1);
    // In two steps near the bottom of the range, where 10^exponent alone
    // would underflow to zero.
    v = exponent < -300 ? v * 1e300 / std::pow(10.0, exponent + 300) : v / std::pow(10.0, exponent);
    if (std::round(v * std::pow(10.0, l.fracDigits)) >= std::pow(10.0, lead + l.fracDigits)) {
        v /= 10;
        ++exponent;
    }
    return exponent;
}

// Trailing fraction zeros under # vanish and under ? turn into blanks.
void trimFraction(QString& fracPart, const std::vector<Token>& tk)
{
    std::vector<QChar> kinds;
    for (bool after = false; const Token& t : tk) {
        if (t.kind == Token::Exponent)
            break;
        if (t.kind == Token::Point)
            after = true;
        else if (t.kind == Token::Digit && after)
            kinds.push_back(t.digit);
    }
    qsizetype keep = fracPart.size();
    for (qsizetype i = fracPart.size() - 1; i >= 0 && fracPart[i] == u'0' && kinds[std::size_t(i)] != u'0'; --i) {
        if (kinds[std::size_t(i)] == u'?')
            fracPart[i] = u' ';
        else
            keep = i;
    }
    fracPart.truncate(keep);
}

// From the first 0 placeholder of the integer part on, digits always show.
int minimumIntDigits(const std::vector<Token>& tk, const NumberLayout& l)
{
    int k = 0;
    for (const Token& t : tk) {
        if (t.kind == Token::Point || t.kind == Token::Exponent)
            break;
        if (t.kind == Token::Digit && t.digit == u'0')
            return l.intDigits - k;
        if (t.kind == Token::Digit)
            ++k;
    }
    return 0;
}

// Walks the tokens and fills each placeholder with its digit. The integer
// digits fill the placeholders from the right; the first placeholder takes
// any digits left over; grouped digits come out as one block.
class DigitWriter {
public:
    DigitWriter(const NumberLayout& l, QString intPart, QString fracPart, int exponent, int minDigits)
        : l_(l), int_(std::move(intPart)), frac_(std::move(fracPart)), exponent_(exponent), minDigits_(minDigits) {}

    void add(const Token& t, QString& out)
    {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Percent: out += u'%'; break;
        case Token::Point:
            if (!inExp_) {
                afterPoint_ = true;
                out += u'.';
            }
            break;
        case Token::Exponent:
            inExp_ = true;
            out += u'E';
            out += exponent_ < 0 ? u"-" : (t.text == u"+" ? u"+" : u"");
            break;
        case Token::Digit: digit(t, out); break;
        default: break;
        }
    }

private:
    void digit(const Token& t, QString& out)
    {
        if (inExp_) {
            if (expSeen_++ == 0)
                out += QStringLiteral("%1").arg(std::abs(exponent_), l_.expDigits, 10, QChar(u'0'));
        } else if (afterPoint_) {
            if (fracSeen_ < frac_.size())
                out += frac_[fracSeen_];
            ++fracSeen_;
        } else if (l_.thousands) {
            if (intSeen_++ == 0)
                out += withThousands(int_.rightJustified(minDigits_, u'0'));
        } else {
            const int fromRight = l_.intDigits - 1 - intSeen_++;
            if (fromRight == l_.intDigits - 1 && int_.size() > l_.intDigits)
                out += int_.left(int_.size() - l_.intDigits);
            if (fromRight < int_.size())
                out += int_[int_.size() - 1 - fromRight];
            else if (t.digit == u'0')
                out += u'0';
            else if (t.digit == u'?')
                out += u' ';
        }
    }

    const NumberLayout& l_;
    QString int_, frac_;
    int exponent_, minDigits_;
    int intSeen_ = 0, fracSeen_ = 0, expSeen_ = 0;
    bool inExp_ = false, afterPoint_ = false;
};

} // namespace

std::optional<QString> formatNumber(double x, const std::vector<Token>& tk, bool showMinus)
{
    const NumberLayout l = layoutOf(tk);
    double v = std::abs(x) * std::pow(100.0, l.percents) / std::pow(1000.0, l.scaleCommas);
    if (!std::isfinite(v) || l.fracDigits > kMaxDecimals || l.intDigits > kMaxDecimals || l.expDigits > 3)
        return std::nullopt;
    const int exponent = l.expDigits > 0 ? toMantissa(v, l) : 0;
    if (!std::isfinite(v))
        return std::nullopt;
    QString intPart, fracPart;
    splitDigits(v, l.fracDigits, intPart, fracPart);
    trimFraction(fracPart, tk);
    DigitWriter writer(l, intPart, fracPart, exponent, minimumIntDigits(tk, l));
    QString out = showMinus ? QStringLiteral("-") : QString();
    for (const Token& t : tk)
        writer.add(t, out);
    return out;
}

} // namespace sheet::fn::format
