// Formatting with number-format codes: a code is split into sections, the
// section for the value is read into tokens, and the tokens are filled with
// digits or with the parts of a date.
#include "formula/functions/text_format.h"
#include "formula/functions/helpers.h"
#include "formula/functions/text_format_parts.h"
#include "model/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sheet::fn {

using namespace format;

namespace {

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

// ---- numbers -------------------------------------------------------------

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

// Text goes through the fourth section or a section with @; with neither
// it stays as it is.
std::optional<QString> formatText(const QString& text, const std::vector<QString>& sections)
{
    qsizetype textSection = sections.size() == 4 ? 3 : -1;
    for (qsizetype i = 0; i < qsizetype(sections.size()) && textSection < 0; ++i)
        if (sections[size_t(i)].contains(u'@'))
            textSection = i;
    if (textSection < 0)
        return text;
    const auto tk = tokenize(sections[size_t(textSection)]);
    if (!tk)
        return std::nullopt;
    QString out;
    for (const Token& t : *tk)
        out += t.kind == Token::Text ? text : (t.kind == Token::Literal ? t.text : QString());
    return out;
}

} // namespace

namespace format {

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

} // namespace format

std::optional<QString> formatWithCode(const Value& value, QStringView code)
{
    const std::vector<QString> sections = splitFormatSections(code);
    if (sections.size() > 4)
        return std::nullopt;
    if (value.isText())
        return formatText(value.asText(), sections);
    const double x = value.isNumber() ? value.asNumber() : (value.isBoolean() ? double(value.asBoolean()) : 0);
    qsizetype pick = 0;
    if (x < 0 && sections.size() >= 2)
        pick = 1;
    else if (x == 0 && sections.size() >= 3)
        pick = 2;
    const auto tk = tokenize(sections[size_t(pick)]);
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
