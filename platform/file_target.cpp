#include "platform/file_target.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int kMaxLinks = 40;
// Room for the prefix and "PID-XXXXXX" within a 255-byte name.
constexpr qsizetype kMaxNameInTemporary = 200;
// A temporary untouched for this long is no longer being written.
constexpr time_t kStaleSeconds = 60;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray readLink(const QByteArray& link)
{
    QByteArray buffer(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            throw IoFailure::fromErrno(errno);
        if (n < buffer.size())
            return buffer.left(n);
        buffer.resize(buffer.size() * 2);
    }
}

FileTarget::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileTarget::Kind::Regular;
    if (S_ISCHR(mode) || S_ISFIFO(mode))
        return FileTarget::Kind::Stream;
    return FileTarget::Kind::Refused;
}

// The superuser may write any file, but a file with no write permission at
// all was made read-only on purpose, and that is kept for everyone.
bool mayWrite(const QByteArray& path, mode_t mode)
{
    return (mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

// "PID-XXXXXX" after the prefix: the writing process, or 0 when the rest of
// the name is not of our making.
pid_t ownerOf(const char* rest)
{
    pid_t pid = 0;
    const char* p = rest;
    for (; *p >= '0' && *p <= '9' && pid < 100000000; ++p)
        pid = pid * 10 + (*p - '0');
    if (p == rest || *p != '-' || std::strlen(p + 1) != 6)
        return 0;
    return pid;
}

bool isRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

} // namespace

FileTarget resolveFileTarget(const QString& path)
{
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    FileTarget target;
    for (int hops = 0;; ++hops) {
        struct stat st
        {};
        if (::lstat(current.constData(), &st) != 0) {
            if (errno != ENOENT)
                throw IoFailure::fromErrno(errno);
            target.kind = FileTarget::Kind::Missing;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.kind = kindOf(st.st_mode);
            target.mode = st.st_mode;
            target.owner = st.st_uid;
            target.group = st.st_gid;
            target.writable = target.kind == FileTarget::Kind::Regular && mayWrite(current, st.st_mode);
            break;
        }
        if (hops == kMaxLinks)
            throw IoFailure::fromErrno(ELOOP);
        const QByteArray next = readLink(current);
        // Not cleaned up lexically: ".." after a linked folder is the
        // kernel's to resolve.
        current = next.startsWith('/') ? next : folderOf(current) + '/' + next;
    }
    target.path = current;
    target.folder = folderOf(current);
    target.name = current.mid(current.lastIndexOf('/') + 1);
    return target;
}

QByteArray temporaryPrefix(const QByteArray& name)
{
    return '.' + name.left(kMaxNameInTemporary) + QByteArrayLiteral(".velmora-tmp-");
}

int removeStaleTemporaries(const FileTarget& target)
{
    DIR* dir = ::opendir(target.folder.constData());
    if (!dir)
        return 0;
    const QByteArray prefix = temporaryPrefix(target.name);
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0)
            continue;
        const pid_t pid = ownerOf(entry->d_name + prefix.size());
        if (pid <= 0 || isRunning(pid))
            continue;
        struct stat st
        {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds)
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform
