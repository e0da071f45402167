// Numbers written in other notations: Roman numerals (ROMAN, ARABIC), any
// base from 2 to 36 (BASE, DECIMAL), and the binary, octal and hexadecimal
// conversions with their ten-digit two's complement for negatives.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <cmath>

namespace sheet::fn {

namespace {

Operand fnRoman(ArgList& a, EvalContext&)
{
    const Value n = numberArg(a, 0);
    if (n.isError())
        return n;
    // The classic form is 0 or TRUE; the shortened forms 1 to 4 (and FALSE)
    // are not made here and answer #VALUE! rather than a wrong numeral.
    if (hasArg(a, 1)) {
        const Value form = a.value(1);
        if (form.isError())
            return form;
        const bool classic = form.isBoolean() ? form.asBoolean() : toNumber(form) == Value::number(0);
        if (!classic)
            return errorResult(Error::Value);
    }
    const double x = std::trunc(n.asNumber());
    if (x < 0 || x > 3999)
        return errorResult(Error::Value);
    static const struct
    {
        int value;
        const char* text;
    } kParts[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                  {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    int left = int(x);
    QString out;
    for (const auto& p : kParts)
        for (; left >= p.value; left -= p.value)
            out += QLatin1String(p.text);
    return textResult(out);
}

int romanDigit(QChar ch)
{
    switch (ch.toUpper().unicode()) {
    case u'I': return 1;
    case u'V': return 5;
    case u'X': return 10;
    case u'L': return 50;
    case u'C': return 100;
    case u'D': return 500;
    case u'M': return 1000;
    default: return 0;
    }
}

Operand fnArabic(ArgList& a, EvalContext&)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    QStringView s = QStringView(t.asText()).trimmed();
    if (s.size() > 255)
        return errorResult(Error::Value);
    const bool negative = s.startsWith(u'-');
    if (negative)
        s = s.mid(1);
    double total = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int d = romanDigit(s[i]);
        if (d == 0)
            return errorResult(Error::Value);
        const int next = i + 1 < s.size() ? romanDigit(s[i + 1]) : 0;
        total += d < next ? -d : d;
    }
    return numberResult(negative ? -total : total);
}

QString inBase(double x, int radix, int minLength)
{
    QString out;
    do {
        const int digit = int(std::fmod(x, radix));
        out.prepend(QChar(digit < 10 ? u'0' + digit : u'A' + digit - 10));
        x = std::floor(x / radix);
    } while (x > 0);
    if (out.size() < minLength)
        out.prepend(QString(minLength - out.size(), u'0'));
    return out;
}

Operand fnBase(ArgList& a, EvalContext&)
{
    const Value n = numberArg(a, 0);
    if (n.isError())
        return n;
    const Value r = numberArg(a, 1);
    if (r.isError())
        return r;
    const Value len = numberArgOr(a, 2, 0);
    if (len.isError())
        return len;
    const double x = std::trunc(n.asNumber()), radix = std::trunc(r.asNumber()), minLen = std::trunc(len.asNumber());
    if (x < 0 || x >= 9007199254740992.0 || radix < 2 || radix > 36 || minLen < 0 || minLen > 255)
        return errorResult(Error::Num);
    return textResult(inBase(x, int(radix), int(minLen)));
}

// The value of digits in a radix; nothing for a digit outside it.
std::optional<double> fromBase(QStringView s, int radix)
{
    if (s.isEmpty())
        return std::nullopt;
    double v = 0;
    for (QChar ch : s) {
        const char16_t u = ch.toUpper().unicode();
        const int d = (u >= u'0' && u <= u'9') ? u - u'0' : (u >= u'A' && u <= u'Z') ? u - u'A' + 10 : 99;
        if (d >= radix)
            return std::nullopt;
        v = v * radix + d;
    }
    return v;
}

Operand fnDecimal(ArgList& a, EvalContext&)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    const Value r = numberArg(a, 1);
    if (r.isError())
        return r;
    const double radix = std::trunc(r.asNumber());
    if (radix < 2 || radix > 36 || t.asText().size() > 255)
        return errorResult(Error::Num);
    const auto v = fromBase(QStringView(t.asText()).trimmed(), int(radix));
    return v ? numberResult(*v) : errorResult(Error::Num);
}

// DEC2BIN, DEC2OCT, DEC2HEX: negatives in ten digits of two's complement,
// within the range those ten digits hold.
Operand fromDecimalValue(ArgList& a, double value, int radix)
{
    const double x = std::trunc(value);
    const double span = std::pow(double(radix), 10);
    if (x < -span / 2 || x >= span / 2)
        return errorResult(Error::Num);
    QString digits = inBase(x < 0 ? span + x : x, radix, 0);
    if (hasArg(a, 1) && x >= 0) {
        const Value places = numberArg(a, 1);
        if (places.isError())
            return places;
        const double p = std::trunc(places.asNumber());
        if (p < 0 || p > 10 || p < digits.size())
            return errorResult(Error::Num);
        digits = digits.rightJustified(int(p), u'0');
    }
    return textResult(digits);
}

Operand fromDecimal(ArgList& a, int radix)
{
    const Value n = numberArg(a, 0);
    if (n.isError())
        return n;
    return fromDecimalValue(a, n.asNumber(), radix);
}

Operand toDecimal(ArgList& a, int radix)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    const QString s = t.asText().trimmed();
    if (s.size() > 10)
        return errorResult(Error::Num);
    const auto v = fromBase(s.isEmpty() ? QStringView(u"0") : QStringView(s), radix);
    if (!v)
        return errorResult(Error::Num);
    const double span = std::pow(double(radix), 10);
    // Ten digits with the top one set are negative.
    return numberResult(s.size() == 10 && *v >= span / 2 ? *v - span : *v);
}

// BIN2HEX and the like go through the number the digits stand for.
Operand between(ArgList& a, int from, int to)
{
    const Operand d = toDecimal(a, from);
    const Value& v = std::get<Value>(d);
    if (v.isError())
        return d;
    return fromDecimalValue(a, v.asNumber(), to);
}

Operand fnBin2Oct(ArgList& a, EvalContext&) { return between(a, 2, 8); }
Operand fnBin2Hex(ArgList& a, EvalContext&) { return between(a, 2, 16); }
Operand fnOct2Bin(ArgList& a, EvalContext&) { return between(a, 8, 2); }
Operand fnOct2Hex(ArgList& a, EvalContext&) { return between(a, 8, 16); }
Operand fnHex2Bin(ArgList& a, EvalContext&) { return between(a, 16, 2); }
Operand fnHex2Oct(ArgList& a, EvalContext&) { return between(a, 16, 8); }
Operand fnDec2Bin(ArgList& a, EvalContext&) { return fromDecimal(a, 2); }
Operand fnDec2Oct(ArgList& a, EvalContext&) { return fromDecimal(a, 8); }
Operand fnDec2Hex(ArgList& a, EvalContext&) { return fromDecimal(a, 16); }
Operand fnBin2Dec(ArgList& a, EvalContext&) { return toDecimal(a, 2); }
Operand fnOct2Dec(ArgList& a, EvalContext&) { return toDecimal(a, 8); }
Operand fnHex2Dec(ArgList& a, EvalContext&) { return toDecimal(a, 16); }

const FunctionDescriptor kTable[] = {
    {"ROMAN", 1, 2, fnRoman},     {"ARABIC", 1, 1, fnArabic},   {"BASE", 2, 3, fnBase},
    {"DECIMAL", 2, 2, fnDecimal}, {"DEC2BIN", 1, 2, fnDec2Bin}, {"DEC2OCT", 1, 2, fnDec2Oct},
    {"DEC2HEX", 1, 2, fnDec2Hex}, {"BIN2DEC", 1, 1, fnBin2Dec}, {"OCT2DEC", 1, 1, fnOct2Dec},
    {"HEX2DEC", 1, 1, fnHex2Dec}, {"BIN2OCT", 1, 2, fnBin2Oct}, {"BIN2HEX", 1, 2, fnBin2Hex},
    {"OCT2BIN", 1, 2, fnOct2Bin}, {"OCT2HEX", 1, 2, fnOct2Hex}, {"HEX2BIN", 1, 2, fnHex2Bin},
    {"HEX2OCT", 1, 2, fnHex2Oct},
};

} // namespace

std::span<const FunctionDescriptor> numberConversionFunctions() { return kTable; }

} // namespace sheet::fn
