// Replacing a file without ever leaving it half written: the one writer of
// every file the programs and the converter save. The new content goes to a
// temporary file in the same folder, which is flushed, synced and renamed
// over the old one, and the folder is synced after it. Until the rename the
// old file stays whole; a failure or a crash before it leaves the old file
// as it was.
//
// What the path names decides how it is written:
// - a regular file or a new name: replaced as above, keeping the old file's
//   permissions (and its owner where the system allows);
// - a symbolic link: followed to its final target, which is replaced as
//   above; the link stays a link. A dangling link creates its target;
// - a read-only file (one the user may not write, or one without any write
//   permission, which even the superuser is held to here), a folder, a block
//   device or a socket: refused with "Access denied" before anything is
//   written;
// - a character device or a FIFO: written straight through, since a stream
//   has no old content to keep whole and renaming over it would put a plain
//   file in place of the device (/dev/null, a pipe to another program). A
//   FIFO that no program reads from fails at once instead of hanging.
// A hard link cannot be kept: the rename gives this name a new file, and the
// file's other names keep the old content.
//
// Each save starts by removing stale temporaries of the same target (see
// file_target.h), so a save killed part-way leaves nothing for long.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// The steps of a save, in order, for tests that stop or fail each one.
enum class WriteStep
{
    Create,
    Write,
    Sync,
    Rename,
    SyncFolder
};

class SafeFileWriter
{
public:
    SafeFileWriter() = default;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter(); // abandons an uncommitted file

    // Starts the replacement of path. Fails with an IoFailure when the
    // target may not be written or the temporary file cannot be made.
    void open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    // Where the content goes until commit: the temporary file, or the stream
    // itself. For libraries that write a file by name (the PDF printer);
    // commit then syncs and renames what they wrote.
    QString workingPath() const;
    // Writes through a buffer; fails with an IoFailure.
    void write(const char* data, qsizetype size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and renames; the old file is replaced only here. A
    // folder that cannot be synced afterwards fails with the new content
    // already in place.
    void commit();
    // Drops the temporary file; the old file is untouched.
    void abandon();

    // Tests make writing fail: the hook sees the number of bytes written so
    // far (before each write to the disk and before the sync) and returns an
    // errno value to fail with, or 0 to go on.
    using FailureHook = std::function<int(qint64 written)>;
    static void setFailureHook(FailureHook hook);
    // The same at every step of the save.
    using StepHook = std::function<int(WriteStep step, qint64 written)>;
    static void setStepHook(StepHook hook);

private:
    void flushBuffer();
    void writeChunk(const char* data, qsizetype size);
    void writeOut(const char* p, qsizetype left);
    void openStream();
    void createTemporary();
    void failAt(WriteStep step);

    QByteArray target_;
    QByteArray temp_; // empty while writing straight through
    int fd_ = -1;
    qint64 written_ = 0;
    QByteArray buffer_;
};

// Writes a whole file through SafeFileWriter.
void replaceFile(const QString& path, const QByteArray& content);

} // namespace platform
