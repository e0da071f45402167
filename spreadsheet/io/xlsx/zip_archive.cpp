// Zip reading and writing: the directory records, inflate with its caps
// (whole or a chunk at a time), and deflate. Every offset and size read from the file is checked against
// the archive's bounds before it is used.
#include "io/xlsx/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace sheet::xlsx {
namespace {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kZip64LocatorSignature = 0x07064b50;
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kCentralRecordSize = 46;
constexpr qint64 kLocalRecordSize = 30;

quint16 u16(QByteArrayView b, qint64 at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

quint32 u32(QByteArrayView b, qint64 at) { return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16; }

QString normalName(const QString& name)
{
    QString n = name.startsWith(u'/') ? name.mid(1) : name;
    return n.toLower();
}

// One entry's bytes as they inflate. Output is capped at the declared
// size: once that much is out, the deflate stream must end right there.
class EntrySource final : public ByteSource
{
public:
    EntrySource(QString name, QByteArrayView packed, quint16 method, qint64 size, quint32 crc)
        : name_(std::move(name)), packed_(packed), method_(method), size_(size), expectedCrc_(crc)
    {
    }
    ~EntrySource() override
    {
        if (inflating_)
            inflateEnd(&z_);
    }
    EntrySource(const EntrySource&) = delete;
    EntrySource& operator=(const EntrySource&) = delete;

    bool start();
    qsizetype read(char* buffer, qsizetype capacity) override;
    QString error() const override { return error_; }
    qint64 size() const override { return size_; }

private:
    bool inflateSome(char* buffer, qsizetype limit, qsizetype& got);
    void finish();
    void damaged() { error_ = QStringLiteral("the part \"%1\" is damaged or larger than it says").arg(name_); }

    QString name_;
    QByteArrayView packed_;
    quint16 method_;
    qint64 size_;
    quint32 expectedCrc_;
    z_stream z_{};
    bool inflating_ = false;
    bool streamEnded_ = false;
    qint64 produced_ = 0;
    quint32 crc_ = 0;
    bool done_ = false;
    QString error_;
};

bool EntrySource::start()
{
    if (method_ != 8)
        return true;
    if (inflateInit2(&z_, -MAX_WBITS) != Z_OK)
        return false;
    inflating_ = true;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed_.data()));
    z_.avail_in = uInt(packed_.size());
    return true;
}

qsizetype EntrySource::read(char* buffer, qsizetype capacity)
{
    if (done_)
        return 0;
    const qint64 room = size_ - produced_;
    if (room == 0) { // an empty entry
        finish();
        return 0;
    }
    if (capacity <= 0)
        return 0;
    // zlib counts in 32 bits.
    constexpr qint64 kMostAtOnce = qint64(1) << 30;
    const qsizetype limit = qsizetype(std::min({qint64(capacity), room, kMostAtOnce}));
    qsizetype got = limit;
    if (method_ == 0) {
        std::memcpy(buffer, packed_.data() + produced_, size_t(limit));
    } else if (!inflateSome(buffer, limit, got)) {
        damaged();
        done_ = true;
        return 0;
    }
    crc_ = quint32(::crc32(crc_, reinterpret_cast<const Bytef*>(buffer), uInt(got)));
    produced_ += got;
    // The end is checked with the last byte, so that the error is known
    // by the time a reader has everything.
    if (produced_ == size_)
        finish();
    return got;
}

// false when the data is damaged or ends before the declared size.
bool EntrySource::inflateSome(char* buffer, qsizetype limit, qsizetype& got)
{
    z_.next_out = reinterpret_cast<Bytef*>(buffer);
    z_.avail_out = uInt(limit);
    while (true) {
        const int rc = inflate(&z_, Z_NO_FLUSH);
        got = limit - qsizetype(z_.avail_out);
        if (rc == Z_STREAM_END) {
            streamEnded_ = true;
            return produced_ + got == size_;
        }
        if (rc != Z_OK)
            return false;
        if (got > 0)
            return true;
    }
}

void EntrySource::finish()
{
    done_ = true;
    if (method_ == 8 && !streamEnded_) {
        // Every declared byte is out: one more must not exist.
        unsigned char probe = 0;
        z_.next_out = &probe;
        z_.avail_out = 1;
        if (inflate(&z_, Z_FINISH) != Z_STREAM_END || z_.avail_out == 0)
            return damaged();
    }
    if (crc_ != expectedCrc_)
        error_ = QStringLiteral("the part \"%1\" is damaged (checksum)").arg(name_);
}

} // namespace

QString ZipReader::open(QByteArrayView archive)
{
    archive_ = archive;
    entries_.clear();
    byName_.clear();
    inflatedSoFar_ = 0;
    const qint64 size = archive.size();
    if (size < kEndRecordSize)
        return QStringLiteral("it is not a zip package (too short)");
    // The end record sits at the end, followed by a comment of up to 64 KiB.
    qint64 end = -1;
    const qint64 lowest = std::max<qint64>(0, size - kEndRecordSize - 0xffff);
    for (qint64 at = size - kEndRecordSize; at >= lowest; --at) {
        if (u32(archive, at) == kEndSignature && at + kEndRecordSize + u16(archive, at + 20) <= size) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return QStringLiteral("it is not a zip package (no central directory)");
    if (end >= 20 && u32(archive, end - 20) == kZip64LocatorSignature)
        return QStringLiteral("it is a ZIP64 package, which is not supported");
    if (u16(archive, end + 4) != 0 || u16(archive, end + 6) != 0)
        return QStringLiteral("it is a zip package split over several disks");
    const int count = u16(archive, end + 10);
    const qint64 dirSize = u32(archive, end + 12);
    const qint64 dirOffset = u32(archive, end + 16);
    if (count == 0xffff || dirSize == 0xffffffff || dirOffset == 0xffffffff)
        return QStringLiteral("it is a ZIP64 package, which is not supported");
    if (count > limits_.maxEntries)
        return QStringLiteral("it holds more than %1 parts").arg(limits_.maxEntries);
    if (dirOffset + dirSize > end)
        return QStringLiteral("its central directory lies outside the file");
    return readDirectory(dirOffset, dirSize, count);
}

QString ZipReader::readDirectory(qint64 dirOffset, qint64 dirSize, int count)
{
    const QByteArrayView a = archive_;
    qint64 at = dirOffset;
    const qint64 dirEnd = dirOffset + dirSize;
    entries_.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (at + kCentralRecordSize > dirEnd || u32(a, at) != kCentralSignature)
            return QStringLiteral("its central directory is damaged");
        Entry e;
        const quint16 flags = u16(a, at + 8);
        e.method = u16(a, at + 10);
        e.crc = u32(a, at + 16);
        e.compressedSize = u32(a, at + 20);
        e.size = u32(a, at + 24);
        const qint64 nameLength = u16(a, at + 28);
        const qint64 extraLength = u16(a, at + 30);
        const qint64 commentLength = u16(a, at + 32);
        e.localOffset = u32(a, at + 42);
        const qint64 next = at + kCentralRecordSize + nameLength + extraLength + commentLength;
        if (next > dirEnd)
            return QStringLiteral("its central directory is damaged");
        const QByteArrayView rawName = a.sliced(at + kCentralRecordSize, nameLength);
        e.name = (flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        if (e.compressedSize == 0xffffffff || e.size == 0xffffffff || e.localOffset == 0xffffffff)
            return QStringLiteral("it is a ZIP64 package, which is not supported");
        if (flags & 0x1)
            return QStringLiteral("its part \"%1\" is encrypted").arg(e.name);
        if (e.localOffset + kLocalRecordSize > dirOffset)
            return QStringLiteral("its part \"%1\" lies outside the file").arg(e.name);
        const QString key = normalName(e.name);
        if (!e.name.endsWith(u'/')) {
            if (byName_.contains(key))
                return QStringLiteral("it holds the part \"%1\" twice").arg(e.name);
            byName_.insert(key, int(entries_.size()));
            entries_.push_back(std::move(e));
        }
        at = next;
    }
    return {};
}

bool ZipReader::contains(const QString& name) const { return byName_.contains(normalName(name)); }

QStringList ZipReader::names() const
{
    QStringList out;
    for (const Entry& e : entries_)
        out << e.name;
    return out;
}

QString ZipReader::checkCaps(const Entry& e) const
{
    if (e.size > limits_.maxEntryBytes)
        return QStringLiteral("the part \"%1\" is too large (%2 MiB)").arg(e.name).arg(e.size >> 20);
    if (inflatedSoFar_ + e.size > limits_.maxTotalBytes)
        return QStringLiteral("the package unpacks to more than %1 MiB").arg(limits_.maxTotalBytes >> 20);
    if (e.size > limits_.ratioFloorBytes && e.size / std::max<qint64>(1, e.compressedSize) > limits_.maxRatio)
        return QStringLiteral("the part \"%1\" is compressed suspiciously well (a zip bomb?)").arg(e.name);
    return {};
}

QString ZipReader::locateData(const Entry& e, QByteArrayView& packed) const
{
    const QByteArrayView a = archive_;
    const qint64 local = e.localOffset;
    if (u32(a, local) != kLocalSignature)
        return QStringLiteral("the part \"%1\" is damaged").arg(e.name);
    const qint64 data = local + kLocalRecordSize + u16(a, local + 26) + u16(a, local + 28);
    if (data + e.compressedSize > a.size())
        return QStringLiteral("the part \"%1\" runs past the end of the file").arg(e.name);
    packed = a.sliced(data, e.compressedSize);
    if (e.method == 0 && e.compressedSize != e.size)
        return QStringLiteral("the part \"%1\" is damaged").arg(e.name);
    if (e.method != 0 && e.method != 8)
        return QStringLiteral("the part \"%1\" uses compression method %2, which is not supported")
            .arg(e.name)
            .arg(e.method);
    return {};
}

std::unique_ptr<ByteSource> ZipReader::stream(const QString& name, QString* error)
{
    const auto found = byName_.constFind(normalName(name));
    if (found == byName_.constEnd()) {
        *error = QStringLiteral("the part \"%1\" is missing").arg(name);
        return nullptr;
    }
    const Entry& e = entries_[*found];
    QByteArrayView packed;
    QString problem = checkCaps(e);
    if (problem.isEmpty())
        problem = locateData(e, packed);
    if (!problem.isEmpty()) {
        *error = problem;
        return nullptr;
    }
    auto source = std::make_unique<EntrySource>(e.name, packed, e.method, e.size, e.crc);
    if (!source->start()) {
        *error = QStringLiteral("out of memory");
        return nullptr;
    }
    // What an entry declares bounds what it gives, so the total is counted
    // before a byte is inflated.
    inflatedSoFar_ += e.size;
    return source;
}

QByteArray ZipReader::read(const QString& name, QString* error)
{
    const std::unique_ptr<ByteSource> source = stream(name, error);
    if (!source)
        return {};
    QByteArray out(qsizetype(source->size()), Qt::Uninitialized);
    qsizetype filled = 0;
    while (const qsizetype got = source->read(out.data() + filled, out.size() - filled))
        filled += got;
    if (const QString problem = source->error(); !problem.isEmpty()) {
        *error = problem;
        return {};
    }
    return out;
}

QByteArray deflateRaw(QByteArrayView data, int level)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    out.resize(qsizetype(deflateBound(&z, uLong(data.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : QByteArray();
}

} // namespace sheet::xlsx
