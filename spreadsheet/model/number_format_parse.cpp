// Reading one section of a format code into tokens: literals, brackets
// (colours, conditions, elapsed time, currency symbols), digit placeholders
// and date codes; then the section's layout (its kind, scaling, thousands
// separators, which m codes are minutes).
#include "model/number_format_parts.h"

#include <array>

namespace sheet::numfmt {
namespace {

// The 56 colours that [ColorN] names, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

std::uint32_t bgr(std::uint32_t rgb) { return (rgb >> 16 & 0xff) | (rgb & 0xff00) | (rgb & 0xff) << 16; }

std::optional<std::uint32_t> namedColor(const QString& name)
{
    static const struct
    {
        const char16_t* name;
        std::uint32_t rgb;
    } kNames[] = {{u"black", 0x000000},   {u"blue", 0x0000FF}, {u"cyan", 0x00FFFF},  {u"green", 0x00FF00},
                  {u"magenta", 0xFF00FF}, {u"red", 0xFF0000},  {u"white", 0xFFFFFF}, {u"yellow", 0xFFFF00}};
    for (const auto& n : kNames)
        if (name == QStringView(n.name))
            return bgr(n.rgb);
    if (name.startsWith(u"color")) {
        bool ok = false;
        const int i = name.mid(5).toInt(&ok);
        if (ok && i >= 1 && i <= 56)
            return bgr(kPalette[std::size_t(i - 1)]);
    }
    return std::nullopt;
}

std::optional<Condition> parseCondition(const QString& inner)
{
    Condition c;
    qsizetype n = 1;
    if (inner.startsWith(u"<=")) {
        c.op = Condition::LessEqual, n = 2;
    } else if (inner.startsWith(u">=")) {
        c.op = Condition::GreaterEqual, n = 2;
    } else if (inner.startsWith(u"<>")) {
        c.op = Condition::NotEqual, n = 2;
    } else if (inner.startsWith(u'<')) {
        c.op = Condition::Less;
    } else if (inner.startsWith(u'>')) {
        c.op = Condition::Greater;
    } else if (inner.startsWith(u'=')) {
        c.op = Condition::Equal;
    } else {
        return std::nullopt;
    }
    bool ok = false;
    c.operand = inner.mid(n).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return c;
}

bool isElapsed(const QString& inner)
{
    if (inner.isEmpty())
        return false;
    const QChar c = inner[0];
    return (c == u'h' || c == u'm' || c == u's') && inner.count(c) == inner.size();
}

// A bracket's content, lower case; false for an unknown bracket.
bool readBracket(const QString& raw, Section& s, QString& error)
{
    const QString inner = raw.toLower();
    if (const auto color = namedColor(inner)) {
        s.color = color;
    } else if (const auto cond = parseCondition(inner)) {
        s.condition = cond;
    } else if (isElapsed(inner)) {
        s.tokens.push_back({Token::DatePart, u'[' + inner + u']', {}});
    } else if (inner.startsWith(u'$')) {
        // A currency symbol and a locale: the symbol shows, the locale is
        // for other programs.
        const qsizetype dash = raw.indexOf(u'-');
        const QString symbol = raw.mid(1, dash < 0 ? -1 : dash - 1);
        if (!symbol.isEmpty())
            s.tokens.push_back({Token::Literal, symbol, {}});
    } else {
        error = QStringLiteral("Unknown bracket [%1]").arg(raw);
        return false;
    }
    return true;
}

bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's';
}

bool tokenize(QStringView t, Section& s, QString& error)
{
    auto literal = [&](const QString& text) { s.tokens.push_back({Token::Literal, text, {}}); };
    for (qsizetype i = 0; i < t.size();) {
        const QChar ch = t[i];
        const QStringView rest = t.mid(i);
        if (ch == u'"') {
            const qsizetype end = t.indexOf(u'"', i + 1);
            if (end < 0) {
                error = QStringLiteral("A quoted text has no closing quote");
                return false;
            }
            literal(t.mid(i + 1, end - i - 1).toString());
            i = end + 1;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            if (i + 1 >= t.size()) {
                error = QStringLiteral("%1 at the end of the code needs a character after it").arg(ch);
                return false;
            }
            // _x keeps the width of x free; *x repeats x across the cell,
            // which a text of its own cannot do.
            if (ch == u'\\')
                literal(QString(t[i + 1]));
            else if (ch == u'_')
                literal(QStringLiteral(" "));
            i += 2;
        } else if (ch == u'[') {
            const qsizetype end = t.indexOf(u']', i);
            if (end < 0) {
                error = QStringLiteral("A bracket has no closing ]");
                return false;
            }
            if (!readBracket(t.mid(i + 1, end - i - 1).toString(), s, error))
                return false;
            i = end + 1;
        } else if (ch == u'0' || ch == u'#' || ch == u'?') {
            s.tokens.push_back({Token::Digit, {}, ch});
            ++i;
        } else if (ch == u'.') {
            s.tokens.push_back({Token::Point, {}, {}});
            ++i;
        } else if (ch == u'%') {
            s.tokens.push_back({Token::Percent, {}, {}});
            ++i;
        } else if ((ch == u'E' || ch == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-')) {
            s.tokens.push_back({Token::Exponent, QString(t[i + 1]), ch});
            i += 2;
        } else if (ch == u'/' && !s.tokens.empty() && s.tokens.back().kind == Token::Digit && i + 1 < t.size()
                   && (t[i + 1] == u'0' || t[i + 1] == u'#' || t[i + 1] == u'?'
                       || (t[i + 1] >= u'1' && t[i + 1] <= u'9'))) {
            ++i;
            qsizetype j = i;
            if (t[i] != u'0' && t[i] != u'#' && t[i] != u'?')
                while (j < t.size() && t[j].isDigit())
                    ++j;
            s.tokens.push_back({Token::Slash, t.mid(i, j - i).toString(), {}});
            s.fixedDenominator = j > i ? t.mid(i, j - i).toInt() : 0;
            s.hasFraction = true;
            i = j;
        } else if (ch == u'@') {
            s.tokens.push_back({Token::TextValue, {}, {}});
            ++i;
        } else if (rest.startsWith(u"AM/PM", Qt::CaseInsensitive)) {
            s.tokens.push_back({Token::AmPm, rest.left(5).toString(), {}});
            i += 5;
        } else if (rest.startsWith(u"A/P", Qt::CaseInsensitive)) {
            s.tokens.push_back({Token::AmPm, rest.left(3).toString(), {}});
            i += 3;
        } else if (rest.startsWith(u"General", Qt::CaseInsensitive)) {
            s.tokens.push_back({Token::General, {}, {}});
            i += 7;
        } else if (isDateLetter(ch)) {
            qsizetype j = i;
            while (j < t.size() && t[j].toLower() == ch.toLower())
                ++j;
            s.tokens.push_back({Token::DatePart, t.mid(i, j - i).toString().toLower(), {}});
            i = j;
        } else {
            // Commas stay literals here; the layout decides what they do.
            s.tokens.push_back({Token::Literal, QString(ch), ch});
            ++i;
        }
    }
    return true;
}

bool isComma(const Token& t) { return t.kind == Token::Literal && t.ch == u','; }

// Commas between digit placeholders group thousands; commas after the last
// placeholder of the integer part (or of the decimals) divide by 1000.
void layOutNumber(Section& s)
{
    auto& tk = s.tokens;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].kind == Token::Percent)
            s.decimalPower += 2;
        if (tk[i].kind == Token::Exponent)
            s.hasExponent = true;
        if (!isComma(tk[i]) || i == 0 || tk[i - 1].kind != Token::Digit)
            continue;
        std::size_t j = i;
        while (j < tk.size() && isComma(tk[j]))
            ++j;
        const bool digitFollows = j < tk.size() && tk[j].kind == Token::Digit;
        bool inInteger = true;
        for (std::size_t k = 0; k < i; ++k)
            if (tk[k].kind == Token::Point || tk[k].kind == Token::Exponent || tk[k].kind == Token::Slash)
                inInteger = false;
        if (digitFollows && inInteger) {
            s.thousands = true;
        } else if (!digitFollows) {
            s.decimalPower -= 3 * int(j - i);
        } else {
            continue;
        }
        tk.erase(tk.begin() + std::ptrdiff_t(i), tk.begin() + std::ptrdiff_t(j));
        --i;
    }
}

bool isHour(const Token& t) { return t.kind == Token::DatePart && (t.text[0] == u'h' || t.text.startsWith(u"[h")); }
bool isSecond(const Token& t) { return t.kind == Token::DatePart && (t.text[0] == u's' || t.text.startsWith(u"[s")); }

// An m right after an hour or right before a second is minutes (stored as
// n or nn); a point and zeros after seconds are their decimals.
void layOutDate(Section& s)
{
    auto& tk = s.tokens;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].kind == Token::AmPm)
            s.ampm = true;
        if (tk[i].kind == Token::Point && i > 0) {
            std::size_t j = i + 1;
            while (j < tk.size() && tk[j].kind == Token::Digit && tk[j].ch == u'0')
                ++j;
            bool afterSeconds = false;
            for (std::size_t k = i; k-- > 0;)
                if (tk[k].kind == Token::DatePart) {
                    afterSeconds = isSecond(tk[k]);
                    break;
                }
            if (afterSeconds && j > i + 1) {
                s.secondDecimals = std::min<int>(int(j - i - 1), 3);
                tk[i] = {Token::DatePart, u'.' + QString(int(j - i - 1), u'0'), {}};
                tk.erase(tk.begin() + std::ptrdiff_t(i + 1), tk.begin() + std::ptrdiff_t(j));
            }
        }
        if (tk[i].kind != Token::DatePart || tk[i].text[0] != u'm' || tk[i].text.size() > 2)
            continue;
        bool minutes = false;
        for (std::size_t k = i; k-- > 0;)
            if (tk[k].kind == Token::DatePart) {
                minutes = isHour(tk[k]);
                break;
            }
        for (std::size_t k = i + 1; k < tk.size() && !minutes; ++k)
            if (tk[k].kind == Token::DatePart) {
                minutes = isSecond(tk[k]);
                break;
            }
        if (minutes)
            tk[i].text = tk[i].text.size() == 1 ? QStringLiteral("n") : QStringLiteral("nn");
    }
}

} // namespace

bool Condition::test(double x) const
{
    switch (op) {
    case Less: return x < operand;
    case LessEqual: return x <= operand;
    case Greater: return x > operand;
    case GreaterEqual: return x >= operand;
    case Equal: return x == operand;
    case NotEqual: return x != operand;
    }
    return false;
}

bool parseSection(QStringView text, Section& out, QString& error, int maxDecimals)
{
    out = Section{};
    if (!tokenize(text, out, error))
        return false;
    bool date = false, digits = false, general = false, textValue = false;
    for (const Token& t : out.tokens) {
        date |= t.kind == Token::DatePart || t.kind == Token::AmPm;
        digits |= t.kind == Token::Digit;
        general |= t.kind == Token::General;
        textValue |= t.kind == Token::TextValue;
    }
    if (date) {
        out.kind = SectionKind::Date;
        layOutDate(out);
        // Digits in a date code are only its seconds' decimals, which the
        // layout has taken.
        for (const Token& t : out.tokens)
            if (t.kind == Token::Digit || t.kind == Token::Slash) {
                error = QStringLiteral("A date code cannot hold digit placeholders");
                return false;
            }
    } else if (general) {
        out.kind = SectionKind::General;
    } else if (digits) {
        out.kind = SectionKind::Number;
        layOutNumber(out);
        int decimals = 0;
        bool afterPoint = false;
        for (const Token& t : out.tokens) {
            afterPoint = (afterPoint || t.kind == Token::Point) && t.kind != Token::Exponent;
            decimals += afterPoint && t.kind == Token::Digit;
        }
        if (decimals > maxDecimals) {
            error = QStringLiteral("A number shows at most %1 decimal places").arg(maxDecimals);
            return false;
        }
    } else if (textValue) {
        out.kind = SectionKind::Text;
    } else if (out.tokens.empty()) {
        out.kind = SectionKind::Empty;
    } else {
        out.kind = SectionKind::Number; // literals alone
    }
    return true;
}

} // namespace sheet::numfmt
