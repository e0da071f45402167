// Turning the bytes of a text file made elsewhere into text: a byte-order
// mark decides where there is one (UTF-8, UTF-16 either way round);
// otherwise bytes that are valid UTF-8 are read as UTF-8 and anything else
// as Windows-1252, the code page that Windows programs in Western Europe
// write. A pure ASCII file reads the same either way. A large file is
// decoded a piece at a time, so that it is never held as bytes and as text
// at once.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sheet::io {

enum class TextEncoding
{
    Utf8,
    Utf8WithBom,
    Utf16LE,
    Utf16BE,
    Windows1252
};

struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

DecodedText decodeText(QByteArrayView bytes);

bool isValidUtf8(QByteArrayView bytes);

// The text of bytes in pieces of about pieceBytes bytes (4 at least), each
// ending on a whole character; the pieces joined are decodeText's text.
// bytes must outlive the pieces.
class TextPieces
{
public:
    static constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

    explicit TextPieces(QByteArrayView bytes, qsizetype pieceBytes = kPieceBytes);

    TextEncoding encoding() const { return encoding_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    // Empty once atEnd().
    QString next();
    // The share of the bytes decoded so far, 0 to 1.
    double share() const;

private:
    qsizetype pieceEnd() const;

    QByteArrayView bytes_; // without the byte-order mark
    qsizetype pieceBytes_;
    qsizetype at_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

} // namespace sheet::io
