// Feeds arbitrary text to TEXT's format-code formatter and to the reading
// of numbers and dates from text. The first eight bytes, when present, are
// the number to format; the rest is the code and the text to read.
#include "formula/functions/text_format.h"
#include "formula/value.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double x = 1234.5678;
    if (size >= sizeof x) {
        std::memcpy(&x, data, sizeof x);
        data += sizeof x;
        size -= sizeof x;
    }
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (std::isfinite(x)) {
        if (const auto out = sheet::fn::formatWithCode(sheet::Value::number(x), text); out && out->size() > 1 << 20)
            __builtin_trap();
    }
    sheet::fn::formatWithCode(sheet::Value::text(text), text);
    if (const auto d = sheet::textToNumber(text); d && !std::isfinite(*d))
        __builtin_trap();
    sheet::formatGeneral(x);
    return 0;
}
