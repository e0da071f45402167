// Bytes in memory as a source.
#include "io/xlsx/byte_source.h"

#include <algorithm>
#include <cstring>

namespace sheet::xlsx {

MemorySource::MemorySource(QByteArrayView bytes, qsizetype chunk) : bytes_(bytes), chunk_(std::max<qsizetype>(1, chunk))
{
}

qsizetype MemorySource::read(char* buffer, qsizetype capacity)
{
    const qsizetype n = std::min({capacity, chunk_, bytes_.size() - at_});
    if (n <= 0)
        return 0;
    std::memcpy(buffer, bytes_.data() + at_, size_t(n));
    at_ += n;
    return n;
}

} // namespace sheet::xlsx
