// vCard files in and out. Reading takes versions 2.1, 3.0 and 4.0 as address
// books, mail programs and phones write them: folded lines, quoted-printable
// values with soft line breaks, per-property character sets, groups, bare 2.1
// parameters and nested 2.1 cards (AGENT), whose content is passed over.
// Writing gives vCard 4.0, folded at 75 octets.
#include "contacta/contact_import.h"

#include "platform/ansi.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cctype>
#include <climits>
#include <optional>

namespace contacta {

namespace {

constexpr int kMaxNesting = 8;

struct Line
{
    QByteArray text;
    int number = 0;
    bool quotedPrintable = false; // known once the line's colon was seen
    bool headerSeen = false;
    // How far the search for that colon got, so that a long line is not
    // searched again from its start for every piece added to it.
    qsizetype scanned = 0;
    bool inQuotes = false;
};

struct Property
{
    QByteArray name;                                       // upper case, without its group
    std::vector<std::pair<QByteArray, QByteArray>> params; // names upper case
    QByteArray value;
    int line = 0;

    QByteArray param(const char* key) const
    {
        for (const auto& [k, v] : params)
            if (k == key)
                return v;
        return {};
    }
};

[[noreturn]] void fail(int line, const QString& what)
{
    throw ImportError(QStringLiteral("line %1: %2").arg(line).arg(what));
}

// The position of sep in s outside double quotes, from `from`; -1 if none.
qsizetype indexOutsideQuotes(const QByteArray& s, char sep, qsizetype from = 0)
{
    bool quoted = false;
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        else if (s[i] == sep && !quoted)
            return i;
    }
    return -1;
}

QList<QByteArray> splitOutsideQuotes(const QByteArray& s, char sep)
{
    QList<QByteArray> parts;
    qsizetype start = 0;
    for (qsizetype at; (at = indexOutsideQuotes(s, sep, start)) >= 0; start = at + 1)
        parts.append(s.mid(start, at - start));
    parts.append(s.mid(start));
    return parts;
}

void noteHeader(Line& l)
{
    for (; !l.headerSeen && l.scanned < l.text.size(); ++l.scanned) {
        const char c = l.text[l.scanned];
        if (c == '"') {
            l.inQuotes = !l.inQuotes;
        } else if (c == ':' && !l.inQuotes) {
            l.headerSeen = true;
            l.quotedPrintable = l.text.left(l.scanned).toUpper().contains("QUOTED-PRINTABLE");
        }
    }
}

// Physical lines joined into logical ones: a line that begins with a blank or
// a tab continues the one before (RFC 2425 folding), and a quoted-printable
// value that ends in "=" goes on with the next line (a soft line break).
std::vector<Line> unfold(const QByteArray& bytes)
{
    std::vector<Line> lines;
    int number = 0;
    bool softBreak = false;
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        QByteArray text = bytes.mid(pos, end - pos);
        if (text.endsWith('\r'))
            text.chop(1);
        pos = end + 1;
        ++number;
        if (softBreak) {
            lines.back().text.chop(1);
            lines.back().text += text;
        } else if (!lines.empty() && (text.startsWith(' ') || text.startsWith('\t'))) {
            lines.back().text += text.mid(1);
        } else {
            lines.push_back({text, number});
        }
        noteHeader(lines.back());
        softBreak = lines.back().quotedPrintable && lines.back().text.endsWith('=');
    }
    return lines;
}

bool validName(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            return false;
    return true;
}

Property parseProperty(const Line& l)
{
    const qsizetype colon = indexOutsideQuotes(l.text, ':');
    const QString shown = QString::fromLatin1(l.text.left(40));
    if (colon < 0)
        fail(l.number, QStringLiteral("\"%1\" is not a vCard property").arg(shown));
    Property p;
    p.line = l.number;
    p.value = l.text.mid(colon + 1);
    const QList<QByteArray> parts = splitOutsideQuotes(l.text.left(colon), ';');
    QByteArray name = parts.front().trimmed();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    if (!validName(name))
        fail(l.number, QStringLiteral("\"%1\" is not a vCard property").arg(shown));
    p.name = name.toUpper();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0) {
            // vCard 2.1 names a type or an encoding by its value alone.
            const QByteArray bare = param.toUpper();
            const bool encoding = bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT";
            p.params.emplace_back(encoding ? "ENCODING" : "TYPE", bare);
            continue;
        }
        QByteArray value = param.mid(eq + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        p.params.emplace_back(param.left(eq).trimmed().toUpper(), value);
    }
    return p;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An "=" that starts no valid pair stays as it was.
QByteArray decodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size() && hexDigit(in[i + 1]) >= 0 && hexDigit(in[i + 2]) >= 0) {
            out += char(hexDigit(in[i + 1]) * 16 + hexDigit(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

// The value's text after its encoding and character set, or nothing when
// the character set is one the address book does not read.
std::optional<QString> decodeValue(const Property& p, QString& unreadCharset)
{
    QByteArray bytes = p.value;
    const QByteArray encoding = p.param("ENCODING").toUpper();
    if (encoding == "QUOTED-PRINTABLE") {
        bytes = decodeQuotedPrintable(bytes);
    } else if (encoding == "B" || encoding == "BASE64") {
        auto decoded = QByteArray::fromBase64Encoding(bytes.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(p.line, QStringLiteral("the value of %1 is not valid base64").arg(QString::fromLatin1(p.name)));
        bytes = *decoded;
    }
    const QByteArray charset = p.param("CHARSET").toUpper();
    if (charset.isEmpty() || charset == "UTF-8" || charset == "UTF8") {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        return utf8.hasError() ? platform::fromAnsi(bytes) : text;
    }
    if (charset == "ISO-8859-1" || charset == "ISO_8859-1" || charset == "LATIN1" || charset == "US-ASCII"
        || charset == "ASCII")
        return QString::fromLatin1(bytes);
    if (charset == "WINDOWS-1252" || charset == "CP1252")
        return platform::fromAnsi(bytes);
    unreadCharset = QString::fromLatin1(charset.left(40));
    return std::nullopt;
}

// Splits a value into its components at unescaped semicolons (when asked)
// and removes the escapes: "\n" is a line break from version 3.0 on, and a
// backslash before a comma, a semicolon or a backslash keeps that character.
QStringList components(const QString& value, bool split, bool version21)
{
    QStringList out{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value[i + 1];
            if (!version21 && (n == u'n' || n == u'N')) {
                out.back() += u'\n';
                ++i;
                continue;
            }
            if (n == u';' || n == u'\\' || (!version21 && n == u',')) {
                out.back() += n;
                ++i;
                continue;
            }
        }
        if (c == u';' && split)
            out.append(QString());
        else
            out.back() += c;
    }
    return out;
}

// 1 for the most preferred; a property that says nothing comes after any
// that is marked.
int preference(const Property& p)
{
    int rank = 101;
    for (const auto& [k, v] : p.params) {
        if (k == "PREF") {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (ok && n >= 1)
                rank = std::min(rank, n);
        } else if (k == "TYPE") {
            for (const QByteArray& t : v.split(','))
                if (t.trimmed().toUpper() == "PREF")
                    rank = 1;
        }
    }
    return rank;
}

QString birthday(const QString& value)
{
    static const QRegularExpression full(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(T.*)?$"));
    static const QRegularExpression noYear(QStringLiteral("^--(\\d{2})-?(\\d{2})$"));
    if (const auto m = full.match(value); m.hasMatch())
        return m.captured(1) + u'-' + m.captured(2) + u'-' + m.captured(3);
    if (const auto m = noYear.match(value); m.hasMatch())
        return QStringLiteral("--") + m.captured(1) + u'-' + m.captured(2);
    return value;
}

QString joinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept.append(p.trimmed());
    return kept.join(separator);
}

// One card's properties as a contact, or the reason it is skipped.
struct Card
{
    int line = 0;
    std::vector<Property> properties;
};

void addCard(ImportResult& result, const Card& card)
{
    const QString origin = QStringLiteral("the card on line %1").arg(card.line);
    QByteArray version = "3.0";
    for (const Property& p : card.properties)
        if (p.name == "VERSION")
            version = p.value.trimmed();
    if (version != "2.1" && version != "3.0" && version != "4.0") {
        result.skipped.push_back({origin, QStringLiteral("vCard version %1 is not one the address book reads")
                                              .arg(QString::fromLatin1(version.left(20)))});
        return;
    }
    const bool v21 = version == "2.1";
    QString fn, structuredName, org;
    struct Best
    {
        QStringList parts;
        int rank = INT_MAX;
        bool uri = false;
    } email, tel, adr, bday;
    for (const Property& p : card.properties) {
        QString charset;
        const bool wanted = p.name == "FN" || p.name == "N" || p.name == "ORG" || p.name == "EMAIL" || p.name == "TEL"
                            || p.name == "ADR" || p.name == "BDAY";
        if (!wanted)
            continue;
        const std::optional<QString> value = decodeValue(p, charset);
        if (!value) {
            result.skipped.push_back({origin, QStringLiteral("its text is in the character set %1, which the "
                                                             "address book does not read")
                                                  .arg(charset)});
            return;
        }
        const bool structured = p.name == "N" || p.name == "ADR" || p.name == "ORG";
        const QStringList parts = components(*value, structured, v21);
        const auto offer = [&](Best& best) {
            const int rank = preference(p);
            if (rank < best.rank)
                best = {parts, rank,
                        p.param("VALUE").toLower() == "uri" || (version == "4.0" && p.param("VALUE").isEmpty())};
        };
        if (p.name == "FN" && fn.isEmpty())
            fn = parts.front();
        else if (p.name == "N" && structuredName.isEmpty())
            // family; given; additional; prefixes; suffixes
            structuredName = joinNonEmpty(
                {parts.value(3), parts.value(1), parts.value(2), parts.value(0), parts.value(4)}, QStringLiteral(" "));
        else if (p.name == "ORG" && org.isEmpty())
            org = parts.front();
        else if (p.name == "EMAIL")
            offer(email);
        else if (p.name == "TEL")
            offer(tel);
        else if (p.name == "ADR")
            offer(adr);
        else if (p.name == "BDAY")
            offer(bday);
    }
    ImportedContact contact;
    contact.origin = origin;
    contact.fields[Name] = !fn.trimmed().isEmpty() ? fn : !structuredName.isEmpty() ? structuredName : org;
    contact.fields[Email] = email.parts.value(0);
    QString phone = tel.parts.value(0).trimmed();
    // A telephone given as a URI ("tel:+1-555-0100;ext=12"), as version 4.0
    // recommends, is stored as its number.
    if (tel.uri && phone.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        phone = phone.mid(4).section(u';', 0, 0);
    contact.fields[Tele] = phone;
    // post office box; extended address; street; locality; region; code; country
    contact.fields[Street] =
        joinNonEmpty({adr.parts.value(0), adr.parts.value(1), adr.parts.value(2)}, QStringLiteral(", "));
    contact.fields[Town] = adr.parts.value(3);
    contact.fields[Code] = adr.parts.value(5);
    contact.fields[Birth] = birthday(cleanFieldValue(bday.parts.value(0)));
    keepContact(result, std::move(contact));
}

bool isBegin(const QByteArray& t) { return t.trimmed().toUpper() == "BEGIN:VCARD"; }

bool isEnd(const QByteArray& t) { return t.trimmed().toUpper() == "END:VCARD"; }

} // namespace

ImportResult readVCards(const QByteArray& input)
{
    if (input.size() > kMaxImportBytes)
        throw ImportError(QStringLiteral("the file is larger than %1 MB").arg(kMaxImportBytes >> 20));
    QByteArray bytes = input;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        bytes = decodeImportText(bytes).toUtf8();
    else if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.mid(3);

    ImportResult result;
    std::optional<Card> card;
    int depth = 0;
    for (const Line& l : unfold(bytes)) {
        if (l.text.trimmed().isEmpty())
            continue;
        if (!card) {
            if (!isBegin(l.text))
                fail(l.number, QStringLiteral("a vCard begins with BEGIN:VCARD"));
            card = Card{l.number, {}};
            depth = 1;
            continue;
        }
        if (isBegin(l.text)) {
            if (++depth > kMaxNesting)
                fail(l.number, QStringLiteral("cards are nested too deeply"));
            continue;
        }
        if (isEnd(l.text)) {
            if (--depth == 0) {
                addCard(result, *card);
                card.reset();
            }
            continue;
        }
        Property p = parseProperty(l);
        if (depth == 1)
            card->properties.push_back(std::move(p));
    }
    if (card)
        throw ImportError(QStringLiteral("the card that begins on line %1 has no END:VCARD").arg(card->line));
    if (result.contacts.empty() && result.skipped.empty())
        throw ImportError(QStringLiteral("the file holds no vCard"));
    return result;
}

namespace {

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u',' || c == u';')
            out += u'\\';
        out += c;
    }
    return out;
}

// Lines of more than 75 octets go on in lines that begin with a blank; a
// UTF-8 sequence is never cut.
void appendFolded(QByteArray& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    qsizetype room = 75;
    while (bytes.size() - start > room) {
        qsizetype cut = start + room;
        while (cut > start && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        room = 74;
    }
    out += bytes.mid(start);
    out += "\r\n";
}

// A stored field, or nothing where the placeholder stands for an empty one.
QString given(const Fields& f, int field) { return isPlaceholder(field, f[field]) ? QString() : f[field]; }

} // namespace

QByteArray writeVCards(const std::vector<Fields>& contacts)
{
    static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})$"));
    QByteArray out;
    for (const Fields& f : contacts) {
        appendFolded(out, QStringLiteral("BEGIN:VCARD"));
        appendFolded(out, QStringLiteral("VERSION:4.0"));
        appendFolded(out, QStringLiteral("FN:") + escapeText(f[Name]));
        // The family name is taken to be the last word, as most programs
        // that read N without FN expect one there.
        const QString name = given(f, Name).simplified();
        const qsizetype space = name.lastIndexOf(u' ');
        const QString family = space < 0 ? QString() : name.mid(space + 1);
        const QString first = space < 0 ? name : name.left(space);
        appendFolded(out, QStringLiteral("N:%1;%2;;;").arg(escapeText(family), escapeText(first)));
        if (const QString email = given(f, Email); !email.isEmpty())
            appendFolded(out, QStringLiteral("EMAIL:") + escapeText(email));
        if (const QString tel = given(f, Tele); !tel.isEmpty())
            appendFolded(out, QStringLiteral("TEL;VALUE=text:") + escapeText(tel));
        const QString street = given(f, Street), town = given(f, Town), code = given(f, Code);
        if (!street.isEmpty() || !town.isEmpty() || !code.isEmpty())
            appendFolded(
                out, QStringLiteral("ADR:;;%1;%2;;%3;").arg(escapeText(street), escapeText(town), escapeText(code)));
        if (const QString birth = given(f, Birth); !birth.isEmpty()) {
            const auto m = isoDate.match(birth);
            appendFolded(out, m.hasMatch() ? QStringLiteral("BDAY:") + m.captured(1) + m.captured(2) + m.captured(3)
                                           : QStringLiteral("BDAY;VALUE=text:") + escapeText(birth));
        }
        appendFolded(out, QStringLiteral("END:VCARD"));
    }
    return out;
}

} // namespace contacta
