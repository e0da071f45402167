// Reading ahead on a thread: the reader gets its source's bytes and error
// unchanged whatever the chunk and ring sizes; the thread stays within its
// ring, stops and is joined when the reader gives up early, and whatever it
// throws becomes the error instead of ending the program.
#include "io/xlsx/prefetch_source.h"
#include "io/xlsx/zip_archive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace sheet::xlsx {
namespace {

QByteArray sample(int n)
{
    QByteArray out;
    for (int i = 0; out.size() < n; ++i)
        out += "<c r=\"B" + QByteArray::number(i) + "\"><v>" + QByteArray::number(i * 13 % 997) + "</v></c>";
    return out.left(n);
}

std::pair<QByteArray, std::string> drain(ByteSource& source, qsizetype piece)
{
    QByteArray out;
    std::vector<char> buffer(static_cast<size_t>(piece));
    while (const qsizetype got = source.read(buffer.data(), piece))
        out.append(buffer.data(), got);
    return {out, source.error().toStdString()};
}

TEST(PrefetchSource, GivesItsSourcesBytesAndErrorUnchanged)
{
    // Small, since a chunk of one byte costs a hand-over between threads.
    const QByteArray body = sample(30000);
    ZipWriter w;
    w.add(QStringLiteral("s.xml"), body);
    QByteArray archive = w.finish();
    QByteArray damaged = archive;
    const qsizetype dir = damaged.lastIndexOf(QByteArray("PK\x01\x02", 4));
    damaged[dir + 16] = char(damaged[dir + 16] ^ 0x5a); // the checksum
    struct Shape
    {
        qsizetype chunk;
        int ring;
        qsizetype piece;
    };
    for (const Shape s : {Shape{1, 1, 3}, Shape{7, 2, 1}, Shape{4096, 4, 10000}, Shape{1 << 16, 4, 1 << 20}}) {
        for (const QByteArray* zip : {&archive, &damaged}) {
            ZipReader r;
            ASSERT_EQ(r.open(*zip).toStdString(), "");
            QString error;
            PrefetchSource ahead(r.stream(QStringLiteral("s.xml"), &error), s.chunk, s.ring);
            EXPECT_EQ(ahead.size(), body.size());
            const auto [bytes, problem] = drain(ahead, s.piece);
            EXPECT_EQ(bytes, body) << "chunk " << s.chunk;
            EXPECT_EQ(problem, zip == &archive ? "" : "the part \"s.xml\" is damaged (checksum)");
        }
    }
}

// Endless bytes, counted as the thread takes them.
class CountingSource : public ByteSource
{
public:
    explicit CountingSource(std::atomic<qint64>& taken) : taken_(taken) {}
    qsizetype read(char* buffer, qsizetype capacity) override
    {
        std::fill(buffer, buffer + capacity, 'x');
        taken_ += capacity;
        return capacity;
    }
    QString error() const override { return {}; }
    qint64 size() const override { return qint64(1) << 40; }

private:
    std::atomic<qint64>& taken_;
};

TEST(PrefetchSource, TheThreadStaysWithinItsRingAndStopsWhenTheReaderDoes)
{
    constexpr qsizetype kChunk = 1000;
    constexpr int kRing = 3;
    std::atomic<qint64> taken = 0;
    {
        PrefetchSource ahead(std::make_unique<CountingSource>(taken), kChunk, kRing);
        char some[10];
        ASSERT_EQ(ahead.read(some, sizeof some), qsizetype(sizeof some));
        // Wait for the ring to fill: the thread then waits for the reader.
        while (taken < kRing * kChunk)
            std::this_thread::yield();
        EXPECT_LE(taken, (kRing + 1) * kChunk);
    } // destroyed with the thread waiting: it must wake, stop and be joined
    EXPECT_LE(taken, (kRing + 1) * kChunk);
}

class ThrowingSource : public ByteSource
{
public:
    explicit ThrowingSource(bool memory) : memory_(memory) {}
    qsizetype read(char* buffer, qsizetype capacity) override
    {
        if (given_ >= 5000) {
            if (memory_)
                throw std::bad_alloc();
            throw std::runtime_error("broken");
        }
        const qsizetype n = std::min<qsizetype>(capacity, 100);
        std::fill(buffer, buffer + n, 'y');
        given_ += n;
        return n;
    }
    QString error() const override { return {}; }
    qint64 size() const override { return 100000; }

private:
    bool memory_;
    qsizetype given_ = 0;
};

TEST(PrefetchSource, WhatTheThreadThrowsBecomesTheError)
{
    for (const bool memory : {true, false}) {
        PrefetchSource ahead(std::make_unique<ThrowingSource>(memory), 1024, 2);
        const auto [bytes, problem] = drain(ahead, 777);
        // The bytes of the chunk being filled when it threw are lost.
        EXPECT_EQ(bytes, QByteArray(4096, 'y'));
        EXPECT_EQ(problem, memory ? "out of memory" : "it could not be read");
    }
}

} // namespace
} // namespace sheet::xlsx
