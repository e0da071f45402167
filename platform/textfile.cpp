#include "platform/textfile.h"

#include "platform/ansi.h"
#include "platform/errors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kChunk = 1 << 16;
constexpr char kCtrlZ = 26;

int openForReading(const QString& path)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw IoFailure::fromErrno(errno);
    return fd;
}

} // namespace

TextFile::~TextFile()
{
    closeReader();
    dropWriter();
}

void TextFile::assign(const QString& path) { path_ = path; }

void TextFile::dropWriter() noexcept
{
    writer_.reset();
    pending_.clear();
}

void TextFile::closeReader()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    pos_ = 0;
    contentEnded_ = false;
}

void TextFile::reset()
{
    closeReader();
    dropWriter();
    mode_ = Mode::Closed;
    fd_ = openForReading(path_);
    mode_ = Mode::Reading;
}

void TextFile::rewrite()
{
    closeReader();
    dropWriter();
    mode_ = Mode::Closed;
    auto writer = std::make_unique<SafeFileWriter>();
    writer->open(path_);
    writer_ = std::move(writer);
    mode_ = Mode::Writing;
}

void TextFile::append()
{
    closeReader();
    dropWriter();
    mode_ = Mode::Closed;
    const int fd = openForReading(path_);
    auto writer = std::make_unique<SafeFileWriter>();
    try {
        writer->open(path_);
        char chunk[kChunk];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw IoFailure::fromErrno(errno);
            if (n == 0)
                break;
            writer->write(chunk, n);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    writer_ = std::move(writer);
    mode_ = Mode::Writing;
}

void TextFile::requireMode(Mode mode) const
{
    if (mode_ != mode)
        throw IoFailure::of(IoFailure::Kind::NotOpen);
}

// Reads the next chunk into the buffer; false once the readable content has
// ended.
bool TextFile::fill()
{
    if (contentEnded_)
        return false;
    buffer_.remove(0, pos_);
    pos_ = 0;
    const qsizetype old = buffer_.size();
    buffer_.resize(old + kChunk);
    ssize_t n;
    do
        n = ::read(fd_, buffer_.data() + old, size_t(kChunk));
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        buffer_.resize(old);
        throw IoFailure::fromErrno(errno);
    }
    buffer_.resize(old + n);
    const qsizetype z = buffer_.indexOf(kCtrlZ, old);
    if (z >= 0) {
        buffer_.resize(z);
        contentEnded_ = true;
    }
    if (n == 0)
        contentEnded_ = true;
    return buffer_.size() > old;
}

bool TextFile::eof()
{
    requireMode(Mode::Reading);
    return pos_ >= buffer_.size() && !fill();
}

QString TextFile::readLine() { return fromAnsi(readLineBytes()); }

QByteArrayView TextFile::readLineBytes()
{
    requireMode(Mode::Reading);
    // Most lines lie whole in the buffer with at most the CR of their line
    // end: they are handed out straight from it.
    if (pos_ < buffer_.size()) {
        const char* start = buffer_.constData() + pos_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(buffer_.size() - pos_)));
        if (lf) {
            const qsizetype length = lf - start - (lf > start && lf[-1] == '\r' ? 1 : 0);
            if (!std::memchr(start, '\r', size_t(length))) {
                pos_ += (lf - start) + 1;
                return {start, length};
            }
        }
    }
    line_.clear();
    for (;;) {
        if (pos_ >= buffer_.size() && !fill())
            break;
        const qsizetype lf = buffer_.indexOf('\n', pos_);
        const qsizetype end = lf < 0 ? buffer_.size() : lf;
        line_.append(buffer_.constData() + pos_, end - pos_);
        if (line_.size() > kMaxLineBytes)
            throw IoFailure(IoFailure::Kind::Other, QStringLiteral("Line too long"));
        pos_ = lf < 0 ? end : lf + 1;
        if (lf >= 0)
            break;
    }
    if (line_.contains('\r'))
        line_.removeIf([](char c) { return c == '\r'; });
    return line_;
}

void TextFile::writeLine(const QString& text)
{
    requireMode(Mode::Writing);
    appendAnsi(pending_, text);
    pending_.append("\r\n", 2);
    if (pending_.size() >= kChunk) {
        writer_->write(pending_);
        pending_.clear();
    }
}

void TextFile::discard() noexcept
{
    closeReader();
    dropWriter();
    mode_ = Mode::Closed;
}

void TextFile::close()
{
    if (mode_ == Mode::Writing) {
        // The slot counts as closed whatever happens: a failed commit has
        // already left the old file in place.
        mode_ = Mode::Closed;
        auto writer = std::move(writer_);
        QByteArray rest = std::move(pending_);
        pending_.clear();
        writer->write(rest);
        writer->commit();
        return;
    }
    closeReader();
    mode_ = Mode::Closed;
}

} // namespace platform
