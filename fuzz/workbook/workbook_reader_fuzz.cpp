// Feeds arbitrary bytes to the native workbook reader. Besides not crashing,
// whatever it accepts must save and load again to the same number of cells.
#include "io/native_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sheet::io;
    const NativeFormat format;
    const ReadResult r = format.read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!r.ok()) {
        if (r.error.isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    const EncodeResult again = format.encode(*r.workbook);
    const ReadResult back = format.read(again.bytes);
    if (!back.ok() || back.workbook->sheetCount() != r.workbook->sheetCount())
        std::abort();
    for (int s = 0; s < r.workbook->sheetCount(); ++s)
        if (back.workbook->sheet(s).cells().cellCount() != r.workbook->sheet(s).cells().cellCount())
            std::abort();
    return 0;
}
