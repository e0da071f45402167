// POSIX calls rather than QSaveFile, because QSaveFile neither syncs the
// folder nor tells a device from a file, and does not let a test stop each
// step.
//
// Besides the hooks, the environment variable VELMORA_WRITE_FAULT stops the
// real programs at a step for the fault-injection tests: "STEP:ACTION" with
// STEP one of create, write, sync, rename, syncfolder and ACTION "kill" (the
// process kills itself there, as a crash or a power cut would stop it) or
// one of enospc, eio, eacces (the step fails with that error). At the write
// step half of the content reaches the disk first.
#include "platform/safe_file.h"

#include "platform/errors.h"
#include "platform/file_target.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kBufferSize = 1 << 16;
constexpr int kKill = -1;

SafeFileWriter::FailureHook& failureHook()
{
    static SafeFileWriter::FailureHook hook;
    return hook;
}

SafeFileWriter::StepHook& stepHook()
{
    static SafeFileWriter::StepHook hook;
    return hook;
}

struct EnvironmentFault
{
    WriteStep step;
    int action; // an errno value, or kKill
};

std::optional<EnvironmentFault> parseFault(const char* text)
{
    if (!text || !*text)
        return std::nullopt;
    const QByteArray spec(text);
    const qsizetype colon = spec.indexOf(':');
    const QByteArray step = spec.left(colon), action = colon < 0 ? QByteArray() : spec.mid(colon + 1);
    static const std::pair<const char*, WriteStep> steps[] = {{"create", WriteStep::Create},
                                                              {"write", WriteStep::Write},
                                                              {"sync", WriteStep::Sync},
                                                              {"rename", WriteStep::Rename},
                                                              {"syncfolder", WriteStep::SyncFolder}};
    static const std::pair<const char*, int> actions[] = {
        {"kill", kKill}, {"enospc", ENOSPC}, {"eio", EIO}, {"eacces", EACCES}};
    std::optional<EnvironmentFault> fault;
    for (const auto& [name, s] : steps)
        if (step == name)
            for (const auto& [actionName, a] : actions)
                if (action == actionName)
                    fault = EnvironmentFault{s, a};
    return fault;
}

const std::optional<EnvironmentFault>& environmentFault()
{
    static const std::optional<EnvironmentFault> fault = parseFault(std::getenv("VELMORA_WRITE_FAULT"));
    return fault;
}

int syncFolder(const QByteArray& folder)
{
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return errno;
    const int err = ::fsync(dfd) == 0 ? 0 : errno;
    ::close(dfd);
    return err;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void keepOwnerAndMode(int fd, const FileTarget& target)
{
    if (target.owner != ::geteuid() || target.group != ::getegid()) {
        // Only the superuser may give a file away; anyone may keep its group
        // when they belong to it. Where neither works the new file is ours.
        if (::fchown(fd, target.owner, target.group) != 0 && ::fchown(fd, uid_t(-1), target.group) != 0)
            errno = 0;
    }
    ::fchmod(fd, target.mode & 07777);
}

// A reader that went away must fail the write, not end the program with
// SIGPIPE: the signal is held back on this thread while it writes.
ssize_t writeWithoutSigpipe(int fd, const char* p, size_t n)
{
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const ssize_t w = ::write(fd, p, n);
    const int err = errno;
    if (w < 0 && err == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
        const timespec none{0, 0};
        sigtimedwait(&pipe, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return w;
}

} // namespace

void SafeFileWriter::setFailureHook(FailureHook hook) { failureHook() = std::move(hook); }

void SafeFileWriter::setStepHook(StepHook hook) { stepHook() = std::move(hook); }

SafeFileWriter::~SafeFileWriter() { abandon(); }

void SafeFileWriter::failAt(WriteStep step)
{
    int err = stepHook() ? stepHook()(step, written_) : 0;
    if (!err && failureHook() && (step == WriteStep::Write || step == WriteStep::Sync))
        err = failureHook()(written_);
    if (!err && environmentFault() && environmentFault()->step == step) {
        if (environmentFault()->action == kKill)
            ::kill(::getpid(), SIGKILL);
        err = environmentFault()->action;
    }
    if (err)
        throw IoFailure::fromErrno(err);
}

void SafeFileWriter::open(const QString& path)
{
    abandon();
    const FileTarget target = resolveFileTarget(path);
    switch (target.kind) {
    case FileTarget::Kind::Refused: throw IoFailure::fromErrno(S_ISDIR(target.mode) ? EISDIR : EACCES);
    case FileTarget::Kind::Stream:
        target_ = target.path;
        openStream();
        return;
    case FileTarget::Kind::Regular:
        if (!target.writable)
            throw IoFailure::fromErrno(EACCES);
        break;
    case FileTarget::Kind::Missing: break;
    }
    removeStaleTemporaries(target);
    target_ = target.path;
    temp_ = target.folder + '/' + temporaryPrefix(target.name) + QByteArray::number(::getpid()) + "-XXXXXX";
    const int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        temp_.clear();
        if (err == ENOENT)
            throw IoFailure(IoFailure::Kind::PathNotFound, QStringLiteral("Path not found"), ENOENT);
        throw IoFailure::fromErrno(err);
    }
    fd_ = fd;
    written_ = 0;
    buffer_.clear();
    // The new file keeps the permissions and owner of the one it replaces;
    // a new name gets the usual permissions.
    if (target.kind == FileTarget::Kind::Regular)
        keepOwnerAndMode(fd_, target);
    else
        ::fchmod(fd_, newFileMode());
    try {
        failAt(WriteStep::Create);
    } catch (...) {
        abandon();
        throw;
    }
}

void SafeFileWriter::openStream()
{
    // Without O_NONBLOCK a FIFO nobody reads from would block here forever.
    const int fd = ::open(target_.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw IoFailure::fromErrno(errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    written_ = 0;
    buffer_.clear();
}

QString SafeFileWriter::workingPath() const { return QFile::decodeName(temp_.isEmpty() ? target_ : temp_); }

void SafeFileWriter::write(const char* data, qsizetype size)
{
    if (fd_ < 0)
        throw IoFailure::of(IoFailure::Kind::NotOpen);
    if (buffer_.size() + size < kBufferSize) {
        buffer_.append(data, size);
        return;
    }
    // Large content goes to the disk as it stands, without a copy.
    flushBuffer();
    writeChunk(data, size);
}

void SafeFileWriter::flushBuffer()
{
    writeChunk(buffer_.constData(), buffer_.size());
    buffer_.clear();
}

void SafeFileWriter::writeChunk(const char* data, qsizetype size)
{
    if (size == 0)
        return;
    qsizetype done = 0;
    if (environmentFault() && environmentFault()->step == WriteStep::Write) {
        // Half of the content reaches the disk first, as it would when a
        // disk fills up or the power goes in the middle of a write.
        done = size / 2;
        writeOut(data, done);
    }
    failAt(WriteStep::Write);
    writeOut(data + done, size - done);
}

void SafeFileWriter::writeOut(const char* p, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = temp_.isEmpty() ? writeWithoutSigpipe(fd_, p, size_t(left)) : ::write(fd_, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoFailure::fromErrno(errno);
        }
        p += n;
        left -= n;
        written_ += n;
    }
}

void SafeFileWriter::commit()
{
    if (fd_ < 0)
        throw IoFailure::of(IoFailure::Kind::NotOpen);
    flushBuffer();
    if (temp_.isEmpty()) {
        // A stream is done once its bytes are handed over.
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0)
            throw IoFailure::fromErrno(errno);
        return;
    }
    failAt(WriteStep::Sync);
    if (::fsync(fd_) != 0)
        throw IoFailure::fromErrno(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        throw IoFailure::fromErrno(errno);
    failAt(WriteStep::Rename);
    if (::rename(temp_.constData(), target_.constData()) != 0)
        throw IoFailure::fromErrno(errno);
    temp_.clear();
    failAt(WriteStep::SyncFolder);
    // The new content is in place; a folder that cannot be synced only means
    // the rename might not survive a power cut, which is still worth saying.
    if (const int err = syncFolder(target_.left(target_.lastIndexOf('/') + 1)))
        throw IoFailure::fromErrno(err);
}

void SafeFileWriter::abandon()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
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
