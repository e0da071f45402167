// The read-ahead thread and its ring of chunks. The thread writes only the
// chunk after the ready ones and the reader reads only ready ones, so the
// bytes themselves need no lock; the counts that hand a chunk over do.
#include "io/xlsx/prefetch_source.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

namespace sheet::xlsx {

PrefetchSource::PrefetchSource(std::unique_ptr<ByteSource> inner, qsizetype chunkBytes, int chunks)
    : inner_(std::move(inner)), size_(inner_->size()),
      // A small part needs no chunk larger than itself.
      chunkBytes_(qsizetype(std::clamp<qint64>(size_, 1, std::max<qsizetype>(1, chunkBytes)))),
      ring_(size_t(std::max(1, chunks)))
{
    for (Chunk& c : ring_)
        c.bytes = std::make_unique_for_overwrite<char[]>(size_t(chunkBytes_));
    try {
        thread_ = std::thread([this] { produce(); });
    } catch (const std::system_error&) {
        // No thread to be had: the reader inflates as it reads instead.
        direct_ = true;
    }
}

PrefetchSource::~PrefetchSource()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PrefetchSource::produce()
{
    QString problem;
    try {
        if (fillChunks())
            problem = inner_->error();
    } catch (const std::bad_alloc&) {
        problem = QStringLiteral("out of memory");
    } catch (...) {
        problem = QStringLiteral("it could not be read");
    }
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
        error_ = problem;
    }
    changed_.notify_all();
}

// true when the inner source ran dry, false when told to stop.
bool PrefetchSource::fillChunks()
{
    while (true) {
        size_t slot = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || filled_ < ring_.size(); });
            if (stopping_)
                return false;
            slot = (head_ + filled_) % ring_.size();
        }
        Chunk& chunk = ring_[slot];
        qsizetype n = 0;
        while (n < chunkBytes_) {
            const qsizetype got = inner_->read(chunk.bytes.get() + n, chunkBytes_ - n);
            if (got == 0)
                break;
            n += got;
        }
        if (n > 0) {
            {
                const std::lock_guard lock(mutex_);
                chunk.length = n;
                ++filled_;
            }
            changed_.notify_all();
        }
        if (n < chunkBytes_)
            return true;
    }
}

qsizetype PrefetchSource::read(char* buffer, qsizetype capacity)
{
    if (direct_)
        return inner_->read(buffer, capacity);
    qsizetype total = 0;
    while (total < capacity) {
        size_t head = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return filled_ > 0 || finished_; });
            if (filled_ == 0)
                break;
            head = head_;
        }
        const Chunk& chunk = ring_[head];
        const qsizetype n = std::min(capacity - total, chunk.length - readAt_);
        std::memcpy(buffer + total, chunk.bytes.get() + readAt_, size_t(n));
        readAt_ += n;
        total += n;
        if (readAt_ == chunk.length) {
            readAt_ = 0;
            {
                const std::lock_guard lock(mutex_);
                head_ = (head_ + 1) % ring_.size();
                --filled_;
            }
            changed_.notify_all();
        }
    }
    return total;
}

QString PrefetchSource::error() const
{
    if (direct_)
        return inner_->error();
    const std::lock_guard lock(mutex_);
    return error_;
}

} // namespace sheet::xlsx
