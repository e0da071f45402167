// Feeds arbitrary text to the number-format parser as a code, then formats
// a spread of values with it: zero, signs, halves, huge and tiny numbers,
// serials across the calendar's ends, infinities, and a text. Nothing may
// crash, and a code the parser refuses must still format (as General).
#include "model/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace sheet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 2048)
        return 0;
    const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const NumberFormat f(code);
    if (!f.isValid() && f.error().isEmpty())
        std::abort();
    static const double values[] = {0.0,
                                    -0.0,
                                    1.0,
                                    -1.0,
                                    0.5,
                                    2.675,
                                    -2.5,
                                    1e15,
                                    1e300,
                                    -1e300,
                                    1e-300,
                                    59.0,
                                    60.0,
                                    61.0,
                                    0.99999,
                                    2958465.9,
                                    2958466,
                                    45292.5,
                                    -45292.5,
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    123456789.123456789};
    for (double v : values) {
        const FormattedValue out = f.format(v);
        if (out.text.size() > 1 << 20)
            std::abort();
    }
    (void)f.formatText(QStringLiteral("text"));
    return 0;
}
