// Walking the elements of a part over the token stream: children at a
// depth, skipping, gathering text, and the attributes of the current
// element, with the message for the first problem met.
#include "io/xlsx/xml_input.h"

#include "io/read_limits.h"

#include "io/xlsx/xml_references.h"

#include <charconv>
#include <cstring>

namespace sheet::xlsx {

// A self-closing root ends the document here: the rest is read now, not
// when the tag was, so that its name and attributes stayed valid till now.
void XmlInput::closeEmptyElement()
{
    emptyElement_ = false;
    --depth_;
    if (openStarts_.empty())
        readToEnd();
}

bool XmlInput::nextChild(int depth)
{
    // A self-closing element ends as soon as it starts.
    if (emptyElement_) {
        closeEmptyElement();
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
        case Token::Failed:
        case Token::More: return false;
        }
    }
}

void XmlInput::skip()
{
    if (emptyElement_) {
        closeEmptyElement();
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
        case Token::Failed:
        case Token::More: return;
        }
    }
}

QByteArrayView XmlInput::textBytes()
{
    if (emptyElement_) {
        closeEmptyElement();
        return {};
    }
    // Mostly one run of text without references, then the end tag: that
    // run is returned where it lies (or, when the window moved on while the
    // end tag was read, from the copy refill made of it).
    held_ = {};
    QByteArray joined;
    bool isJoined = false;
    int nested = 0;
    while (true) {
        switch (next()) {
        case Token::Text:
            if (nested > 0)
                break;
            if (!isJoined && held_.isNull() && textIsRaw_) {
                held_ = text_;
                heldInWindow_ = true;
            } else {
                if (!isJoined)
                    joined = held_.toByteArray();
                isJoined = true;
                heldInWindow_ = false;
                joined += textIsRaw_ ? text_ : QByteArrayView(decoded_);
                if (joined.size() > io::kMaxXmlToken) {
                    heldInWindow_ = false;
                    refuse("holds a text or tag larger than 8 MiB");
                    return {};
                }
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
                heldInWindow_ = false;
                if (!isJoined)
                    return held_;
                decoded_ = std::move(joined);
                return decoded_;
            }
            break;
        case Token::Done:
        case Token::Failed:
        case Token::Skip:
        case Token::More: heldInWindow_ = false; return {};
        }
    }
}

QString XmlInput::text() { return QString::fromUtf8(textBytes()); }

// Called a few times for each of a million cells with names of a letter
// or two: compared in place, without measuring the wanted name first.
const XmlInput::Attribute* XmlInput::findAttribute(const char* name) const
{
    for (const Attribute& a : attributes_) {
        const char* const have = a.name.data();
        const qsizetype n = a.name.size();
        qsizetype i = 0;
        while (i < n && name[i] != '\0' && have[i] == name[i])
            ++i;
        if (i == n && name[i] == '\0')
            return &a;
    }
    return nullptr;
}

QByteArrayView XmlInput::rawAttribute(const char* name) const
{
    const Attribute* a = findAttribute(name);
    return a ? a->value : QByteArrayView();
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

bool XmlInput::hasAttribute(const char* name) const { return findAttribute(name) != nullptr; }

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
    if (!sourceError_.isEmpty())
        return sourceError_;
    if (!problem_)
        return {};
    if (refused_)
        return QStringLiteral("the part \"%1\" %2").arg(part_, QLatin1String(problem_));
    if (std::strcmp(problem_, "ends too early") == 0)
        return QStringLiteral("the part \"%1\" ends too early").arg(part_);
    return QStringLiteral("the part \"%1\" is not well-formed XML (line %2: it %3)")
        .arg(part_)
        .arg(problemLine_)
        .arg(QLatin1String(problem_));
}
} // namespace sheet::xlsx
