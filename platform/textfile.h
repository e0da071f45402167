// The text-file slot of the programs: one file at a time, opened for reading,
// for appending or anew, read and written line by line, then closed again.
//
// Reading follows the rules the programs' data files have always had: a line
// ends at LF; a CR just before the LF belongs to the line end and any other CR
// is dropped; a byte 26 (Ctrl-Z) ends the readable content; reading at the end
// gives an empty text and no error. Text is single-byte Windows-1252, lines
// are written with CR LF.
//
// Writing never damages the file: appending and rewriting build the new
// content in a temporary file beside it, and only a successful close puts it
// in place. A failure on the way, or a slot that is opened again or destroyed
// before its close, leaves the old file exactly as it was.
#pragma once

#include "platform/safe_file.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {

class TextFile
{
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    void assign(const QString& path);
    const QString& path() const { return path_; }

    // Opens the assigned file for reading; a missing file fails with
    // "File not found".
    void reset();
    // Opens the existing file for appending right after its last byte; a
    // missing file fails with "File not found" and is not created.
    void append();
    // Starts the file anew, empty.
    void rewrite();

    bool eof();
    QString readLine();
    // The next line's bytes in the file's code page, without decoding them:
    // a view that stays valid until the next read from the slot.
    QByteArrayView readLineBytes();
    void writeLine(const QString& text);
    // Ends reading, or puts the written content in place.
    void close();
    // Closes without putting anything in place: an unfinished write is
    // dropped and the file keeps its old content.
    void discard() noexcept;

    bool isOpen() const { return mode_ != Mode::Closed; }

    // The longest line a read accepts; longer lines fail rather than fill
    // the memory.
    static constexpr qsizetype kMaxLineBytes = 64 << 20;

private:
    enum class Mode
    {
        Closed,
        Reading,
        Writing
    };

    void closeReader();
    void dropWriter() noexcept;
    bool fill();
    void requireMode(Mode mode) const;

    QString path_;
    Mode mode_ = Mode::Closed;
    int fd_ = -1;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool contentEnded_ = false; // end of file or a Ctrl-Z was reached
    std::unique_ptr<SafeFileWriter> writer_;
    QByteArray pending_; // written lines not yet handed to the writer
    QByteArray line_;    // a line that spans buffer fills or holds stray CRs
};

} // namespace platform
