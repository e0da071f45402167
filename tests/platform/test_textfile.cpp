// The text-file slot: its reading rules on byte-exact fixtures, CR LF and
// Windows-1252 on writing, the Windows-like failure texts, and that a write
// failing part of the way leaves the old file whole.
#include "platform/errors.h"
#include "platform/safe_file.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using platform::IoFailure;
using platform::TextFile;

namespace {

class TextFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char* name = "data.txt") const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Reads lines the way the record reader does: test for the end, then read.
    QStringList readAll()
    {
        TextFile f;
        f.assign(path());
        f.reset();
        QStringList lines;
        while (!f.eof())
            lines << f.readLine();
        f.close();
        return lines;
    }
    void TearDown() override { platform::SafeFileWriter::setFailureHook(nullptr); }
};

struct ReadCase
{
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

TEST_F(TextFileTest, ReadingRules)
{
    const ReadCase cases[] = {
        {"empty file", QByteArray(), {}},
        {"CR LF", QByteArray("a\r\nb\r\n"), {"a", "b"}},
        {"bare LF", QByteArray("a\nb\n"), {"a", "b"}},
        {"no final line end", QByteArray("a\r\nb"), {"a", "b"}},
        {"lone CR dropped", QByteArray("a\rb\r\nc\r\n"), {"ab", "c"}},
        {"CR before CR LF", QByteArray("a\r\r\n"), {"a"}},
        {"Ctrl-Z ends content", QByteArray("a\r\nb\x1a\r\nc\r\n"), {"a", "b"}},
        {"Ctrl-Z first",
         QByteArray("\x1a"
                    "a\r\n"),
         {}},
        {"empty lines kept", QByteArray("\r\n\r\nx\r\n"), {"", "", "x"}},
        {"Windows-1252", QByteArray("caf\xe9 \x80\x96\x93\r\n"), {QString::fromUtf8("café €–“")}},
    };
    for (const ReadCase& c : cases) {
        write(c.bytes);
        EXPECT_EQ(readAll(), c.lines) << c.name;
    }
}

TEST_F(TextFileTest, ReadingAtTheEndGivesEmptyTextWithoutError)
{
    write("only\r\n");
    TextFile f;
    f.assign(path());
    f.reset();
    EXPECT_EQ(f.readLine(), "only");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(f.readLine(), "");
    EXPECT_EQ(f.readLine(), "");
    f.close();
}

TEST_F(TextFileTest, LongLinesCrossBufferBoundaries)
{
    const QByteArray big(200000, 'x');
    write(big + "\r\n" + big + "\r\n");
    const QStringList lines = readAll();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), big.size());
    EXPECT_EQ(lines[1], lines[0]);
}

TEST_F(TextFileTest, WritesCrLfAndWindows1252)
{
    TextFile f;
    f.assign(path());
    f.rewrite();
    f.writeLine(QString::fromUtf8("café"));
    f.writeLine(QString());
    f.writeLine(QString::fromUtf8("€ ✓"));
    f.close();
    EXPECT_EQ(read(), QByteArray("caf\xe9\r\n\r\n\x80 ?\r\n"));
}

TEST_F(TextFileTest, AppendStartsRightAfterTheLastByte)
{
    write("a\r\nno end");
    TextFile f;
    f.assign(path());
    f.append();
    f.writeLine("b");
    f.close();
    EXPECT_EQ(read(), QByteArray("a\r\nno endb\r\n"));
}

TEST_F(TextFileTest, FailureTexts)
{
    TextFile f;
    f.assign(path("missing.txt"));
    try {
        f.reset();
        FAIL() << "reset of a missing file succeeded";
    } catch (const IoFailure& e) {
        EXPECT_EQ(e.text(), "File not found");
    }
    try {
        f.append();
        FAIL() << "append to a missing file succeeded";
    } catch (const IoFailure& e) {
        EXPECT_EQ(e.text(), "File not found");
    }
    EXPECT_FALSE(QFile::exists(path("missing.txt"))) << "append must not create the file";

    f.assign(dir.filePath("no/such/folder/x.txt"));
    EXPECT_THROW(f.rewrite(), IoFailure);
    EXPECT_THROW(f.readLine(), IoFailure) << "a slot that is not open refuses to read";
}

TEST_F(TextFileTest, FailureInTheMiddleOfAWriteLeavesTheOldFile)
{
    const QByteArray old = "first\r\nsecond\r\n";
    for (const int err : {ENOSPC, EIO, EACCES}) {
        for (const bool appending : {true, false}) {
            write(old);
            platform::SafeFileWriter::setFailureHook([err](qint64 written) { return written > 0 ? err : 0; });
            TextFile f;
            f.assign(path());
            bool failed = false;
            try {
                appending ? f.append() : f.rewrite();
                for (int i = 0; i < 20000; ++i)
                    f.writeLine(QStringLiteral("line %1").arg(i));
                f.close();
            } catch (const IoFailure& e) {
                failed = true;
                if (err == ENOSPC) {
                    EXPECT_EQ(e.text(), "Disk full");
                }
            }
            platform::SafeFileWriter::setFailureHook(nullptr);
            f.discard();
            EXPECT_TRUE(failed);
            EXPECT_EQ(read(), old) << "errno " << err << (appending ? " append" : " rewrite");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left";
        }
    }
}

TEST_F(TextFileTest, FailureAtCommitLeavesTheOldFile)
{
    write("keep\r\n");
    TextFile f;
    f.assign(path());
    f.rewrite();
    f.writeLine("new");
    platform::SafeFileWriter::setFailureHook([](qint64) { return ENOSPC; });
    EXPECT_THROW(f.close(), IoFailure);
    platform::SafeFileWriter::setFailureHook(nullptr);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(read(), QByteArray("keep\r\n"));
}

TEST_F(TextFileTest, UnclosedWriterIsDroppedWhenTheSlotIsReused)
{
    write("keep\r\n");
    TextFile f;
    f.assign(path());
    f.rewrite();
    f.writeLine("half");
    f.reset(); // opened again before the write was closed
    EXPECT_EQ(f.readLine(), "keep");
    f.close();
    EXPECT_EQ(read(), QByteArray("keep\r\n"));
}

} // namespace
