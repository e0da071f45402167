// The zip container of Office Open XML packages, on zlib. The reader works
// from the central directory of a file already in memory and refuses what
// it cannot take safely: ZIP64, encryption, methods other than stored and
// deflate, entries that overlap the directory or run past the end, and
// anything that would inflate beyond the caps (per entry, in total, and by
// compression ratio, so that a zip bomb stops before it takes the memory).
// An entry is read whole or as a stream that inflates as it is consumed;
// either way it never gives more bytes than it declares and its checksum
// is compared at its end.
// The writer is in zip_writer.h.
// minizip and liborcus's reader trust the sizes an entry declares and
// allocate before checking them; a reader of a few hundred lines on zlib
// checks every size against the caps and the file's bounds first.
#pragma once

#include "io/xlsx/byte_source.h"
#include "io/xlsx/zip_writer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace sheet::xlsx {

struct ZipLimits
{
    qint64 maxEntryBytes = qint64(512) << 20;
    qint64 maxTotalBytes = qint64(1) << 30;
    int maxEntries = 10000;
    // Larger entries may shrink at most this much; real sheets stay well
    // below it, bombs are far above.
    int maxRatio = 250;
    qint64 ratioFloorBytes = qint64(1) << 20;
};

class ZipReader
{
public:
    explicit ZipReader(ZipLimits limits = {}) : limits_(limits) {}

    // Reads the central directory. Empty on success, else what is wrong.
    // The reader keeps a view of archive, which must outlive it.
    QString open(QByteArrayView archive);

    // Part names are compared without regard to letter case, as packages
    // require; a leading "/" is ignored.
    bool contains(const QString& name) const;
    QStringList names() const;
    // The inflated entry; error set when it is missing, damaged or too big.
    QByteArray read(const QString& name, QString* error);
    // The entry as a source that inflates as it is read, after the same
    // checks of its sizes; null with error set when they fail. Damage found
    // later is the source's error. The source keeps a view of the archive.
    std::unique_ptr<ByteSource> stream(const QString& name, QString* error);

private:
    struct Entry
    {
        QString name;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;
        qint64 localOffset = 0;
    };
    QString readDirectory(qint64 dirOffset, qint64 dirSize, int count);
    QString checkCaps(const Entry& e) const;
    QString locateData(const Entry& e, QByteArrayView& packed) const;

    ZipLimits limits_;
    QByteArrayView archive_;
    std::vector<Entry> entries_;
    QHash<QString, int> byName_;
    qint64 inflatedSoFar_ = 0;
};

// Raw deflate (no zlib header) at the given level; empty on failure.
QByteArray deflateRaw(QByteArrayView data, int level = 6);

} // namespace sheet::xlsx
