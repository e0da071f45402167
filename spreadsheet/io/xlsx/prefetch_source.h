// Reading a source ahead on a thread of its own: inflating a worksheet
// costs about a fifth of reading it, and done beside the parser that time
// is hidden instead of added. The thread fills a few fixed chunks and waits
// while they are all full; the reader takes them in order. Destroying the
// source stops the thread and joins it wherever the reader gave up (an
// error, a cancel). Nothing thrown on the thread leaves it: a failure there
// becomes the source's error. Without a thread to be had, the source is
// read directly.
#pragma once

#include "io/xlsx/byte_source.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sheet::xlsx {

class PrefetchSource final : public ByteSource
{
public:
    explicit PrefetchSource(std::unique_ptr<ByteSource> inner, qsizetype chunkBytes = qsizetype(256) << 10,
                            int chunks = 4);
    ~PrefetchSource() override;
    PrefetchSource(const PrefetchSource&) = delete;
    PrefetchSource& operator=(const PrefetchSource&) = delete;

    qsizetype read(char* buffer, qsizetype capacity) override;
    QString error() const override;
    qint64 size() const override { return size_; }

private:
    struct Chunk
    {
        std::unique_ptr<char[]> bytes;
        qsizetype length = 0;
    };
    void produce();
    bool fillChunks();

    std::unique_ptr<ByteSource> inner_; // used only on the thread, if any
    const qint64 size_;
    const qsizetype chunkBytes_;
    std::vector<Chunk> ring_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    size_t head_ = 0;   // the chunk the reader takes from
    size_t filled_ = 0; // chunks ready, the one being read included
    bool finished_ = false;
    bool stopping_ = false;
    QString error_;

    qsizetype readAt_ = 0; // within the head chunk; reader only
    bool direct_ = false;  // no thread could be started
    std::thread thread_;
};

} // namespace sheet::xlsx
