// Turning the bytes of a text file made elsewhere into text: a byte-order
// mark decides where there is one (UTF-8, UTF-16 either way round);
// otherwise bytes that are valid UTF-8 are read as UTF-8 and anything else
// as Windows-1252, the code page that Windows programs in Western Europe
// write. A pure ASCII file reads the same either way.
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

} // namespace sheet::io
