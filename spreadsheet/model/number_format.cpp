// Splitting a format code into sections, choosing the section for a value
// (by sign, or by the sections' conditions) and putting the sign and the
// section's colour to the text; General display, and the round-trip text
// of a number for text files.
#include "model/number_format.h"

#include "model/number_format_parts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sheet {

using namespace numfmt;

namespace {

bool hasTextValue(const Section& s)
{
    for (const Token& t : s.tokens)
        if (t.kind == Token::TextValue)
            return true;
    return false;
}

// A condition that only negative numbers meet shows them without a minus
// sign, as the negative section does.
bool impliesNegative(const std::optional<Condition>& c)
{
    if (!c)
        return false;
    return ((c->op == Condition::Less || c->op == Condition::LessEqual) && c->operand <= 0)
           || (c->op == Condition::Equal && c->operand < 0);
}

QString literalsAround(const Section& s, const QString& middle, Token::Kind at)
{
    QString out;
    for (const Token& t : s.tokens) {
        if (t.kind == Token::Literal)
            out += t.text;
        else if (t.kind == at)
            out += middle;
    }
    return out;
}

QString trimmedMantissa(QString digits)
{
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    return digits;
}

} // namespace

std::vector<QString> splitFormatSections(QStringView code)
{
    std::vector<QString> out{QString()};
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
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

namespace {

QString scientificGeneral(double a)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5E", a);
    const QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'E');
    QString exponent = s.mid(e + 2);
    while (exponent.size() > 2 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return trimmedMantissa(s.left(e)) + u'E' + s[e + 1] + exponent;
}

int significantDigits(const QString& s)
{
    int n = 0;
    bool started = false;
    for (const QChar c : s) {
        if (c == u'E')
            break;
        if (c.isDigit() && (started || c != u'0')) {
            started = true;
            ++n;
        }
    }
    return n;
}

} // namespace

QString formatGeneralNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    const double a = std::fabs(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (a >= 1e11 || a < 1e-5)
        return sign + scientificGeneral(a);
    // As many decimals as eleven characters leave after the whole part.
    const int wholeDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    QString whole, fraction;
    roundedDigits(a, std::max(0, 10 - wholeDigits), whole, fraction);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QString fixed = fraction.isEmpty() ? whole : trimmedMantissa(whole + u'.' + fraction);
    // A small number that would lose digits in eleven characters shows them
    // in scientific form instead.
    if (a < 1) {
        const QString sci = scientificGeneral(a);
        if (significantDigits(fixed) < significantDigits(sci))
            return sign + sci;
    }
    return sign + fixed;
}

int formatRoundTripTo(double value, char* out)
{
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    if (!std::isfinite(value)) {
        std::copy_n("#NUM!", 5, out);
        return 5;
    }
    // The shortest digits that read back as value, and their power of ten.
    char sci[32];
    const char* end = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific).ptr;
    const char* e = std::find(static_cast<const char*>(sci), end, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    char digits[20] = {};
    int n = 0;
    for (const char* p = sci; p < e; ++p)
        if (*p != '.')
            digits[n++] = *p;
    const bool longRun = std::fabs(value) > 9007199254740992.0 && n > 15;
    return layOutDigits(digits, n, exponent, value < 0, exponent < -7 || exponent >= 21 || longRun, out);
}

int layOutDigits(const char* digits, int n, int exponent, bool negative, bool scientific, char* out)
{
    char* p = out;
    if (negative)
        *p++ = '-';
    if (scientific) {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = '.';
            p = std::copy(digits + 1, digits + n, p);
        }
        *p++ = 'E';
        *p++ = exponent < 0 ? '-' : '+';
        if (std::abs(exponent) < 10)
            *p++ = '0';
        p = std::to_chars(p, p + 3, std::abs(exponent)).ptr;
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            *p++ = i < n ? digits[i] : '0';
        if (n > exponent + 1) {
            *p++ = '.';
            p = std::copy(digits + exponent + 1, digits + n, p);
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -exponent - 1, '0');
        p = std::copy(digits, digits + n, p);
    }
    return int(p - out);
}

NumberFormat::NumberFormat() = default;
NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(const NumberFormat&) = default;
NumberFormat& NumberFormat::operator=(const NumberFormat&) = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

NumberFormat::NumberFormat(QStringView code, int maxDecimals)
{
    if (code.size() > kMaxCodeLength) {
        valid_ = false;
        error_ = QStringLiteral("The format code is longer than %1 characters").arg(kMaxCodeLength);
        return;
    }
    if (code.trimmed().isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0)
        return;
    const std::vector<QString> texts = splitFormatSections(code);
    if (texts.size() > 4) {
        valid_ = false;
        error_ = QStringLiteral("A format code has at most four sections");
        return;
    }
    std::vector<Section> sections(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!parseSection(texts[i], sections[i], error_, maxDecimals)) {
            valid_ = false;
            return;
        }
        conditional_ |= sections[i].condition.has_value();
    }
    if (sections.size() == 4 || hasTextValue(sections.back())) {
        text_ = std::make_shared<Section>(sections.back());
        sections.pop_back();
    }
    numeric_ = std::move(sections);
}

bool NumberFormat::isDate() const { return !numeric_.empty() && numeric_.front().kind == SectionKind::Date; }

const Section* NumberFormat::sectionFor(double value, bool& addMinus) const
{
    addMinus = false;
    const std::size_t n = numeric_.size();
    if (conditional_) {
        for (const Section& s : numeric_) {
            if (s.condition && !s.condition->test(value))
                continue;
            addMinus = value < 0 && !impliesNegative(s.condition);
            return &s;
        }
        return nullptr;
    }
    if (n == 1 || (n >= 2 && value > 0) || (n == 2 && value == 0)) {
        addMinus = value < 0;
        return &numeric_[0];
    }
    if (value < 0)
        return &numeric_[1];
    return &numeric_[std::min<std::size_t>(2, n - 1)];
}

FormattedValue NumberFormat::format(double value) const
{
    FormattedValue out;
    if (std::isnan(value)) {
        out.overflow = true;
        return out;
    }
    if (value == 0)
        value = 0; // negative zero is zero
    if (numeric_.empty()) {
        out.text = formatGeneralNumber(value);
        return out;
    }
    bool addMinus = false;
    const Section* s = sectionFor(value, addMinus);
    if (!s) {
        out.overflow = true;
        return out;
    }
    out.color = s->color;
    const double a = std::fabs(value);
    std::optional<QString> text;
    switch (s->kind) {
    case SectionKind::Empty: return out;
    case SectionKind::Date:
        // A date has no sign to show: a negative one cannot be shown.
        text = value < 0 && addMinus ? std::nullopt : formatDateSection(a, *s);
        addMinus = false;
        break;
    case SectionKind::General: text = literalsAround(*s, formatGeneralNumber(a), Token::General); break;
    case SectionKind::Text: text = literalsAround(*s, formatGeneralNumber(a), Token::TextValue); break;
    case SectionKind::Number: text = formatNumberSection(a, *s); break;
    }
    if (!text) {
        out.overflow = true;
        return out;
    }
    out.text = std::move(*text);
    if (addMinus)
        out.text.prepend(u'-');
    return out;
}

FormattedValue NumberFormat::formatText(const QString& text) const
{
    FormattedValue out;
    if (!text_) {
        out.text = text;
        return out;
    }
    out.color = text_->color;
    out.text = literalsAround(*text_, text, Token::TextValue);
    return out;
}

} // namespace sheet
