// Values, error texts and Excel's implicit conversions: numbers typed as
// text (read as the cells read them), the General form of numbers turned
// into text, and the ordering used by comparisons, sorting and lookups.
#include "model/value.h"
#include "model/number_format.h"
#include "model/text_collation.h"
#include "model/typed_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sheet {

namespace {

constexpr std::array<const char16_t*, 7> kErrorTexts = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!",
                                                        u"#NAME?", u"#NUM!",   u"#N/A"};

int typeRank(Value::Type t)
{
    switch (t) {
    case Value::Type::Number: return 0;
    case Value::Type::Text: return 1;
    case Value::Type::Boolean: return 2;
    default: return 3;
    }
}

// The empty value adopts the type of what it is compared with.
Value emptyLike(const Value& other)
{
    switch (other.type()) {
    case Value::Type::Text: return Value::text(QString());
    case Value::Type::Boolean: return Value::boolean(false);
    default: return Value::number(0);
    }
}

} // namespace

QString errorText(Error e)
{
    if (e == Error::Circular)
        return QStringLiteral("#CYCLE!");
    if (e == Error::Spill)
        return QStringLiteral("#SPILL!");
    return QString::fromUtf16(kErrorTexts[static_cast<int>(e) - 1]);
}

Error portableError(Error e) { return e == Error::Circular ? Error::Value : e; }

std::optional<Error> parseError(QStringView text)
{
    for (size_t i = 0; i < kErrorTexts.size(); ++i)
        if (text.compare(QStringView(kErrorTexts[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Error>(i + 1);
    if (text.compare(u"#SPILL!", Qt::CaseInsensitive) == 0)
        return Error::Spill;
    return std::nullopt;
}

std::optional<double> textToNumber(QStringView text, bool* dateOrTime)
{
    const auto read = readTypedNumber(text);
    if (dateOrTime)
        *dateOrTime = read && read->dateOrTime;
    if (!read)
        return std::nullopt;
    return read->value;
}

Value toNumber(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Empty: return Value::number(0);
    case Value::Type::Number: return v;
    case Value::Type::Boolean: return Value::number(v.asBoolean() ? 1 : 0);
    case Value::Type::Text:
        if (auto d = textToNumber(v.asText()))
            return Value::number(*d);
        return Value::error(Error::Value);
    case Value::Type::Error: return v;
    }
    return Value::error(Error::Value);
}

Value toText(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Empty: return Value::text(QString());
    case Value::Type::Number: return Value::text(formatGeneral(v.asNumber()));
    case Value::Type::Boolean: return Value::text(v.asBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case Value::Type::Text:
    case Value::Type::Error: return v;
    }
    return Value::error(Error::Value);
}

Value toBoolean(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Empty: return Value::boolean(false);
    case Value::Type::Number: return Value::boolean(v.asNumber() != 0);
    case Value::Type::Boolean: return v;
    case Value::Type::Text:
        if (v.asText().compare(u"TRUE", Qt::CaseInsensitive) == 0)
            return Value::boolean(true);
        if (v.asText().compare(u"FALSE", Qt::CaseInsensitive) == 0)
            return Value::boolean(false);
        return Value::error(Error::Value);
    case Value::Type::Error: return v;
    }
    return Value::error(Error::Value);
}

int formatGeneralTo(double d, char* out)
{
    const auto put = [out](const char* text) {
        const int n = int(std::strlen(text));
        std::memcpy(out, text, size_t(n));
        return n;
    };
    if (d == 0)
        return put("0");
    if (!std::isfinite(d))
        return put("#NUM!");
    // The digits rounded to 15 significant ones, and the exponent of the
    // rounded value, which decides between the plain and the scientific
    // form. The shortest text that reads back as d is those digits whenever
    // it has no more than 15 and d is a normal number (d then lies far
    // closer to it than the rounding step); otherwise they are rounded. to_chars rounds exactly as printf
    // does, at a fraction of its cost.
    char sci[40];
    const char* end = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific).ptr;
    const char* e = std::find(static_cast<const char*>(sci), end, 'e');
    const char* digitsBegin = sci + (sci[0] == '-');
    if (e - digitsBegin > 16 || std::fabs(d) < std::numeric_limits<double>::min())
        end = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific, 14).ptr;
    e = std::find(static_cast<const char*>(sci), end, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    char digits[20];
    int n = 0;
    for (const char* p = digitsBegin; p < e; ++p)
        if (*p != '.')
            digits[n++] = *p;
    while (n > 1 && digits[n - 1] == '0')
        --n;

    return layOutDigits(digits, n, exponent, d < 0, exponent >= 15 || exponent < -9, out);
}

QString formatGeneral(double d)
{
    char buf[kGeneralTextMax];
    return QString::fromLatin1(buf, formatGeneralTo(d, buf));
}

bool equalValues(const Value& a, const Value& b)
{
    if (a.isText() && b.isText())
        return equalTexts(a.asText(), b.asText());
    return compareValues(a, b) == 0;
}

int compareValues(const Value& a0, const Value& b0)
{
    const Value a = a0.isEmpty() ? emptyLike(b0) : a0;
    const Value b = b0.isEmpty() ? emptyLike(a) : b0;
    const int ra = typeRank(a.type()), rb = typeRank(b.type());
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (a.type()) {
    case Value::Type::Number: return a.asNumber() < b.asNumber() ? -1 : (a.asNumber() > b.asNumber() ? 1 : 0);
    case Value::Type::Text: return compareTexts(a.asText(), b.asText());
    case Value::Type::Boolean: return int(a.asBoolean()) - int(b.asBoolean());
    default: return 0;
    }
}

} // namespace sheet
