#include "platform/safe_file.h"

#include "platform/errors.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

SafeFileWriter::FailureHook& failureHook()
{
    static SafeFileWriter::FailureHook hook;
    return hook;
}

constexpr qsizetype kBufferSize = 1 << 16;

void syncFolder(const QString& folder)
{
    const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

void SafeFileWriter::setFailureHook(FailureHook hook)
{
    failureHook() = std::move(hook);
}

SafeFileWriter::~SafeFileWriter()
{
    abandon();
}

void SafeFileWriter::open(const QString& path)
{
    abandon();
    const QFileInfo info(path);
    if (info.isDir())
        throw IoFailure::of(IoFailure::Kind::AccessDenied);
    const QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    QByteArray name = pattern;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw IoFailure::fromErrno(errno == ENOENT ? ENOTDIR : errno);
    // Keep the permissions of the file being replaced; a new file gets the
    // usual ones.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    fd_ = fd;
    target_ = info.absoluteFilePath();
    temp_ = QFile::decodeName(name);
    written_ = 0;
    buffer_.clear();
}

void SafeFileWriter::write(const char* data, qsizetype size)
{
    if (fd_ < 0)
        throw IoFailure::of(IoFailure::Kind::NotOpen);
    buffer_.append(data, size);
    if (buffer_.size() >= kBufferSize)
        flushBuffer();
}

void SafeFileWriter::flushBuffer()
{
    const char* p = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        if (failureHook())
            if (const int err = failureHook()(written_))
                throw IoFailure::fromErrno(err);
        const ssize_t n = ::write(fd_, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoFailure::fromErrno(errno);
        }
        p += n;
        left -= n;
        written_ += n;
    }
    buffer_.clear();
}

void SafeFileWriter::commit()
{
    if (fd_ < 0)
        throw IoFailure::of(IoFailure::Kind::NotOpen);
    flushBuffer();
    if (failureHook())
        if (const int err = failureHook()(written_))
            throw IoFailure::fromErrno(err);
    if (::fsync(fd_) != 0)
        throw IoFailure::fromErrno(errno);
    if (::close(fd_) != 0) {
        fd_ = -1;
        throw IoFailure::fromErrno(errno);
    }
    fd_ = -1;
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0) {
        const int err = errno;
        ::unlink(QFile::encodeName(temp_).constData());
        throw IoFailure::fromErrno(err);
    }
    syncFolder(QFileInfo(target_).absolutePath());
    temp_.clear();
}

void SafeFileWriter::abandon()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
    buffer_.clear();
}

void replaceFile(const QString& path, const QByteArray& content)
{
    SafeFileWriter writer;
    writer.open(path);
    writer.write(content);
    writer.commit();
}

} // namespace platform
