// Encoding detection; the Windows-1252 table, which Qt Core does not carry
// without ICU, is the platform's.
#include "io/text_encoding.h"

#include "platform/ansi.h"

#include <QStringDecoder>
#include <algorithm>

namespace sheet::io {

namespace {

// The decoder drops a mark at the start of what it is given: only the
// first piece after a mark may have one dropped, as the whole text would;
// any other piece that starts with U+FEFF keeps it.
QString decodeWith(QStringConverter::Encoding e, QByteArrayView bytes, bool first)
{
    QStringConverter::Flags flags = QStringConverter::Flag::Stateless;
    if (!first)
        flags |= QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder(e, flags);
    return decoder.decode(bytes);
}

bool isUtf8Continuation(char b) { return (quint8(b) & 0xC0) == 0x80; }

bool isHighSurrogate(QByteArrayView bytes, qsizetype at, bool bigEndian)
{
    const quint8 high = quint8(bytes[bigEndian ? at : at + 1]);
    return high >= 0xD8 && high <= 0xDB;
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else
            return false;
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

TextPieces::TextPieces(QByteArrayView bytes, qsizetype pieceBytes) : pieceBytes_(std::max<qsizetype>(pieceBytes, 4))
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes_ = bytes.sliced(3);
        encoding_ = TextEncoding::Utf8WithBom;
    } else if (bytes.startsWith("\xFF\xFE")) {
        bytes_ = bytes.sliced(2);
        encoding_ = TextEncoding::Utf16LE;
    } else if (bytes.startsWith("\xFE\xFF")) {
        bytes_ = bytes.sliced(2);
        encoding_ = TextEncoding::Utf16BE;
    } else {
        bytes_ = bytes;
        encoding_ = isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    }
}

// Where the piece from at_ ends: never inside a UTF-8 sequence or between
// the two halves of a UTF-16 pair, so that each piece decodes on its own.
qsizetype TextPieces::pieceEnd() const
{
    const qsizetype size = bytes_.size();
    if (size - at_ <= pieceBytes_)
        return size;
    qsizetype end = at_ + pieceBytes_;
    switch (encoding_) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        // A sequence has at most three continuation bytes; a longer run is
        // broken anyway and may be cut anywhere.
        for (int k = 0; k < 3 && end < size && isUtf8Continuation(bytes_[end]); ++k)
            ++end;
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        end -= (end - at_) % 2;
        if (isHighSurrogate(bytes_, end - 2, encoding_ == TextEncoding::Utf16BE))
            end = std::min(size, end + 2);
        // An odd byte at the end goes with the unit before it, which is
        // where the decoder of the whole text marks it as broken.
        if (size - end < 2)
            end = size;
        break;
    case TextEncoding::Windows1252: break;
    }
    return end;
}

QString TextPieces::next()
{
    if (atEnd())
        return QString();
    const bool first = at_ == 0;
    const qsizetype end = pieceEnd();
    const QByteArrayView piece = bytes_.sliced(at_, end - at_);
    at_ = end;
    switch (encoding_) {
    // Without a mark, no piece starts with one to drop.
    case TextEncoding::Utf8: return decodeWith(QStringConverter::Utf8, piece, false);
    case TextEncoding::Utf8WithBom: return decodeWith(QStringConverter::Utf8, piece, first);
    case TextEncoding::Utf16LE: return decodeWith(QStringConverter::Utf16LE, piece, first);
    case TextEncoding::Utf16BE: return decodeWith(QStringConverter::Utf16BE, piece, first);
    case TextEncoding::Windows1252: return platform::fromAnsi(piece);
    }
    return QString();
}

double TextPieces::share() const { return bytes_.isEmpty() ? 1.0 : double(at_) / double(bytes_.size()); }

DecodedText decodeText(QByteArrayView bytes)
{
    TextPieces pieces(bytes, bytes.size());
    DecodedText decoded{pieces.next(), pieces.encoding()};
    return decoded;
}

} // namespace sheet::io
