// Feeds arbitrary text to TEXT's format-code formatter, to the reading of
// numbers and dates from text, and to criteria and wildcard matching; the
// number's text for files must read back as the same number. The first
// eight bytes, when present, are the number to format; the rest is the
// code, the text to read and the pattern.
#include "formula/functions/helpers.h"
#include "formula/functions/text_format.h"
#include "model/number_format.h"
#include "model/typed_values.h"
#include "model/value.h"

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
    if (std::isfinite(x)) {
        char buf[sheet::kRoundTripTextMax];
        const QString written = QString::fromLatin1(buf, sheet::formatRoundTripTo(x, buf));
        const auto back = sheet::readTypedNumber(written);
        if (!back || back->value != x || sheet::isLongDigitRun(written))
            __builtin_trap();
    }
    // The text as a criterion against itself and against its second half.
    const sheet::fn::Criterion criterion(sheet::Value::text(text));
    criterion.matches(sheet::Value::text(text));
    criterion.matches(sheet::Value::number(x));
    sheet::fn::wildcardMatch(text, QStringView(text).mid(text.size() / 2));
    return 0;
}
