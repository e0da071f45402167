// CRC-32 (the IEEE polynomial of zlib, PNG and zip) for the checksums of the
// native workbook format: a thin front for zlib's routine, which the xlsx
// package already links, so that one binary carries one checksum.
#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace sheet::io {

// The CRC of data, continuing from a previous result (0 to start).
std::uint32_t crc32(QByteArrayView data, std::uint32_t previous = 0);

} // namespace sheet::io
