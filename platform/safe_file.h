// Replacing a file without ever leaving it half written: the new content goes
// to a temporary file in the same folder, which is flushed, synced and renamed
// over the old one, and the folder is synced after it. Until the rename the
// old file stays whole; a failure or a crash before it leaves the old file as
// it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

class SafeFileWriter {
public:
    SafeFileWriter() = default;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter();  // abandons an uncommitted file

    // Starts the replacement of path. Fails with an IoFailure when the
    // temporary file cannot be made (a missing folder, no access).
    void open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    // Writes through a buffer; fails with an IoFailure.
    void write(const char* data, qsizetype size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and renames; the old file is replaced only here.
    void commit();
    // Drops the temporary file; the old file is untouched.
    void abandon();

    // Tests make writing fail: the hook sees the number of bytes written so
    // far and returns an errno value to fail with, or 0 to go on.
    using FailureHook = std::function<int(qint64 written)>;
    static void setFailureHook(FailureHook hook);

private:
    void flushBuffer();

    QString target_;
    QString temp_;
    int fd_ = -1;
    qint64 written_ = 0;
    QByteArray buffer_;
};

// Writes a whole file through SafeFileWriter.
void replaceFile(const QString& path, const QByteArray& content);

} // namespace platform
