// The one atomic writer: what it does with each kind of target (regular
// files, links, read-only files, folders, devices, FIFOs), that a failure at
// any step leaves the old file whole and nothing behind, and which leftover
// temporaries the next save removes.
#include "platform/errors.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using platform::IoFailure;
using platform::WriteStep;

namespace {

class SafeFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("data.txt")) const { return dir.filePath(name); }
    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray get(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList entries(const QString& sub = QString()) const
    {
        return QDir(sub.isEmpty() ? dir.path() : path(sub))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static mode_t modeOf(const QString& file)
    {
        struct stat st
        {};
        ::lstat(QFile::encodeName(file).constData(), &st);
        return st.st_mode;
    }
    // The failure's text, or "" when the write succeeded.
    static QString replace(const QString& file, const QByteArray& bytes)
    {
        try {
            platform::replaceFile(file, bytes);
        } catch (const IoFailure& f) {
            return f.text();
        }
        return QString();
    }
    void TearDown() override { platform::SafeFileWriter::setStepHook(nullptr); }
};

TEST_F(SafeFileTest, ReplacesARegularFileKeepingItsPermissions)
{
    put(path(), "old content that is longer than the new");
    ::chmod(QFile::encodeName(path()).constData(), 0640);
    EXPECT_EQ(replace(path(), "new"), "");
    EXPECT_EQ(get(path()), "new");
    EXPECT_EQ(modeOf(path()) & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList{"data.txt"});
}

TEST_F(SafeFileTest, KeepsTheOwnerWhenTheSuperuserSaves)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file away";
    put(path(), "old");
    ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), 4321, 4321), 0);
    EXPECT_EQ(replace(path(), "new"), "");
    struct stat st
    {};
    ::stat(QFile::encodeName(path()).constData(), &st);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
}

TEST_F(SafeFileTest, WritesThroughAChainOfLinksToTheFinalTarget)
{
    QDir(dir.path()).mkdir("real");
    put(path("real/data.txt"), "old");
    ASSERT_EQ(::symlink("real/data.txt", QFile::encodeName(path("hop")).constData()), 0);
    ASSERT_EQ(::symlink("hop", QFile::encodeName(path("link.txt")).constData()), 0);
    EXPECT_EQ(replace(path("link.txt"), "new"), "");
    EXPECT_EQ(get(path("real/data.txt")), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(path("link.txt"))));
    EXPECT_TRUE(S_ISLNK(modeOf(path("hop"))));
    EXPECT_EQ(entries(), QStringList({"hop", "link.txt", "real"}));
    EXPECT_EQ(entries("real"), QStringList{"data.txt"});
}

TEST_F(SafeFileTest, ADanglingLinkCreatesItsTarget)
{
    ASSERT_EQ(::symlink("made.txt", QFile::encodeName(path("link.txt")).constData()), 0);
    EXPECT_EQ(replace(path("link.txt"), "new"), "");
    EXPECT_EQ(get(path("made.txt")), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(path("link.txt"))));
}

TEST_F(SafeFileTest, RefusesTargetsThatMayNotBeReplaced)
{
    put(path("readonly.txt"), "keep");
    ::chmod(QFile::encodeName(path("readonly.txt")).constData(), 0444);
    ASSERT_EQ(::symlink("readonly.txt", QFile::encodeName(path("to-readonly")).constData()), 0);
    QDir(dir.path()).mkdir("folder");
    ASSERT_EQ(::symlink("a", QFile::encodeName(path("b")).constData()), 0);
    ASSERT_EQ(::symlink("b", QFile::encodeName(path("a")).constData()), 0);
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"readonly.txt", "Access denied"}, // even for the superuser
        {"to-readonly", "Access denied"},       {"folder", "Access denied"}, {"a", "I/O error 40"}, // a loop of links
        {"missing/data.txt", "Path not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replace(path(c.name), "new"), c.text);
    }
    EXPECT_EQ(get(path("readonly.txt")), "keep");
    EXPECT_EQ(entries(), QStringList({"a", "b", "folder", "readonly.txt", "to-readonly"}));
    EXPECT_TRUE(entries("folder").isEmpty());
}

TEST_F(SafeFileTest, WritesThroughToACharacterDevice)
{
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(path("null")).constData()), 0);
    EXPECT_EQ(replace(QStringLiteral("/dev/null"), "discarded"), "");
    EXPECT_EQ(replace(path("null"), "discarded"), "");
    EXPECT_TRUE(S_ISCHR(modeOf(QStringLiteral("/dev/null"))));
    EXPECT_TRUE(S_ISLNK(modeOf(path("null"))));
    EXPECT_EQ(entries(), QStringList{"null"});
}

TEST_F(SafeFileTest, WritesThroughToAFifoThatIsRead)
{
    const QByteArray fifo = QFile::encodeName(path("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_EQ(replace(path("pipe"), "nobody reads"), "I/O error 6");
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(replace(path("pipe"), "through the pipe"), "");
    char got[64] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 16);
    EXPECT_STREQ(got, "through the pipe");
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(modeOf(path("pipe"))));
    EXPECT_EQ(entries(), QStringList{"pipe"});
}

TEST_F(SafeFileTest, AFailureAtAnyStepBeforeTheRenameLeavesTheOldFileAndNothingElse)
{
    for (const WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        SCOPED_TRACE(int(step));
        put(path(), "the old file");
        platform::SafeFileWriter::setStepHook([step](WriteStep s, qint64) { return s == step ? ENOSPC : 0; });
        EXPECT_EQ(replace(path(), QByteArray(200000, 'x')), "Disk full");
        EXPECT_EQ(get(path()), "the old file");
        EXPECT_EQ(entries(), QStringList{"data.txt"});
    }
}

TEST_F(SafeFileTest, AFolderThatCannotBeSyncedIsReportedWithTheNewContentInPlace)
{
    put(path(), "old");
    platform::SafeFileWriter::setStepHook([](WriteStep s, qint64) { return s == WriteStep::SyncFolder ? EIO : 0; });
    EXPECT_EQ(replace(path(), "new"), "I/O error 5");
    EXPECT_EQ(get(path()), "new");
    EXPECT_EQ(entries(), QStringList{"data.txt"});
}

// The number of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(SafeFileTest, ASaveRemovesOnlyStaleTemporariesOfItsOwnTarget)
{
    put(path(), "old");
    const QString dead = QString::number(endedProcess());
    const QString live = QString::number(::getppid());
    const struct
    {
        QString name;
        bool old;
        bool removed;
    } cases[] = {
        {".data.txt.velmora-tmp-" + dead + "-a1b2c3", true, true},
        {".data.txt.velmora-tmp-" + dead + "-d4e5f6", false, false}, // maybe still written from elsewhere
        {".data.txt.velmora-tmp-" + live + "-a1b2c3", true, false},
        {".other.txt.velmora-tmp-" + dead + "-a1b2c3", true, false},
        {".data.txt.a1b2c3", true, false}, // not our naming
        {".data.txt.velmora-tmp-" + dead + "-a1b2c3d", true, false},
    };
    for (const auto& c : cases) {
        put(path(c.name), "left over");
        if (c.old) {
            const struct utimbuf times
            {
                ::time(nullptr) - 3600, ::time(nullptr) - 3600
            };
            ::utime(QFile::encodeName(path(c.name)).constData(), &times);
        }
    }
    EXPECT_EQ(replace(path(), "new"), "");
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(path(c.name)), !c.removed) << c.name.toStdString();
}

TEST_F(SafeFileTest, TemporariesAreNamedAfterTheTargetAndTheProcess)
{
    put(path(), "old");
    platform::SafeFileWriter writer;
    writer.open(path());
    const QString temp = QFileInfo(writer.workingPath()).fileName();
    EXPECT_TRUE(temp.startsWith(".data.txt.velmora-tmp-" + QString::number(::getpid()) + "-")) << temp.toStdString();
    writer.abandon();
    EXPECT_EQ(entries(), QStringList{"data.txt"});
}

} // namespace
