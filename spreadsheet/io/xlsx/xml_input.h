// Reading the XML parts of a package safely and quickly. The parts of a
// workbook use a small, regular subset of XML, and a sheet of a million
// cells is tens of megabytes of it, so this is a pull parser of our own over
// the UTF-8 bytes: elements, attributes, text, CDATA, comments and
// processing instructions, the five predefined entities and character
// references. A document type declaration is refused outright, so no entity
// is ever defined, let alone resolved or fetched; any other entity is an
// error. Element names are compared without their namespace prefix.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace sheet::xlsx {

class XmlInput {
public:
    XmlInput(const QByteArray& bytes, QString part);

    // The next start element inside the current one; false at the end of
    // the element that was current when called (or at an error). Elements
    // deeper than depth + 1 are skipped. Callers loop:
    // while (in.nextChild(depth)) ...
    bool nextChild(int depth);
    // Skips the rest of the current element.
    void skip();
    // The text of the current element (nested markup skipped), consuming it.
    QString text();
    // The same as raw bytes, valid until the next call; for numbers and
    // indices, which hold no markup. Entities are decoded into a buffer.
    QByteArrayView textBytes();
    // The current element's name without its prefix.
    QByteArrayView name() const { return name_; }
    int depth() const { return depth_; }

    // Attributes of the current element, by their full name ("r:id").
    QString attribute(const char* name) const;
    // Undecoded, for values that are numbers, references or keywords.
    QByteArrayView rawAttribute(const char* name) const;
    bool hasAttribute(const char* name) const;
    // "1" and "true" are true; absent gives fallback.
    bool flag(const char* name, bool fallback = false) const;
    std::optional<double> number(const char* name) const;
    std::optional<qint64> integer(const char* name) const;

    // Where the walk is, 0 to 1, for progress.
    double position() const { return data_.isEmpty() ? 1.0 : double(pos_) / double(data_.size()); }
    // Empty when the part was read to its end without a problem.
    QString error() const;

private:
    enum class Token { Start, End, Text, Skip, Done, Failed };
    struct Attribute {
        QByteArrayView name;
        QByteArrayView value;
    };

    Token next();
    Token nextToken(); // may give Skip
    Token readTag();
    Token readMarkupDeclaration();
    bool readAttributes(qsizetype& at);
    bool fail(const char* what);

    QByteArray storage_;
    QByteArrayView data_;
    qsizetype pos_ = 0;
    QString part_;
    const char* problem_ = nullptr;
    qsizetype problemAt_ = 0;
    bool refused_ = false;
    bool sawRoot_ = false;
    bool emptyElement_ = false; // the current start tag closed itself
    int depth_ = 0;
    QByteArrayView name_;
    QByteArrayView text_;
    bool textIsRaw_ = true; // text_ holds no references; else see decoded_
    std::vector<Attribute> attributes_;
    std::vector<QByteArrayView> open_; // names of the open elements
    QByteArray decoded_;
};

} // namespace sheet::xlsx
