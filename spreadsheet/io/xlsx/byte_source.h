// Where the XML parser gets its bytes: a part of a package that is inflated
// as it is read, or bytes already in memory. A source hands out bytes in
// order until it runs dry; whether it ran dry at the true end or because
// the data is damaged is told by error() afterwards, so that a reader can
// stream a part of tens of megabytes without holding it whole.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace sheet::xlsx {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Copies up to capacity next bytes into buffer; 0 only at the end (or
    // when capacity is 0).
    virtual qsizetype read(char* buffer, qsizetype capacity) = 0;
    // After the end: empty when every byte came through whole, else what
    // is wrong with the data.
    virtual QString error() const = 0;
    // The number of bytes the source will give, as declared; for progress
    // and for sizing what is read from it.
    virtual qint64 size() const = 0;
};

// Bytes in memory, given out at most chunk bytes a call, so that tests can
// cut a document at every place a stream could.
class MemorySource final : public ByteSource
{
public:
    explicit MemorySource(QByteArrayView bytes, qsizetype chunk = qsizetype(1) << 20);
    qsizetype read(char* buffer, qsizetype capacity) override;
    QString error() const override { return {}; }
    qint64 size() const override { return bytes_.size(); }

private:
    QByteArrayView bytes_;
    qsizetype chunk_;
    qsizetype at_ = 0;
};

} // namespace sheet::xlsx
