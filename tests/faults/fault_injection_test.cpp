// Fault injection on every writer of the programs: workbooks in each format
// through the converter, Contacta's Save and Delete of "Address.dat", and
// the document history "CalList.dat". Each writer runs as a process of its
// own and is killed or failed at each step of the atomic write, killed at
// random moments, run into a full disk, at a read-only target, through a
// link and into a FIFO; after each the file is the old one or the new one,
// byte for byte. VELMORA_FAULT_TRIALS sets the number of random kills per
// writer (the benchmark runs many more).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <functional>
#include <thread>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray contacts(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(
                   "Contact %1\r\nc%1@example.com\r\n021 555 %1\r\n%1 Long Street\r\nCape Town\r\n8001\r\n1 May\r\n")
                   .arg(i, 5, 10, QChar(u'0'))
                   .toLatin1();
    return out;
}

QByteArray table(int rows, int seed)
{
    QByteArray out;
    QRandomGenerator random{quint32(seed)};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c)
            out += QByteArray::number(random.bounded(1000000)) + (c < 7 ? "," : "\n");
    }
    return out;
}

// One writer: the file it saves, what that file holds before, and the
// program and arguments of one save to a target path.
struct Writer
{
    const char* name;
    const char* file;
    std::function<QByteArray(const QString& inputs)> old;
    std::function<QStringList(const QString& inputs, const QString& target)> command;
    bool readsTarget = false; // reads the file before writing it: no FIFO
};

// Names the writer in the test's name instead of its bytes.
void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.name; }

QStringList convert(const QString& inputs, const QString& target)
{
    return {QStringLiteral(VELMORA_CONVERT), inputs + QStringLiteral("/new.csv"), target};
}

QStringList driver(QStringList args)
{
    args.prepend(QStringLiteral(VELMORA_WRITE_DRIVER));
    return args;
}

// The old content of a workbook: the small table in the target's format.
QByteArray oldWorkbook(const QString& inputs, const char* extension)
{
    const QString out = inputs + QStringLiteral("/old.") + QLatin1String(extension);
    if (!QFile::exists(out))
        QProcess::execute(QStringLiteral(VELMORA_CONVERT), {inputs + QStringLiteral("/old.csv"), out});
    return readAll(out);
}

const Writer kWriters[] = {
    {"native", "book.vwb", [](const QString& in) { return oldWorkbook(in, "vwb"); }, convert},
    {"xlsx", "book.xlsx", [](const QString& in) { return oldWorkbook(in, "xlsx"); }, convert},
    {"csv", "book.csv", [](const QString& in) { return oldWorkbook(in, "csv"); }, convert},
    {"tab_text", "book.txt", [](const QString& in) { return oldWorkbook(in, "txt"); }, convert},
    {"contacta_save", "Address.dat", [](const QString&) { return contacts(3000); },
     [](const QString&, const QString& t) {
         return driver({"contacta-save", t, "Eve"});
     },
     true},
    {"contacta_delete", "Address.dat", [](const QString&) { return contacts(3000); },
     [](const QString&, const QString& t) {
         return driver({"contacta-delete", t});
     },
     true},
    {"history", "CalList.dat", [](const QString&) { return QByteArray("/w/a.vwb\r\n/w/b.vwb\r\n"); },
     [](const QString&, const QString& t) {
         return driver({"history", t, "1000"});
     }},
};

struct Outcome
{
    bool crashed = false;
    int exitCode = 0;
    QByteArray stderrText;
    qint64 elapsedUs = 0;
};

// Runs a command to its end, or kills it after killAfterUs microseconds.
Outcome run(const QStringList& command, const QByteArray& fault = QByteArray(), qint64 killAfterUs = -1)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VELMORA_WRITE_FAULT"));
    if (!fault.isEmpty())
        env.insert(QStringLiteral("VELMORA_WRITE_FAULT"), QString::fromLatin1(fault));
    p.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    p.start(command.front(), command.mid(1));
    p.waitForStarted();
    if (killAfterUs >= 0) {
        QThread::usleep(quint64(killAfterUs));
        p.kill();
    }
    p.waitForFinished(60000);
    Outcome r;
    r.elapsedUs = timer.nsecsElapsed() / 1000;
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.stderrText = p.readAllStandardError();
    return r;
}

QStringList temporaries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.velmora-tmp-*")}, QDir::Files | QDir::Hidden);
}

// Inputs shared by every case, and each writer's new content, made once by
// a save that nothing disturbs.
class Faults : public ::testing::TestWithParam<Writer>
{
protected:
    static inline QTemporaryDir* inputs = nullptr;

    static void SetUpTestSuite()
    {
        inputs = new QTemporaryDir;
        writeAll(inputs->filePath(QStringLiteral("old.csv")), table(50, 1));
        writeAll(inputs->filePath(QStringLiteral("new.csv")), table(8000, 2));
    }
    static void TearDownTestSuite()
    {
        delete inputs;
        inputs = nullptr;
    }

    QTemporaryDir dir;
    QByteArray oldBytes;
    QByteArray newBytes;

    const Writer& writer() const { return GetParam(); }
    QString target() const { return dir.filePath(QLatin1String(writer().file)); }
    QStringList command(const QString& path) const { return writer().command(inputs->path(), path); }

    void SetUp() override
    {
        oldBytes = writer().old(inputs->path());
        ASSERT_FALSE(oldBytes.isEmpty());
        QTemporaryDir clean;
        const QString path = clean.filePath(QLatin1String(writer().file));
        writeAll(path, oldBytes);
        const Outcome r = run(command(path));
        ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        newBytes = readAll(path);
        ASSERT_NE(newBytes, oldBytes);
    }
    void resetTarget() { writeAll(target(), oldBytes); }
    // "old", "new" or what else the file holds.
    std::string state(const QString& path) const
    {
        const QByteArray now = readAll(path);
        return now == oldBytes ? "old" : now == newBytes ? "new" : "other (" + std::to_string(now.size()) + " bytes)";
    }
};

TEST_P(Faults, EachStepKilledOrFailedLeavesTheOldFileOrTheNew)
{
    const struct
    {
        const char* step;
        const char* expected;
    } steps[] = {{"create", "old"}, {"write", "old"}, {"sync", "old"}, {"rename", "old"}, {"syncfolder", "new"}};
    for (const auto& s : steps) {
        for (const char* action : {"kill", "enospc"}) {
            SCOPED_TRACE(std::string(s.step) + ":" + action);
            resetTarget();
            const Outcome r = run(command(target()), QByteArray(s.step) + ':' + action);
            EXPECT_EQ(state(target()), s.expected);
            if (std::string(action) == "kill")
                EXPECT_TRUE(r.crashed);
            else
                EXPECT_NE(r.exitCode, 0) << r.stderrText.toStdString();
        }
    }
    // Kills leave their temporaries; once they are stale the next save
    // removes them.
    for (const QString& t : temporaries(dir.path())) {
        const struct utimbuf old
        {
            ::time(nullptr) - 3600, ::time(nullptr) - 3600
        };
        ::utime(QFile::encodeName(dir.filePath(t)).constData(), &old);
    }
    resetTarget();
    EXPECT_EQ(run(command(target())).exitCode, 0);
    EXPECT_EQ(state(target()), "new");
    EXPECT_TRUE(temporaries(dir.path()).isEmpty()) << temporaries(dir.path()).join(u' ').toStdString();
}

TEST_P(Faults, KilledAtRandomMomentsLeavesTheOldFileOrTheNew)
{
    const int trials =
        qEnvironmentVariableIsSet("VELMORA_FAULT_TRIALS") ? qEnvironmentVariableIntValue("VELMORA_FAULT_TRIALS") : 8;
    resetTarget();
    const qint64 cleanUs = run(command(target())).elapsedUs;
    int olds = 0, news = 0, left = 0;
    QRandomGenerator random{20240301u};
    for (int i = 0; i < trials; ++i) {
        resetTarget();
        const qint64 at = qint64(random.bounded(double(cleanUs) * 1.2));
        run(command(target()), QByteArray(), at);
        const std::string now = state(target());
        EXPECT_TRUE(now == "old" || now == "new") << "killed after " << at << " us: " << now;
        (now == "old" ? olds : news) += 1;
        left = int(temporaries(dir.path()).size());
    }
    std::printf("random kills of %s: %d trials within %lld us, %d old, %d new, %d temporaries left\n", writer().name,
                trials, static_cast<long long>(cleanUs * 12 / 10), olds, news, left);
}

TEST_P(Faults, AReadOnlyTargetIsRefusedBeforeAnythingIsWritten)
{
    resetTarget();
    ::chmod(QFile::encodeName(target()).constData(), 0444);
    const Outcome r = run(command(target()));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.stderrText.contains("Access denied") || r.stderrText.contains("access is denied")
                || r.stderrText.contains("No Selection Made for Deletion!"))
        << r.stderrText.toStdString();
    EXPECT_EQ(state(target()), "old");
    struct stat st
    {};
    ::stat(QFile::encodeName(target()).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_TRUE(temporaries(dir.path()).isEmpty());
}

TEST_P(Faults, ALinkIsWrittenThroughToItsTarget)
{
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/") + QLatin1String(writer().file));
    writeAll(real, oldBytes);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(target()).constData()), 0);
    EXPECT_EQ(run(command(target()), "rename:kill").crashed, true);
    EXPECT_EQ(state(real), "old");
    EXPECT_EQ(run(command(target())).exitCode, 0);
    EXPECT_EQ(state(real), "new");
    EXPECT_TRUE(QFileInfo(target()).isSymLink());
}

TEST_P(Faults, AFifoIsWrittenThroughAndStaysAFifo)
{
    if (writer().readsTarget)
        GTEST_SKIP() << "this writer reads its file first; a FIFO has nothing to read";
    const QByteArray fifo = QFile::encodeName(target());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        const int fd = ::open(fifo.constData(), O_RDONLY);
        char chunk[65536];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
            received.append(chunk, n);
        ::close(fd);
    });
    Outcome r;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The writer refuses a FIFO nobody has opened yet rather than wait.
        r = run(command(target()));
        if (r.exitCode == 0)
            break;
        QThread::msleep(20);
    }
    reader.join();
    EXPECT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
    EXPECT_EQ(received, newBytes);
    struct stat st
    {};
    ::lstat(fifo.constData(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_P(Faults, AFullDiskLeavesTheOldFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk needs the superuser; the injected ENOSPC above stands in";
    QTemporaryDir mountPoint;
    // Room for the old file and half of the new one, in whole pages.
    const auto pages = [](qsizetype bytes) { return (bytes + 4095) / 4096; };
    const QByteArray options =
        "size=" + QByteArray::number((pages(oldBytes.size()) + pages(newBytes.size()) / 2 + 1) * 4096);
    if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, options.constData()) != 0)
        GTEST_SKIP() << "no tmpfs here; the injected ENOSPC above stands in";
    const QString path = mountPoint.filePath(QLatin1String(writer().file));
    writeAll(path, oldBytes);
    const Outcome r = run(command(path));
    const QByteArray now = readAll(path);
    const bool noTemporaries = temporaries(mountPoint.path()).isEmpty();
    ::umount(QFile::encodeName(mountPoint.path()).constData());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(now, oldBytes);
    EXPECT_TRUE(noTemporaries);
}

INSTANTIATE_TEST_SUITE_P(Writers, Faults, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

} // namespace
