// The pull parser over one part. Every index is checked against the end of
// the bytes in hand; where a token runs past them and the source has more,
// the scan gives More, the window is refilled and the token scanned again
// from its start, so that a token is only ever taken whole and the result
// is the same wherever the stream was cut. Nesting is limited so that a
// hostile part cannot exhaust the stack of open elements.
#include "io/xlsx/xml_input.h"

#include "io/read_limits.h"
#include "io/xlsx/xml_references.h"

#include <algorithm>
#include <cstring>

namespace sheet::xlsx {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameEnd(char c) { return isSpace(c) || c == '>' || c == '/' || c == '='; }

// The tokens of a worksheet are a few bytes each, so short runs are
// searched by hand, where a library call per run costs more than the
// search; longer ones go to memchr.
qsizetype findByte(QByteArrayView bytes, qsizetype from, char c)
{
    constexpr qsizetype kByHand = 32;
    const char* const p = bytes.data();
    const qsizetype n = bytes.size();
    const qsizetype stop = std::min(n, from + kByHand);
    for (qsizetype i = from; i < stop; ++i)
        if (p[i] == c)
            return i;
    if (stop >= n)
        return -1;
    const void* found = std::memchr(p + stop, c, size_t(n - stop));
    return found ? static_cast<const char*>(found) - p : -1;
}

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.data()[i] != b.data()[i])
            return false;
    return true;
}

QByteArrayView localName(QByteArrayView qualified)
{
    const qsizetype colon = findByte(qualified, 0, ':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

QByteArray utf16ToUtf8(QByteArrayView bytes, bool little)
{
    QString text;
    text.resize((bytes.size() - 2) / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto lo = quint8(bytes[2 + 2 * i + (little ? 0 : 1)]);
        const auto hi = quint8(bytes[2 + 2 * i + (little ? 1 : 0)]);
        text[i] = QChar(char16_t(lo | hi << 8));
    }
    return text.toUtf8();
}

qint64 countLines(QByteArrayView bytes)
{
    qint64 lines = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        const void* found = std::memchr(at, '\n', size_t(end - at));
        if (!found)
            break;
        ++lines;
        at = static_cast<const char*>(found) + 1;
    }
    return lines;
}

bool isUtf16(QByteArrayView bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

// One character of UTF-8 from p (not ASCII) as XML allows it: the shortest
// form, no surrogate, nothing past U+10FFFF, and not U+FFFE or U+FFFF. Its
// length, or 0.
int xmlCharLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned c = p[0];
    int length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : low;
        high = c == 0xED ? 0x9F : high;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : low;
        high = c == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)
        return 0;
    return length;
}

// Whether bytes are characters XML allows: tab, line feed, carriage return,
// and U+0020 on as well-formed UTF-8. Eight bytes of printable ASCII, the
// bulk of a worksheet, are passed at once.
bool isXmlText(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    constexpr quint64 kSpaces = 0x2020202020202020, kHighBits = 0x8080808080808080;
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            // A high bit is set where a byte is 0x80 or more, or below 0x20.
            if (((word | ((word - kSpaces) & ~word)) & kHighBits) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned c = *p;
        if (c >= 0x20 && c < 0x80) {
            ++p;
        } else if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                return false;
            ++p;
        } else {
            const int length = xmlCharLength(p, end);
            if (length == 0)
                return false;
            p += length;
        }
    }
    return true;
}

} // namespace

XmlInput::XmlInput(const QByteArray& bytes, QString part) : part_(std::move(part)) { takeWhole(bytes); }

XmlInput::XmlInput(ByteSource& source, QString part, qsizetype window)
    : storage_(std::max<qsizetype>(1, window), Qt::Uninitialized), data_(storage_.constData(), 0), source_(&source),
      sourceDone_(false), total_(source.size()), part_(std::move(part))
{
    // Enough for a byte-order mark, however small the window.
    while (data_.size() < 3 && refill()) {
    }
    if (isUtf16(data_)) {
        // Rare enough to be read whole and converted at once.
        QByteArray whole = data_.toByteArray();
        readRestOfSource(whole);
        source_ = nullptr;
        takeWhole(whole);
    } else if (data_.startsWith("\xEF\xBB\xBF")) {
        pos_ = 3;
    }
}

// Parts are UTF-8 or, rarely, UTF-16 with a byte-order mark.
void XmlInput::takeWhole(const QByteArray& bytes)
{
    base_ = 0;
    pos_ = 0;
    if (isUtf16(bytes)) {
        storage_ = utf16ToUtf8(bytes, bytes.startsWith("\xFF\xFE"));
        data_ = storage_;
    } else {
        // A share of the caller's bytes, not a view of them: a temporary
        // buffer handed in lives as long as the parser.
        storage_ = bytes;
        data_ = storage_;
        if (data_.startsWith("\xEF\xBB\xBF"))
            pos_ = 3;
    }
    total_ = data_.size();
}

void XmlInput::readRestOfSource(QByteArray& into)
{
    constexpr qsizetype kStep = qsizetype(1) << 20;
    while (true) {
        const qsizetype at = into.size();
        into.resize(at + kStep);
        const qsizetype got = source_->read(into.data() + at, kStep);
        into.resize(at + got);
        if (got == 0)
            break;
    }
    sourceEnded();
}

// The source gave its last byte; whether it was whole is known now.
void XmlInput::sourceEnded()
{
    sourceDone_ = true;
    sourceError_ = source_->error();
    if (!sourceError_.isEmpty() && !problem_)
        problem_ = "could not be read";
}

// Drops what is before the current token, moves the rest to the front and
// fills the window up; a window the token fills alone is doubled first.
// false when no byte came.
bool XmlInput::refill()
{
    if (sourceDone_ || !source_)
        return false;
    if (heldInWindow_) {
        heldCopy_ = held_.toByteArray();
        held_ = heldCopy_;
        heldInWindow_ = false;
    }
    linesBefore_ += countLines(data_.first(pos_));
    const qsizetype kept = data_.size() - pos_;
    char* const window = storage_.data();
    std::memmove(window, window + pos_, size_t(kept));
    base_ += pos_;
    pos_ = 0;
    if (kept == storage_.size()) {
        // One token this large is no part of a workbook; growing for it
        // would let a small zip take gigabytes.
        if (storage_.size() >= io::kMaxXmlToken)
            return refuse("holds a text or tag larger than 8 MiB");
        storage_.resize(std::min(storage_.size() * 2, io::kMaxXmlToken));
    }
    qsizetype filled = kept;
    while (filled < storage_.size()) {
        const qsizetype got = source_->read(storage_.data() + filled, storage_.size() - filled);
        if (got == 0) {
            sourceEnded();
            break;
        }
        filled += got;
    }
    data_ = QByteArrayView(storage_.constData(), filled);
    return filled > kept;
}

// After a problem the rest of a stream is still inflated: when the bytes
// are damaged, that is the better message.
void XmlInput::drainSource()
{
    char scratch[4096];
    while (source_->read(scratch, sizeof scratch) > 0) {
    }
    sourceEnded();
}

bool XmlInput::fail(const char* what)
{
    if (!problem_) {
        problem_ = what;
        problemLine_ = linesBefore_ + countLines(data_.first(std::min(pos_, data_.size()))) + 1;
        if (source_ && !sourceDone_)
            drainSource();
    }
    return false;
}

// For what is well-formed but beyond the caps: the message names the cap.
bool XmlInput::refuse(const char* what)
{
    if (!problem_)
        refused_ = true;
    return fail(what);
}

double XmlInput::position() const
{
    if (total_ <= 0)
        return 1.0;
    return std::min(1.0, double(base_ + pos_) / double(total_));
}

XmlInput::Token XmlInput::readMarkupDeclaration()
{
    const QByteArrayView rest = data_.sliced(pos_);
    if (rest.size() < 9 && !sourceDone_)
        return Token::More;
    if (rest.startsWith("<!--")) {
        const qsizetype end = data_.indexOf("-->", pos_ + 4);
        if (end < 0 && !sourceDone_)
            return Token::More;
        if (end < 0)
            return fail("ends too early"), Token::Failed;
        pos_ = end + 3;
        return Token::Skip;
    }
    if (rest.startsWith("<![CDATA[")) {
        const qsizetype end = data_.indexOf("]]>", pos_ + 9);
        if (end < 0 && !sourceDone_)
            return Token::More;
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

// Start when the attributes run up to the tag's ">" or "/".
XmlInput::Token XmlInput::readAttributes(qsizetype& at)
{
    attributes_.clear();
    const qsizetype n = data_.size();
    while (true) {
        while (at < n && isSpace(data_[at]))
            ++at;
        if (moreToCome(at))
            return Token::More;
        if (at >= n)
            return fail("ends too early"), Token::Failed;
        if (data_[at] == '>' || data_[at] == '/')
            return Token::Start;
        const qsizetype nameStart = at;
        while (at < n && !isNameEnd(data_[at]))
            ++at;
        const QByteArrayView attrName = data_.sliced(nameStart, at - nameStart);
        while (at < n && isSpace(data_[at]))
            ++at;
        if (moreToCome(at))
            return Token::More;
        if (at >= n || data_[at] != '=' || attrName.isEmpty())
            return fail("has an attribute without a value"), Token::Failed;
        ++at;
        while (at < n && isSpace(data_[at]))
            ++at;
        if (moreToCome(at))
            return Token::More;
        if (at >= n || (data_[at] != '"' && data_[at] != '\''))
            return fail("has an attribute value without quotes"), Token::Failed;
        const char quote = data_[at];
        const qsizetype end = findByte(data_, at + 1, quote);
        if (end < 0 && !sourceDone_)
            return Token::More;
        if (end < 0)
            return fail("ends too early"), Token::Failed;
        const QByteArrayView value = data_.sliced(at + 1, end - at - 1);
        if (findByte(value, 0, '<') >= 0)
            return fail("has a \"<\" inside an attribute value"), Token::Failed;
        if (attributes_.size() >= size_t(io::kMaxXmlAttributes))
            return refuse("has an element with more than 256 attributes"), Token::Failed;
        if (const Token t = checkReferences(value); t != Token::Start)
            return t;
        for (const Attribute& seen : attributes_)
            if (sameBytes(seen.name, attrName))
                return fail("has the same attribute twice in one element"), Token::Failed;
        attributes_.push_back({attrName, value});
        at = end + 1;
    }
}

// Values are decoded only when asked for, but one with a bad reference
// makes the part not well-formed whether or not anyone asks.
XmlInput::Token XmlInput::checkReferences(QByteArrayView value)
{
    if (findByte(value, 0, '&') < 0)
        return Token::Start;
    scratch_.clear();
    switch (appendDecoded(value, scratch_)) {
    case Decoding::Ok: return Token::Start;
    case Decoding::BadReference: return fail("has a bad character reference"), Token::Failed;
    case Decoding::Entity: return refuse("refers to an entity, which is not allowed"), Token::Failed;
    }
    return Token::Failed;
}

XmlInput::Token XmlInput::readEndTag(qsizetype at)
{
    const qsizetype n = data_.size();
    const qsizetype nameStart = at;
    while (at < n && !isNameEnd(data_[at]))
        ++at;
    const QByteArrayView tagName = data_.sliced(nameStart, at - nameStart);
    while (at < n && isSpace(data_[at]))
        ++at;
    if (moreToCome(at))
        return Token::More;
    if (tagName.isEmpty())
        return fail("has a tag without a name"), Token::Failed;
    if (at >= n)
        return fail("ends too early"), Token::Failed;
    if (data_[at] != '>' || openStarts_.empty()
        || !sameBytes(QByteArrayView(openNames_).sliced(openStarts_.back()), tagName))
        return fail("has an end tag that does not match"), Token::Failed;
    openNames_.resize(openStarts_.back());
    openStarts_.pop_back();
    pos_ = at + 1;
    return Token::End;
}

XmlInput::Token XmlInput::readTag()
{
    const qsizetype n = data_.size();
    qsizetype at = pos_ + 1;
    if (moreToCome(at))
        return Token::More;
    if (at >= n)
        return fail("ends too early"), Token::Failed;
    const char c = data_[at];
    if (c == '?') {
        const qsizetype end = data_.indexOf("?>", at);
        if (end < 0 && !sourceDone_)
            return Token::More;
        if (end < 0)
            return fail("ends too early"), Token::Failed;
        pos_ = end + 2;
        return Token::Skip;
    }
    if (c == '!')
        return readMarkupDeclaration();
    if (c == '/')
        return readEndTag(at + 1);
    const qsizetype nameStart = at;
    while (at < n && !isNameEnd(data_[at]))
        ++at;
    if (moreToCome(at))
        return Token::More;
    const QByteArrayView tagName = data_.sliced(nameStart, at - nameStart);
    if (tagName.isEmpty())
        return fail("has a tag without a name"), Token::Failed;
    if (const Token t = readAttributes(at); t != Token::Start)
        return t;
    const bool selfClosing = data_[at] == '/';
    if (selfClosing && moreToCome(at + 1))
        return Token::More;
    if (selfClosing && (at + 1 >= n || data_[at + 1] != '>'))
        return fail("has a \"/\" that ends no tag"), Token::Failed;
    pos_ = at + (selfClosing ? 2 : 1);
    if (openStarts_.empty() && sawRoot_)
        return fail("has more than one root element"), Token::Failed;
    if (openStarts_.size() >= size_t(io::kMaxXmlDepth))
        return refuse("nests elements more than 256 deep"), Token::Failed;
    emptyElement_ = selfClosing;
    sawRoot_ = true;
    name_ = localName(tagName);
    if (!emptyElement_) {
        openStarts_.push_back(quint32(openNames_.size()));
        openNames_.append(tagName.data(), size_t(tagName.size()));
    }
    return Token::Start;
}

XmlInput::Token XmlInput::next()
{
    Token t = Token::Skip;
    while (t == Token::Skip)
        t = nextToken();
    if (t == Token::End && openStarts_.empty())
        readToEnd();
    return t;
}

// After the root only white space, comments and processing instructions may
// follow, and a stream is read to its end, where its damage shows. A second
// root fails in readTag, so this ends in Done or Failed.
void XmlInput::readToEnd()
{
    Token t = Token::Skip;
    while (t == Token::Skip)
        t = nextToken();
}

// Every token is checked for its characters once it is whole; a UTF-8
// sequence never spans two tokens, which begin and end at "<" or ">".
XmlInput::Token XmlInput::nextToken()
{
    while (true) {
        const qsizetype start = pos_;
        const Token t = scanToken();
        if (t == Token::More) {
            refill();
            continue;
        }
        if (t != Token::Failed && !isXmlText(data_.sliced(start, pos_ - start))) {
            pos_ = start;
            return fail("holds a byte that is not UTF-8 or a character XML does not allow"), Token::Failed;
        }
        return t;
    }
}

XmlInput::Token XmlInput::scanToken()
{
    if (problem_)
        return Token::Failed;
    const qsizetype n = data_.size();
    if (pos_ >= n) {
        if (!sourceDone_)
            return Token::More;
        if (!openStarts_.empty() || !sawRoot_)
            return fail("ends too early"), Token::Failed;
        return Token::Done;
    }
    if (data_[pos_] == '<')
        return readTag();
    const qsizetype lt = findByte(data_, pos_, '<');
    if (lt < 0 && !sourceDone_)
        return Token::More;
    const qsizetype end = lt < 0 ? n : lt;
    if (end - pos_ > io::kMaxXmlToken)
        return refuse("holds a text or tag larger than 8 MiB"), Token::Failed;
    text_ = data_.sliced(pos_, end - pos_);
    pos_ = end;
    if (openStarts_.empty()) {
        for (char ch : text_)
            if (!isSpace(ch))
                return fail("has text outside its root element"), Token::Failed;
        return Token::Skip;
    }
    textIsRaw_ = findByte(text_, 0, '&') < 0;
    if (textIsRaw_)
        return Token::Text;
    decoded_.clear();
    switch (appendDecoded(text_, decoded_)) {
    case Decoding::Ok: return Token::Text;
    case Decoding::BadReference: return fail("has a bad character reference"), Token::Failed;
    case Decoding::Entity: refused_ = true; return fail("refers to an entity, which is not allowed"), Token::Failed;
    }
    return Token::Failed;
}

} // namespace sheet::xlsx
