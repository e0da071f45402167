// Replacing a file: the new content arrives whole, and a failure at any step
// leaves the old file as it was and no temporary file behind.
#include "io/atomic_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <sys/stat.h>

namespace sheet::io {
namespace {

using test::TempFolder;

class FailingWriter : public AtomicFileWriter {
public:
    explicit FailingWriter(Step step) : step_(step) {}

protected:
    bool injectFailure(Step s) const override { return s == step_; }

private:
    Step step_;
};

TEST(AtomicFile, ReplacesContentAndKeepsPermissions)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("book.vwb"));
    TempFolder::write(path, "old content that is longer than the new");
    ::chmod(QFile::encodeName(path).constData(), 0640);

    EXPECT_EQ(replaceFile(path, "new"), QString());
    EXPECT_EQ(TempFolder::read(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("book.vwb")});
}

TEST(AtomicFile, SavingThroughALinkReplacesItsTarget)
{
    TempFolder dir;
    const QString target = dir.path(QStringLiteral("real.vwb"));
    const QString link = dir.path(QStringLiteral("link.vwb"));
    TempFolder::write(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(replaceFile(link, "new"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TempFolder::read(target), "new");
}

TEST(AtomicFile, CreatesAMissingFile)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("new.csv"));
    EXPECT_EQ(replaceFile(path, "a,b\r\n"), QString());
    EXPECT_EQ(TempFolder::read(path), "a,b\r\n");
}

class AtomicFileFailure : public ::testing::TestWithParam<AtomicFileWriter::Step> {};

TEST_P(AtomicFileFailure, LeavesTheOldFileWhole)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("book.vwb"));
    TempFolder::write(path, "the old workbook");

    const QString error = FailingWriter(GetParam()).replace(path, QByteArray(100000, 'x'));

    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not save \""))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("book.vwb")));
    EXPECT_EQ(TempFolder::read(path), "the old workbook");
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("book.vwb")});
}

INSTANTIATE_TEST_SUITE_P(EveryStepBeforeTheRename, AtomicFileFailure,
                         ::testing::Values(AtomicFileWriter::Step::Create, AtomicFileWriter::Step::Write,
                                           AtomicFileWriter::Step::Sync, AtomicFileWriter::Step::Rename));

TEST(AtomicFile, FailedFolderSyncIsReportedAfterTheNewContentIsInPlace)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("book.vwb"));
    TempFolder::write(path, "old");
    const QString error = FailingWriter(AtomicFileWriter::Step::SyncFolder).replace(path, "new");
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TempFolder::read(path), "new");
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("book.vwb")});
}

TEST(AtomicFile, RefusesMissingFoldersAndFolderTargets)
{
    TempFolder dir;
    EXPECT_EQ(replaceFile(dir.path(QStringLiteral("nowhere/book.vwb")), "x"),
              QStringLiteral("Could not save \"%1\": the folder does not exist.")
                  .arg(dir.path(QStringLiteral("nowhere/book.vwb"))));
    QDir().mkdir(dir.path(QStringLiteral("sub")));
    EXPECT_TRUE(replaceFile(dir.path(QStringLiteral("sub")), "x").endsWith(QStringLiteral("a folder has that name.")));
}

} // namespace
} // namespace sheet::io
