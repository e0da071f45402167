// Reading the XML parts of a package safely and quickly. The parts of a
// workbook use a small, regular subset of XML, and a sheet of a million
// cells is tens of megabytes of it, so this is a pull parser of our own over
// the UTF-8 bytes: elements, attributes, text, CDATA, comments and
// processing instructions, the five predefined entities and character
// references. A document type declaration is refused outright, so no entity
// is ever defined, let alone resolved or fetched; any other entity is an
// error. Element names are compared without their namespace prefix.
// A part is read whole or from a source through a window of bytes that is
// refilled between tokens, so that a worksheet of tens of megabytes costs
// a few hundred kilobytes of buffer; the window grows only for one token
// larger than itself. Either way the part is read to its end once the root
// element closes, so that a streamed part's checksum is always checked.
#pragma once

#include "io/xlsx/byte_source.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace sheet::xlsx {

class XmlInput
{
public:
    // Shares bytes (QByteArray is implicitly shared, so this copies
    // nothing), so that a temporary buffer handed in stays valid.
    XmlInput(const QByteArray& bytes, QString part);
    // Reads from source, which must outlive the parser. Whatever it hands
    // out (names, attributes, text) is valid until the next call that
    // moves it: nextChild, skip, text, textBytes.
    XmlInput(ByteSource& source, QString part, qsizetype window = kDefaultWindow);
    XmlInput(const XmlInput&) = delete;
    XmlInput& operator=(const XmlInput&) = delete;

    static constexpr qsizetype kDefaultWindow = qsizetype(256) << 10;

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
    double position() const;
    // Empty when the part was read to its end without a problem.
    QString error() const;

private:
    // More: the token runs past the window and the source has more.
    enum class Token
    {
        Start,
        End,
        Text,
        Skip,
        Done,
        Failed,
        More
    };
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };

    void takeWhole(const QByteArray& bytes);
    void readRestOfSource(QByteArray& into);
    bool refill();
    void sourceEnded();
    void drainSource();
    Token next();
    void readToEnd();
    void closeEmptyElement();
    Token nextToken(); // may give Skip
    Token scanToken(); // may give Skip or More
    Token readTag();
    Token readEndTag(qsizetype at);
    Token readMarkupDeclaration();
    Token readAttributes(qsizetype& at);
    Token checkReferences(QByteArrayView value);
    bool fail(const char* what);
    bool refuse(const char* what);
    const Attribute* findAttribute(const char* name) const;
    bool moreToCome(qsizetype at) const { return at >= data_.size() && !sourceDone_; }

    QByteArray storage_;
    QByteArrayView data_; // the bytes in hand
    qsizetype pos_ = 0;
    ByteSource* source_ = nullptr;
    bool sourceDone_ = true;
    qint64 base_ = 0;        // where data_ starts within the part
    qint64 total_ = 0;       // the part's size, for position()
    qint64 linesBefore_ = 0; // newlines in the bytes already dropped
    QString sourceError_;
    QString part_;
    const char* problem_ = nullptr;
    qint64 problemLine_ = 0;
    bool refused_ = false;
    bool sawRoot_ = false;
    bool emptyElement_ = false; // the current start tag closed itself
    int depth_ = 0;
    QByteArrayView name_;
    QByteArrayView text_;
    bool textIsRaw_ = true; // text_ holds no references; else see decoded_
    std::vector<Attribute> attributes_;
    // The names of the open elements, one after the other; they must not
    // point into the window, which moves, nor cost an allocation each.
    std::string openNames_;
    std::vector<quint32> openStarts_;
    QByteArray decoded_;
    QByteArray scratch_; // an attribute value decoded to check it
    // The text textBytes is gathering; copied out when the window moves.
    QByteArrayView held_;
    bool heldInWindow_ = false;
    QByteArray heldCopy_;
};

} // namespace sheet::xlsx
