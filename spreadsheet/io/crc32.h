// CRC-32 (the IEEE polynomial used by zlib, PNG and zip) for the checksums of
// the native workbook format. Written here because Qt Core offers only a
// 16-bit checksum, and the file format must not depend on another library.
#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace sheet::io {

// The CRC of data, continuing from a previous result (0 to start).
std::uint32_t crc32(QByteArrayView data, std::uint32_t previous = 0);

} // namespace sheet::io
