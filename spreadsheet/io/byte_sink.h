// Where a writer puts a file's bytes as it makes them: straight into the
// file being saved, or into memory. A writer that streams holds only what it
// has not yet handed on, not the whole file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace sheet::io {

class ByteSink
{
public:
    virtual ~ByteSink() = default;
    // Fails by throwing (platform::IoFailure for a file).
    virtual void write(QByteArrayView bytes) = 0;
};

class MemorySink : public ByteSink
{
public:
    void write(QByteArrayView bytes) override { bytes_.append(bytes.data(), bytes.size()); }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

} // namespace sheet::io
