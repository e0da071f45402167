// POSIX calls rather than QSaveFile, because QSaveFile neither syncs the
// folder nor lets a test fail each step.
#include "io/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sheet::io {

namespace {

QString systemReason(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM: return QStringLiteral("access is denied");
    case EROFS: return QStringLiteral("the disk is read-only");
    case ENOENT: return QStringLiteral("the folder does not exist");
    case ENOTDIR: return QStringLiteral("part of the path is not a folder");
    case EISDIR: return QStringLiteral("a folder has that name");
    default: return QString::fromLocal8Bit(std::strerror(err)).toLower();
    }
}

// The permissions a new file gets: those of the file it replaces, or what
// the umask allows.
mode_t modeFor(const QByteArray& target)
{
    struct stat st;
    if (::stat(target.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const char* p, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// Saving through a link replaces the file it points to, not the link.
QFileInfo resolvedTarget(const QString& path)
{
    const QFileInfo given(path);
    if (!given.isSymLink())
        return QFileInfo(given.absoluteFilePath());
    const QString canonical = given.canonicalFilePath(); // empty while the link dangles
    return QFileInfo(canonical.isEmpty() ? given.symLinkTarget() : canonical);
}

// 0 or the error of opening or syncing the folder.
int syncFolder(const QByteArray& folder)
{
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const int err = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return err;
}

} // namespace

QString AtomicFileWriter::replace(const QString& path, QByteArrayView bytes) const
{
    const QFileInfo info = resolvedTarget(path);
    const QString shown = QDir::toNativeSeparators(path);
    auto failure = [&](int err) {
        return QStringLiteral("Could not save \"%1\": %2.").arg(shown, systemReason(err));
    };
    if (info.isDir())
        return failure(EISDIR);

    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));

    int fd = injectFailure(Step::Create) ? (errno = EACCES, -1) : ::mkstemp(temp.data());
    if (fd < 0)
        return failure(errno);
    auto abandon = [&](int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return failure(err);
    };

    ::fchmod(fd, modeFor(target));
    if (injectFailure(Step::Write)) {
        // Leave part of the content behind, as a full disk would.
        writeAll(fd, bytes.data(), bytes.size() / 2);
        return abandon(ENOSPC);
    }
    if (!writeAll(fd, bytes.data(), bytes.size()))
        return abandon(errno);
    if (injectFailure(Step::Sync))
        return abandon(EIO);
    if (::fsync(fd) != 0)
        return abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno);
    if (injectFailure(Step::Rename))
        return abandon(EACCES);
    if (::rename(temp.constData(), target.constData()) != 0)
        return abandon(errno);

    // The new content is in place; a folder that cannot be synced only means
    // the rename might not survive a power cut, so it is reported but the
    // file is not removed.
    const int err = injectFailure(Step::SyncFolder) ? EIO : syncFolder(folder);
    return err == 0 ? QString() : failure(err);
}

QString replaceFile(const QString& path, QByteArrayView bytes)
{
    static const AtomicFileWriter writer;
    return writer.replace(path, bytes);
}

} // namespace sheet::io
