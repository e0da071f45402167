#include "io/atomic_file.h"

#include "platform/errors.h"
#include "platform/file_target.h"
#include "platform/safe_file.h"

#include <QDir>

#include <cerrno>
#include <cstring>

namespace sheet::io {

namespace {

QString systemReason(const platform::IoFailure& failure)
{
    switch (failure.systemError()) {
    case 0: return failure.text().toLower();
    case ENOSPC:
    case EDQUOT: return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM: return QStringLiteral("access is denied");
    case EROFS: return QStringLiteral("the disk is read-only");
    case ENOENT: return QStringLiteral("the folder does not exist");
    case ENOTDIR: return QStringLiteral("part of the path is not a folder");
    case EISDIR: return QStringLiteral("a folder has that name");
    default: return QString::fromLocal8Bit(std::strerror(failure.systemError())).toLower();
    }
}

} // namespace

QString replaceFile(const QString& path, QByteArrayView bytes)
{
    return replaceFile(path, [bytes](ByteSink& sink) {
        sink.write(bytes);
        return QString();
    });
}

QString replaceFile(const QString& path, const std::function<QString(ByteSink&)>& write)
{
    struct FileSink : ByteSink
    {
        platform::SafeFileWriter writer;
        void write(QByteArrayView bytes) override { writer.write(bytes.data(), bytes.size()); }
    } sink;
    try {
        // A device or a pipe is written straight through and cannot take a
        // write back: it gets the content only once the whole is made.
        if (platform::resolveFileTarget(path).kind == platform::FileTarget::Kind::Stream) {
            MemorySink whole;
            if (QString error = write(whole); !error.isEmpty())
                return error;
            const QByteArray bytes = whole.take();
            sink.writer.open(path);
            sink.write(bytes);
        } else {
            sink.writer.open(path);
            // A failed or cancelled write drops the temporary file, so the
            // old file stays as it was.
            if (QString error = write(sink); !error.isEmpty()) {
                sink.writer.abandon();
                return error;
            }
        }
        sink.writer.commit();
    } catch (const platform::IoFailure& failure) {
        return QStringLiteral("Could not save \"%1\": %2.").arg(QDir::toNativeSeparators(path), systemReason(failure));
    }
    return QString();
}

} // namespace sheet::io
