// The pull parser over one part. Every index is checked against the end of
// the bytes; nesting is limited so that a hostile part cannot exhaust the
// stack of open elements.
#include "io/xlsx/xml_input.h"

#include <charconv>
#include <cstring>

namespace sheet::xlsx {
namespace {

constexpr int kMaxDepth = 256;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameEnd(char c)
{
    return isSpace(c) || c == '>' || c == '/' || c == '=';
}

QByteArrayView localName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

enum class Decoding { Ok, BadReference, Entity };

// Appends raw with its references decoded.
Decoding appendDecoded(QByteArrayView raw, QByteArray& out)
{
    qsizetype i = 0;
    while (i < raw.size()) {
        const qsizetype amp = raw.indexOf('&', i);
        if (amp < 0) {
            out.append(raw.data() + i, raw.size() - i);
            break;
        }
        out.append(raw.data() + i, amp - i);
        const qsizetype semi = raw.indexOf(';', amp);
        if (semi < 0 || semi - amp > 12)
            return Decoding::BadReference;
        const QByteArrayView ref = raw.sliced(amp + 1, semi - amp - 1);
        if (ref == "lt") {
            out += '<';
        } else if (ref == "gt") {
            out += '>';
        } else if (ref == "amp") {
            out += '&';
        } else if (ref == "quot") {
            out += '"';
        } else if (ref == "apos") {
            out += '\'';
        } else if (ref.startsWith('#') && ref.size() > 1) {
            const bool hex = ref[1] == 'x';
            const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
            unsigned code = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || code == 0 || code > 0x10FFFF
                || (code >= 0xD800 && code < 0xE000))
                return Decoding::BadReference;
            appendUtf8(out, char32_t(code));
        } else {
            return Decoding::Entity;
        }
        i = semi + 1;
    }
    return Decoding::Ok;
}

} // namespace

XmlInput::XmlInput(const QByteArray& bytes, QString part) : part_(std::move(part))
{
    // Parts are UTF-8 or, rarely, UTF-16 with a byte-order mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QString text;
        text.resize((bytes.size() - 2) / 2);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto lo = quint8(bytes[2 + 2 * i + (little ? 0 : 1)]);
            const auto hi = quint8(bytes[2 + 2 * i + (little ? 1 : 0)]);
            text[i] = QChar(char16_t(lo | hi << 8));
        }
        storage_ = text.toUtf8();
        data_ = storage_;
    } else {
        data_ = bytes;
        if (data_.startsWith("\xEF\xBB\xBF"))
            pos_ = 3;
    }
}

bool XmlInput::fail(const char* what)
{
    if (!problem_) {
        problem_ = what;
        problemAt_ = pos_;
    }
    return false;
}

XmlInput::Token XmlInput::readMarkupDeclaration()
{
    const QByteArrayView rest = data_.sliced(pos_);
    if (rest.startsWith("<!--")) {
        const qsizetype end = data_.indexOf("-->", pos_ + 4);
        if (end < 0)
            return fail("ends too early"), Token::Failed;
        pos_ = end + 3;
        return Token::Skip;
    }
    if (rest.startsWith("<![CDATA[")) {
        const qsizetype end = data_.indexOf("]]>", pos_ + 9);
        if (end < 0)
            return fail("ends too early"), Token::Failed;
        text_ = data_.sliced(pos_ + 9, end - pos_ - 9);
        textIsRaw_ = true;
        pos_ = end + 3;
        return Token::Text;
    }
    refused_ = true;
    fail("declares a document type, which is not allowed");
    return Token::Failed;
}

bool XmlInput::readAttributes(qsizetype& at)
{
    attributes_.clear();
    const qsizetype n = data_.size();
    while (true) {
        while (at < n && isSpace(data_[at]))
            ++at;
        if (at >= n)
            return fail("ends too early");
        if (data_[at] == '>' || data_[at] == '/')
            return true;
        const qsizetype nameStart = at;
        while (at < n && !isNameEnd(data_[at]))
            ++at;
        const QByteArrayView attrName = data_.sliced(nameStart, at - nameStart);
        while (at < n && isSpace(data_[at]))
            ++at;
        if (at >= n || data_[at] != '=' || attrName.isEmpty())
            return fail("has an attribute without a value");
        ++at;
        while (at < n && isSpace(data_[at]))
            ++at;
        if (at >= n || (data_[at] != '"' && data_[at] != '\''))
            return fail("has an attribute value without quotes");
        const char quote = data_[at];
        const qsizetype end = data_.indexOf(quote, at + 1);
        if (end < 0)
            return fail("ends too early");
        const QByteArrayView value = data_.sliced(at + 1, end - at - 1);
        if (value.contains('<'))
            return fail("has a \"<\" inside an attribute value");
        attributes_.push_back({attrName, value});
        at = end + 1;
    }
}

XmlInput::Token XmlInput::readTag()
{
    const qsizetype n = data_.size();
    qsizetype at = pos_ + 1;
    if (at >= n)
        return fail("ends too early"), Token::Failed;
    const char c = data_[at];
    if (c == '?') {
        const qsizetype end = data_.indexOf("?>", at);
        if (end < 0)
            return fail("ends too early"), Token::Failed;
        pos_ = end + 2;
        return Token::Skip;
    }
    if (c == '!')
        return readMarkupDeclaration();
    const bool closing = c == '/';
    if (closing)
        ++at;
    const qsizetype nameStart = at;
    while (at < n && !isNameEnd(data_[at]))
        ++at;
    const QByteArrayView tagName = data_.sliced(nameStart, at - nameStart);
    if (tagName.isEmpty())
        return fail("has a tag without a name"), Token::Failed;
    if (closing) {
        while (at < n && isSpace(data_[at]))
            ++at;
        if (at >= n)
            return fail("ends too early"), Token::Failed;
        if (data_[at] != '>' || open_.empty() || open_.back() != tagName)
            return fail("has an end tag that does not match"), Token::Failed;
        open_.pop_back();
        pos_ = at + 1;
        return Token::End;
    }
    if (!readAttributes(at))
        return Token::Failed;
    emptyElement_ = data_[at] == '/';
    if (emptyElement_ && (at + 1 >= n || data_[at + 1] != '>'))
        return fail("has a \"/\" that ends no tag"), Token::Failed;
    pos_ = at + (emptyElement_ ? 2 : 1);
    if (open_.empty() && sawRoot_)
        return fail("has more than one root element"), Token::Failed;
    if (open_.size() >= kMaxDepth)
        return fail("nests elements too deeply"), Token::Failed;
    sawRoot_ = true;
    name_ = localName(tagName);
    if (!emptyElement_)
        open_.push_back(tagName);
    return Token::Start;
}

XmlInput::Token XmlInput::next()
{
    Token t = Token::Skip;
    while (t == Token::Skip)
        t = nextToken();
    return t;
}

XmlInput::Token XmlInput::nextToken()
{
    if (problem_)
        return Token::Failed;
    const qsizetype n = data_.size();
    if (pos_ >= n) {
        if (!open_.empty() || !sawRoot_)
            return fail("ends too early"), Token::Failed;
        return Token::Done;
    }
    if (data_[pos_] == '<')
        return readTag();
    const qsizetype lt = data_.indexOf('<', pos_);
    const qsizetype end = lt < 0 ? n : lt;
    text_ = data_.sliced(pos_, end - pos_);
    pos_ = end;
    if (open_.empty()) {
        for (char ch : text_)
            if (!isSpace(ch))
                return fail("has text outside its root element"), Token::Failed;
        return Token::Skip;
    }
    textIsRaw_ = !text_.contains('&');
    if (textIsRaw_)
        return Token::Text;
    decoded_.clear();
    switch (appendDecoded(text_, decoded_)) {
    case Decoding::Ok: return Token::Text;
    case Decoding::BadReference: return fail("has a bad character reference"), Token::Failed;
    case Decoding::Entity:
        refused_ = true;
        return fail("refers to an entity, which is not allowed"), Token::Failed;
    }
    return Token::Failed;
}

bool XmlInput::nextChild(int depth)
{
    // A self-closing element ends as soon as it starts.
    if (emptyElement_) {
        emptyElement_ = false;
        --depth_;
        if (depth_ < depth)
            return false;
    }
    while (true) {
        switch (next()) {
        case Token::Start:
            ++depth_;
            if (depth_ == depth + 1)
                return true;
            skip();
            break;
        case Token::End:
            --depth_;
            if (depth_ < depth)
                return false;
            break;
        case Token::Text:
        case Token::Skip: break;
        case Token::Done:
        case Token::Failed: return false;
        }
    }
}

void XmlInput::skip()
{
    if (emptyElement_) {
        emptyElement_ = false;
        --depth_;
        return;
    }
    int nested = 0;
    while (true) {
        switch (next()) {
        case Token::Start:
            if (!emptyElement_)
                ++nested;
            emptyElement_ = false;
            break;
        case Token::End:
            if (nested-- == 0) {
                --depth_;
                return;
            }
            break;
        case Token::Text:
        case Token::Skip: break;
        case Token::Done:
        case Token::Failed: return;
        }
    }
}

QByteArrayView XmlInput::textBytes()
{
    if (emptyElement_) {
        emptyElement_ = false;
        --depth_;
        return {};
    }
    // Mostly one run of text without references, then the end tag: that
    // run is returned where it lies.
    QByteArrayView single;
    QByteArray joined;
    bool isJoined = false;
    int nested = 0;
    while (true) {
        switch (next()) {
        case Token::Text:
            if (nested > 0)
                break;
            if (!isJoined && single.isNull() && textIsRaw_) {
                single = text_;
            } else {
                if (!isJoined)
                    joined = single.toByteArray();
                isJoined = true;
                joined += textIsRaw_ ? text_ : QByteArrayView(decoded_);
            }
            break;
        case Token::Start:
            if (!emptyElement_)
                ++nested;
            emptyElement_ = false;
            break;
        case Token::End:
            if (nested-- == 0) {
                --depth_;
                if (!isJoined)
                    return single;
                decoded_ = std::move(joined);
                return decoded_;
            }
            break;
        case Token::Done:
        case Token::Failed:
        case Token::Skip: return {};
        }
    }
}

QString XmlInput::text()
{
    return QString::fromUtf8(textBytes());
}

QByteArrayView XmlInput::rawAttribute(const char* name) const
{
    const QByteArrayView wanted(name);
    for (const Attribute& a : attributes_)
        if (a.name == wanted)
            return a.value;
    return {};
}

QString XmlInput::attribute(const char* name) const
{
    const QByteArrayView raw = rawAttribute(name);
    if (!raw.contains('&'))
        return QString::fromUtf8(raw);
    QByteArray out;
    if (appendDecoded(raw, out) != Decoding::Ok)
        return {};
    return QString::fromUtf8(out);
}

bool XmlInput::hasAttribute(const char* name) const
{
    const QByteArrayView wanted(name);
    for (const Attribute& a : attributes_)
        if (a.name == wanted)
            return true;
    return false;
}

bool XmlInput::flag(const char* name, bool fallback) const
{
    const QByteArrayView v = rawAttribute(name);
    if (v.isEmpty())
        return fallback;
    return v == "1" || v == "true";
}

std::optional<double> XmlInput::number(const char* name) const
{
    const QByteArrayView v = rawAttribute(name);
    double d = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    if (v.isEmpty() || r.ec != std::errc() || r.ptr != v.data() + v.size())
        return std::nullopt;
    return d;
}

std::optional<qint64> XmlInput::integer(const char* name) const
{
    const QByteArrayView v = rawAttribute(name);
    long long i = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), i);
    if (v.isEmpty() || r.ec != std::errc() || r.ptr != v.data() + v.size())
        return std::nullopt;
    return qint64(i);
}

QString XmlInput::error() const
{
    if (!problem_)
        return {};
    if (refused_)
        return QStringLiteral("the part \"%1\" %2").arg(part_, QLatin1String(problem_));
    if (std::strcmp(problem_, "ends too early") == 0)
        return QStringLiteral("the part \"%1\" ends too early").arg(part_);
    const qsizetype line = data_.first(std::min(problemAt_, data_.size())).count('\n') + 1;
    return QStringLiteral("the part \"%1\" is not well-formed XML (line %2: it %3)")
        .arg(part_)
        .arg(line)
        .arg(QLatin1String(problem_));
}

} // namespace sheet::xlsx
