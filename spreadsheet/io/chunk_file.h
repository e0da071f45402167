// The container of the native workbook format: a 16-byte header (signature,
// major and minor version, header checksum) and then a list of sections,
// each a four-letter tag, a payload length, the payload and a CRC-32 over
// all three, ending with the section "END ". A reader skips sections whose
// tag it does not know, so a newer minor version can add sections (styles,
// page setup, objects) that older readers pass over; a known section may
// also grow new fields at its end, which older readers ignore. Anything a
// reader of this version could not understand raises the major version.
#pragma once

#include "io/byte_stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace sheet::io {

inline constexpr std::uint16_t kNativeMajorVersion = 1;
// 1.1: cell formatting; 1.2: rows as runs, format layers; 1.3: names of single sheets;
// 1.4: page setup
inline constexpr std::uint16_t kNativeMinorVersion = 4;

using ChunkTag = std::uint32_t;

constexpr ChunkTag chunkTag(const char (&name)[5])
{
    return ChunkTag(std::uint8_t(name[0])) | ChunkTag(std::uint8_t(name[1])) << 8
           | ChunkTag(std::uint8_t(name[2])) << 16 | ChunkTag(std::uint8_t(name[3])) << 24;
}

// True for bytes that start like a native workbook (at least 8 of them).
bool hasNativeSignature(QByteArrayView head);

class ChunkFileWriter
{
public:
    ChunkFileWriter();
    // The payload of one section is written into the returned writer
    // between begin and end.
    ByteWriter& begin(ChunkTag tag);
    // False when the payload is too large for its length field.
    bool end();
    // Appends the closing section and hands over the bytes.
    QByteArray finish();

private:
    ByteWriter out_;
    qsizetype chunkStart_ = -1;
};

struct Chunk
{
    ChunkTag tag = 0;
    QByteArrayView payload;
};

struct ChunkFile
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::vector<Chunk> chunks; // without the closing section
    QString error;             // empty when the container is whole
};

// Checks the signature, the version, every section's framing and checksum,
// and the presence of the closing section. The chunks point into bytes.
ChunkFile parseChunkFile(QByteArrayView bytes);

// "The file is damaged: " followed by what.
QString damaged(const QString& what);

} // namespace sheet::io
