// Feeds arbitrary bytes to the CSV and tab-separated readers and writes back
// what they accept.
#include "io/csv_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sheet::io;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& format : {DelimitedTextFormat::csv(), DelimitedTextFormat::tabText()}) {
        const ReadResult r = format->read(bytes);
        if (!r.ok()) {
            if (r.error.isEmpty())
                std::abort();
            continue;
        }
        const EncodeResult written = format->encode(*r.workbook);
        const ReadResult back = format->read(written.bytes);
        if (!back.ok())
            std::abort();
    }
    return 0;
}
