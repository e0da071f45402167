// Reading the XML parts of a package safely and quickly. Every part goes
// through XmlInput, which refuses a document type declaration outright (so
// no entity is ever defined, let alone resolved or fetched) and turns any
// parse error into a message naming the part.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <optional>

namespace sheet::xlsx {

class XmlInput {
public:
    XmlInput(const QByteArray& bytes, QString part);

    // The next start element inside the current one (depth-limited walk);
    // false at the end of the element that was current when called, or at an
    // error. Callers loop: while (in.nextChild(depth)) ...
    bool nextChild(int depth);
    // Skips the rest of the current element.
    void skip()
    {
        reader_.skipCurrentElement();
        --depth_;
    }
    // The text of the current element, nested markup skipped.
    QString text();
    QStringView name() const { return reader_.name(); }
    int depth() const { return depth_; }

    QXmlStreamAttributes attributes() const { return reader_.attributes(); }
    // Where the walk is, 0 to 1, for progress.
    double position() const { return size_ ? double(reader_.characterOffset()) / double(size_) : 1.0; }
    QStringView attribute(QLatin1StringView name) const;
    bool hasAttribute(QLatin1StringView name) const;
    // "1" and "true" are true; absent gives fallback.
    bool flag(QLatin1StringView name, bool fallback = false) const;
    std::optional<double> number(QLatin1StringView name) const;
    std::optional<qint64> integer(QLatin1StringView name) const;

    // Empty when the part was read to its end without a problem.
    QString error() const;

private:
    QXmlStreamReader reader_;
    QString part_;
    QString refusal_;
    int depth_ = 0;
    qint64 size_ = 0;
};

} // namespace sheet::xlsx
