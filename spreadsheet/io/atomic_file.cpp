#include "io/atomic_file.h"

#include "platform/errors.h"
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
    try {
        platform::SafeFileWriter writer;
        writer.open(path);
        writer.write(bytes.data(), bytes.size());
        writer.commit();
    } catch (const platform::IoFailure& failure) {
        return QStringLiteral("Could not save \"%1\": %2.").arg(QDir::toNativeSeparators(path), systemReason(failure));
    }
    return QString();
}

} // namespace sheet::io
