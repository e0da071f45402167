// Decoding references, with every code point checked: no surrogates, no
// NUL, nothing above U+10FFFF.
#include "io/xlsx/xml_references.h"

#include <charconv>

namespace sheet::xlsx {
namespace {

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

} // namespace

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
            // Only what XML allows as a character: no C0 control but tab,
            // line feed and carriage return, no surrogate, no U+FFFE/FFFF.
            const bool control = code < 0x20 && code != '\t' && code != '\n' && code != '\r';
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || control || code > 0x10FFFF
                || (code >= 0xD800 && code < 0xE000) || code == 0xFFFE || code == 0xFFFF)
                return Decoding::BadReference;
            appendUtf8(out, char32_t(code));
        } else {
            return Decoding::Entity;
        }
        i = semi + 1;
    }
    return Decoding::Ok;
}

} // namespace sheet::xlsx
