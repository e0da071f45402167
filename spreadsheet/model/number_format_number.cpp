// Filling a number section with digits: plain numbers with thousands
// groups, exponents, and fractions with a best or a fixed denominator. The
// rounding works on the decimal digits of the value's first 15 significant
// digits, so that halves round away from zero as a user reads them.
#include "model/number_format_parts.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sheet::numfmt {

void roundedDigits(double x, int decimals, QString& whole, QString& fraction)
{
    whole.clear();
    fraction = QString(decimals, u'0');
    if (!(x > 0) || !std::isfinite(x) || decimals > 1024)
        return;
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 14);
    *written.ptr = 0;
    // buf is d.dddddddddddddde[+-]XX: 15 digits and the power of ten.
    char digits[1400];
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 14);
    int size = 15;
    int point = std::atoi(buf + 17) + 1; // digits before the decimal point
    int keep = point + decimals;
    if (keep < 0)
        return;
    if (keep < size) {
        const bool up = digits[keep] >= '5';
        size = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                std::memmove(digits + 1, digits, std::size_t(size));
                digits[0] = '1';
                ++size;
                ++point;
                ++keep;
            }
        }
    }
    while (size < keep)
        digits[size++] = '0';
    int lead = 0; // zeros between the point and the first digit
    if (point <= 0) {
        lead = -point;
        point = 0;
    }
    int first = 0;
    while (first < point && digits[first] == '0')
        ++first;
    whole = QString::fromLatin1(digits + first, point - first);
    for (int i = 0; i < decimals; ++i) {
        const int at = i - lead;
        if (at >= 0 && point + at < size)
            fraction[i] = QLatin1Char(digits[point + at]);
    }
}

namespace {

using Tokens = std::vector<Token>;

// The integer placeholders in [from, to) filled with whole's digits; the
// leftmost takes any digits beyond the placeholders, commas group thousands.
void fillInteger(const Tokens& tk, std::size_t from, std::size_t to, const QString& whole, bool thousands, QString& out,
                 bool spill = true)
{
    int count = 0;
    for (std::size_t i = from; i < to; ++i)
        count += tk[i].kind == Token::Digit;
    auto emitDigit = [&](int position) {
        out += whole[whole.size() - 1 - position];
        if (thousands && position > 0 && position % 3 == 0)
            out += u',';
    };
    int k = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Token& t = tk[i];
        if (t.kind != Token::Digit) {
            if (t.kind == Token::Literal)
                out += t.text;
            else if (t.kind == Token::Percent)
                out += u'%';
            continue;
        }
        const int position = count - 1 - k++;
        if (k == 1)
            for (int p = int(whole.size()) - 1; p > position; --p)
                emitDigit(p);
        if (position < whole.size())
            emitDigit(position);
        else if (t.ch == u'0')
            out += u'0';
        else if (t.ch == u'?')
            out += u' ';
    }
    if (count == 0 && spill)
        for (int p = int(whole.size()) - 1; p >= 0; --p)
            emitDigit(p);
}

// Decimal placeholders in [from, to): trailing zeros under # vanish, under
// ? become blanks.
void fillDecimals(const Tokens& tk, std::size_t from, std::size_t to, const QString& fraction, QString& out)
{
    // shown[d] is the character of decimal d; 0 marks one that vanishes.
    QString shown = fraction;
    qsizetype d = shown.size();
    for (std::size_t i = to; i-- > from && d > 0;) {
        if (tk[i].kind != Token::Digit)
            continue;
        --d;
        if (tk[i].ch == u'0' || shown[d] != u'0')
            break;
        shown[d] = tk[i].ch == u'?' ? QChar(u' ') : QChar(0);
    }
    d = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (tk[i].kind == Token::Digit) {
            if (d < shown.size() && shown[d] != QChar(0))
                out += shown[d];
            ++d;
        } else if (tk[i].kind == Token::Literal) {
            out += tk[i].text;
        } else if (tk[i].kind == Token::Percent) {
            out += u'%';
        }
    }
}

int countDigits(const Tokens& tk, std::size_t from, std::size_t to)
{
    int n = 0;
    for (std::size_t i = from; i < to; ++i)
        n += tk[i].kind == Token::Digit;
    return n;
}

std::size_t find(const Tokens& tk, Token::Kind kind, std::size_t from = 0)
{
    for (std::size_t i = from; i < tk.size(); ++i)
        if (tk[i].kind == kind)
            return i;
    return tk.size();
}

// The mantissa part [0, end) of a plain or exponent section.
void fillPlain(const Tokens& tk, std::size_t end, double x, bool thousands, QString& out)
{
    const std::size_t point = std::min(find(tk, Token::Point), end);
    QString whole, fraction;
    roundedDigits(x, countDigits(tk, point, end), whole, fraction);
    // Without integer placeholders the whole part still shows before a
    // point; a section of literals alone shows no digits at all.
    fillInteger(tk, 0, point, whole, thousands, out, point < end);
    if (point < end) {
        out += u'.';
        fillDecimals(tk, point + 1, end, fraction, out);
    }
}

std::optional<QString> formatExponent(double x, const Section& s)
{
    const Tokens& tk = s.tokens;
    const std::size_t e = find(tk, Token::Exponent);
    const std::size_t point = std::min(find(tk, Token::Point), e);
    const int intDigits = std::max(countDigits(tk, 0, point), 1);
    const int decimals = countDigits(tk, point, e);
    bool engineering = false;
    for (std::size_t i = 0; i < point; ++i)
        engineering |= tk[i].kind == Token::Digit && tk[i].ch == u'#';
    engineering &= intDigits > 1;
    int exponent = 0;
    double mantissa = 0;
    if (x > 0) {
        const int magnitude = int(std::floor(std::log10(x)));
        auto place = [&](int mag) {
            exponent = engineering ? int(std::floor(double(mag) / intDigits)) * intDigits : mag - (intDigits - 1);
            // Below 1e-300 the power of ten itself would underflow.
            mantissa = exponent < -300 ? x * 1e300 / std::pow(10.0, exponent + 300) : x / std::pow(10.0, exponent);
        };
        place(magnitude);
        // Rounding may carry the mantissa into one more digit.
        QString whole, fraction;
        roundedDigits(mantissa, decimals, whole, fraction);
        if (whole.size() > intDigits)
            place(magnitude + 1);
    }
    QString out;
    fillPlain(tk, e, mantissa, s.thousands, out);
    out += tk[e].ch;
    if (exponent < 0)
        out += u'-';
    else if (tk[e].text == u"+")
        out += u'+';
    QString digits = exponent == 0 ? QString() : QString::number(std::abs(exponent));
    fillInteger(tk, e + 1, tk.size(), digits, false, out);
    return out;
}

// The best numerator and denominator for f in [0, 1) with a denominator of
// at most maxDen, by walking the continued fraction.
std::pair<long long, long long> bestFraction(double f, long long maxDen)
{
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double r = f;
    for (int step = 0; step < 64; ++step) {
        const double a = std::floor(r);
        if (a > 1e15)
            break;
        const long long ai = (long long)a;
        const long long q2 = q0 + ai * q1;
        if (q2 > maxDen) {
            // The semiconvergent with the largest allowed denominator may be
            // closer than the last convergent.
            const long long k = (maxDen - q0) / q1;
            const long long ps = p0 + k * p1, qs = q0 + k * q1;
            if (std::abs(f - double(ps) / double(qs)) < std::abs(f - double(p1) / double(q1)))
                return {ps, qs};
            break;
        }
        const long long p2 = p0 + ai * p1;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const double frac = r - a;
        if (frac < 1e-12)
            break;
        r = 1 / frac;
    }
    return {p1, q1};
}

std::optional<QString> formatFraction(double x, const Section& s)
{
    const Tokens& tk = s.tokens;
    const std::size_t slash = find(tk, Token::Slash);
    // The numerator is the run of placeholders right before the bar; any
    // placeholders before that run hold the whole part.
    std::size_t numStart = slash;
    while (numStart > 0 && tk[numStart - 1].kind == Token::Digit)
        --numStart;
    const bool hasWhole = countDigits(tk, 0, numStart) > 0;
    const int denDigits = countDigits(tk, slash + 1, tk.size());
    if (x >= 1e15)
        return std::nullopt;
    double whole = hasWhole ? std::floor(x) : 0;
    const double f = x - whole;
    long long num = 0, den = 1;
    long long maxDen = 1;
    for (int i = 0; i < std::min(denDigits, 6); ++i)
        maxDen *= 10;
    // A numerator that no integer holds (a huge value over a large
    // denominator, without a whole part to take it) cannot be shown.
    if (f * double(s.fixedDenominator > 0 ? s.fixedDenominator : maxDen) >= 9.0e18)
        return std::nullopt;
    if (s.fixedDenominator > 0) {
        den = s.fixedDenominator;
        num = (long long)std::floor(f * double(den) + 0.5);
    } else {
        std::tie(num, den) = bestFraction(f - std::floor(f), std::max(maxDen - 1, 1LL));
        num += (long long)std::floor(f) * den;
    }
    if (hasWhole && num >= den) {
        const long long units = num / den; // whole units out of the fraction
        whole += double(units);
        num %= den;
    }
    QString out;
    const QString wholeText = whole > 0 ? QString::number(whole, 'f', 0) : QString();
    QString intOut;
    fillInteger(tk, 0, numStart, wholeText.isEmpty() && num == 0 ? QStringLiteral("0") : wholeText, s.thousands,
                intOut);
    QString fracOut;
    fillInteger(tk, numStart, slash, QString::number(num), false, fracOut);
    fracOut += u'/';
    const QString denText = QString::number(den);
    if (s.fixedDenominator > 0) {
        fracOut += tk[slash].text;
        fillInteger(tk, slash + 1, tk.size(), QString(), false, fracOut);
    } else {
        // The denominator is aligned left: its blanks go to the right.
        fracOut += denText;
        int d = 0;
        for (std::size_t i = slash + 1; i < tk.size(); ++i) {
            if (tk[i].kind == Token::Digit) {
                if (d++ >= denText.size() && tk[i].ch == u'?')
                    fracOut += u' ';
            } else if (tk[i].kind == Token::Literal) {
                fracOut += tk[i].text;
            }
        }
    }
    if (hasWhole && num == 0)
        fracOut = QString(fracOut.size(), u' ');
    return intOut + fracOut;
}

} // namespace

std::optional<QString> formatNumberSection(double x, const Section& s)
{
    if (s.decimalPower != 0)
        x *= std::pow(10.0, s.decimalPower);
    if (!std::isfinite(x))
        return std::nullopt;
    if (s.hasExponent)
        return formatExponent(x, s);
    if (s.hasFraction)
        return formatFraction(x, s);
    QString out;
    out.reserve(32);
    fillPlain(s.tokens, s.tokens.size(), x, s.thousands, out);
    return out;
}

} // namespace sheet::numfmt
