// Saving a workbook's bytes: the new content arrives whole, and each way a
// save fails comes back as the control's message naming the path, with the
// old file as it was. What the writer does with each kind of target is
// tested with the platform.
#include "io/atomic_file.h"
#include "platform/safe_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace sheet::io {
namespace {

using platform::WriteStep;
using test::TempFolder;

class AtomicFile : public ::testing::Test
{
protected:
    void TearDown() override { platform::SafeFileWriter::setStepHook(nullptr); }
};

TEST_F(AtomicFile, ReplacesContentAndCreatesMissingFiles)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("book.vwb"));
    TempFolder::write(path, "old content that is longer than the new");
    EXPECT_EQ(replaceFile(path, "new"), QString());
    EXPECT_EQ(TempFolder::read(path), "new");
    EXPECT_EQ(replaceFile(dir.path(QStringLiteral("new.csv")), "a,b\r\n"), QString());
    EXPECT_EQ(TempFolder::read(dir.path(QStringLiteral("new.csv"))), "a,b\r\n");
    EXPECT_EQ(dir.entries(), QStringList({QStringLiteral("book.vwb"), QStringLiteral("new.csv")}));
}

TEST_F(AtomicFile, EachFailureIsWordedForTheUserAndKeepsTheOldFile)
{
    const struct
    {
        WriteStep step;
        int error;
        const char* reason;
    } cases[] = {
        {WriteStep::Create, EACCES, "access is denied"},     {WriteStep::Write, ENOSPC, "the disk is full"},
        {WriteStep::Write, EDQUOT, "the disk is full"},      {WriteStep::Sync, EIO, "input/output error"},
        {WriteStep::Rename, EROFS, "the disk is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempFolder dir;
        const QString path = dir.path(QStringLiteral("book.vwb"));
        TempFolder::write(path, "the old workbook");
        platform::SafeFileWriter::setStepHook([&](WriteStep s, qint64) { return s == c.step ? c.error : 0; });
        EXPECT_EQ(replaceFile(path, QByteArray(100000, 'x')),
                  QStringLiteral("Could not save \"%1\": %2.").arg(path, QLatin1String(c.reason)));
        EXPECT_EQ(TempFolder::read(path), "the old workbook");
        EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("book.vwb")});
    }
}

TEST_F(AtomicFile, RefusesWhatMayNotBeReplaced)
{
    TempFolder dir;
    const QString readOnly = dir.path(QStringLiteral("kept.vwb"));
    TempFolder::write(readOnly, "kept");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    QDir().mkdir(dir.path(QStringLiteral("sub")));
    const struct
    {
        QString path;
        const char* reason;
    } cases[] = {
        {readOnly, "access is denied"},
        {dir.path(QStringLiteral("sub")), "a folder has that name"},
        {dir.path(QStringLiteral("nowhere/book.vwb")), "the folder does not exist"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaceFile(c.path, "x"),
                  QStringLiteral("Could not save \"%1\": %2.").arg(c.path, QLatin1String(c.reason)));
    EXPECT_EQ(TempFolder::read(readOnly), "kept");
}

} // namespace
} // namespace sheet::io
