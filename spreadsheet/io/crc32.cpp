// zlib's CRC-32 behind a Qt byte view. crc32_z takes a size_t length, so a
// buffer beyond 4 GiB needs no splitting into 32-bit pieces; an empty view
// may carry a null pointer, for which zlib answers its initial value rather
// than the running one, so it is answered here.
#include "io/crc32.h"

#include <zlib.h>

namespace sheet::io {

std::uint32_t crc32(QByteArrayView data, std::uint32_t previous)
{
    if (data.isEmpty())
        return previous;
    return std::uint32_t(::crc32_z(previous, reinterpret_cast<const Bytef*>(data.data()), z_size_t(data.size())));
}

} // namespace sheet::io
