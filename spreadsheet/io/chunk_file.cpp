// Framing and checksums of the native format's sections, and the messages
// for files that are foreign, from a newer version, cut short or damaged.
#include "io/chunk_file.h"

#include "io/crc32.h"

namespace sheet::io {

namespace {

// PNG's idea: a non-ASCII first byte, and CR LF, Ctrl-Z and LF so that a
// transfer in text mode visibly breaks the signature.
constexpr char kSignature[8] = {'\x89', 'V', 'W', 'B', '\r', '\n', '\x1A', '\n'};
constexpr qsizetype kFileHeaderBytes = 16;
constexpr ChunkTag kEndTag = chunkTag("END ");

QString tagText(ChunkTag tag)
{
    QString s;
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xFF);
        s += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar(u'?');
    }
    return s;
}

QString endsEarly()
{
    return QStringLiteral("The file ends too early: it was cut short, perhaps while it was being copied or saved.");
}

} // namespace

QString damaged(const QString& what) { return QStringLiteral("The file is damaged: %1.").arg(what); }

bool hasNativeSignature(QByteArrayView head)
{
    return head.size() >= 8 && head.first(8) == QByteArrayView(kSignature, 8);
}

ChunkFileWriter::ChunkFileWriter()
{
    out_.bytes(QByteArrayView(kSignature, 8));
    out_.u16(kNativeMajorVersion);
    out_.u16(kNativeMinorVersion);
    out_.u32(crc32(out_.data().first(12)));
}

ByteWriter& ChunkFileWriter::begin(ChunkTag tag)
{
    chunkStart_ = out_.size();
    out_.u32(tag);
    out_.u32(0); // length, patched by end()
    return out_;
}

bool ChunkFileWriter::end()
{
    const qsizetype payload = out_.size() - chunkStart_ - 8;
    if (payload > qsizetype(UINT32_MAX))
        return false;
    out_.patchU32(chunkStart_ + 4, std::uint32_t(payload));
    out_.u32(crc32(QByteArrayView(out_.data()).sliced(chunkStart_, payload + 8)));
    chunkStart_ = -1;
    return true;
}

QByteArray ChunkFileWriter::finish()
{
    begin(kEndTag);
    end();
    return out_.take();
}

ChunkFile parseChunkFile(QByteArrayView bytes)
{
    ChunkFile file;
    const QByteArrayView signature(kSignature, 8);
    if (bytes.isEmpty()) {
        file.error = QStringLiteral("This is not a Calcora workbook: the file is empty.");
        return file;
    }
    if (bytes.size() < 8 && signature.startsWith(bytes)) {
        file.error = endsEarly();
        return file;
    }
    if (!hasNativeSignature(bytes)) {
        // The first four bytes survive a copy in text mode; the line ends
        // and Ctrl-Z after them do not.
        file.error = bytes.startsWith(signature.first(4))
                         ? damaged(QStringLiteral("its line ends were changed, as a copy in text mode does"))
                         : QStringLiteral("This is not a Calcora workbook.");
        return file;
    }
    if (bytes.size() < kFileHeaderBytes) {
        file.error = endsEarly();
        return file;
    }
    ByteReader header(bytes.sliced(8, 8));
    file.major = header.u16();
    file.minor = header.u16();
    if (header.u32() != crc32(bytes.first(12))) {
        file.error = damaged(QStringLiteral("its header does not match its checksum"));
        return file;
    }
    if (file.major > kNativeMajorVersion) {
        file.error = QStringLiteral("This workbook was saved by a newer version of Calcora One (file format %1.%2); "
                                    "this version reads format %3 and older.")
                         .arg(file.major)
                         .arg(file.minor)
                         .arg(kNativeMajorVersion);
        return file;
    }
    if (file.major == 0) {
        file.error = damaged(QStringLiteral("its format version is 0"));
        return file;
    }

    ByteReader in(bytes.sliced(kFileHeaderBytes));
    for (;;) {
        if (in.remaining() < 8) {
            file.error = endsEarly();
            return file;
        }
        const QByteArrayView framed(bytes.data() + (bytes.size() - in.remaining()), 8);
        const ChunkTag tag = in.u32();
        const std::uint32_t length = in.u32();
        if (qsizetype(length) > in.remaining() - 4) {
            file.error = endsEarly();
            return file;
        }
        const QByteArrayView payload = in.bytes(length);
        const std::uint32_t stored = in.u32();
        if (stored != crc32(payload, crc32(framed))) {
            file.error = damaged(QStringLiteral("section \"%1\" does not match its checksum").arg(tagText(tag)));
            return file;
        }
        if (tag == kEndTag)
            return file;
        file.chunks.push_back({tag, payload});
    }
}

} // namespace sheet::io
