// The shell stand-in: splitting parameter texts by the Windows command-line
// rules, quoting that survives them, where a program name is found, and that
// a started program gets its arguments without a shell reading them.
#include "platform/shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using namespace platform;

namespace {

struct SplitCase
{
    const char* text;
    QStringList expected;
};

TEST(CommandLineSplit, FollowsTheWindowsRules)
{
    const SplitCase cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b\t\tc ", {"a", "b", "c"}},
        {"reply \"ann@example.com\"", {"reply", "ann@example.com"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"ab\"cd ef\"gh", {"abcd efgh"}},
        {"\"open ended", {"open ended"}},
        {R"(a\b c\\d)", {R"(a\b)", R"(c\\d)"}},
        {R"(trailing\)", {R"(trailing\)"}},
        {R"(a\"b)", {"a\"b"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"("a\\" b)", {R"(a\)", "b"}},
        {R"("C:\Program Files\\")", {R"(C:\Program Files\)"}},
        // Two quotes inside a group give one quote and end the group.
        {R"("a""b c")", {"a\"b", "c"}},
        {R"(""")", {"\""}},
        {R"("""")", {"\""}},
        {R"(""""" x)", {"\"", "x"}},
        {R"(a\\\\"b)", {R"(a\\b)"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.text)), c.expected) << "text: " << c.text;
}

TEST(CommandLineSplit, QuotedArgumentsComeBackUnchanged)
{
    QStringList nasty = {"",
                         " ",
                         "plain",
                         "a b",
                         "\"",
                         "\"\"",
                         "\\",
                         "\\\\",
                         "a\\",
                         "a\\\\",
                         "\\\"",
                         "\"\\",
                         "-rf /",
                         "--help",
                         "tab\there",
                         "a\"b c\"d",
                         "x \\\" y",
                         "C:\\Dir Name\\",
                         " lead",
                         "trail ",
                         "\"quoted\"",
                         "$(touch x);|&",
                         "Zo\u00eb <z@x>"};
    // And many strings made of the characters that matter.
    std::mt19937 random(20261224);
    const QString alphabet = QStringLiteral("a \"\\\t-");
    for (int n = 0; n < 500; ++n) {
        QString s;
        for (int len = random() % 9; len > 0; --len)
            s += alphabet[random() % alphabet.size()];
        nasty << s;
    }
    for (const QString& argument : nasty) {
        const QString text = "reply " + quoteArgument(argument);
        EXPECT_EQ(splitCommandLine(text), (QStringList{"reply", argument})) << "argument: " << argument.toStdString();
    }
    EXPECT_EQ(quoteArgument("ann@example.com"), "\"ann@example.com\"");
}

class ProgramLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldPath = qgetenv("PATH");
        ASSERT_TRUE(first.isValid() && second.isValid());
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        for (const QString& file : std::as_const(placedBesideProgram))
            QFile::remove(file);
    }
    static QString place(const QString& folder, const QString& name, bool executable = true,
                         const QByteArray& content = "#!/bin/sh\nexit 0\n")
    {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perms |= QFile::ExeOwner;
        file.setPermissions(perms);
        return path;
    }
    void setPath(const QStringList& folders) { qputenv("PATH", folders.join(':').toLocal8Bit()); }

    QByteArray oldPath;
    QTemporaryDir first, second;
    QStringList placedBesideProgram;
};

TEST_F(ProgramLookupTest, FindsTheNameWithOrWithoutExeInOrder)
{
    setPath({"relative/dir", first.path(), "", second.path()});
    EXPECT_EQ(findProgram("NoSuchTool.exe"), QString());
    EXPECT_EQ(findProgram(""), QString());

    const QString bare = place(second.path(), "Tool");
    EXPECT_EQ(findProgram("Tool.exe"), bare);
    EXPECT_EQ(findProgram("Tool"), bare);

    // An earlier folder wins; within a folder the name as given comes first.
    const QString exe = place(first.path(), "Tool.exe");
    EXPECT_EQ(findProgram("Tool.exe"), exe);
    const QString bareFirst = place(first.path(), "Tool");
    EXPECT_EQ(findProgram("Tool.exe"), exe);
    EXPECT_EQ(findProgram("Tool"), bareFirst);

    // Files that cannot be run are passed over.
    place(first.path(), "Plain.exe", false);
    EXPECT_EQ(findProgram("Plain.exe"), QString());
    const QString runnable = place(second.path(), "Plain");
    EXPECT_EQ(findProgram("Plain.exe"), runnable);

    // A name with a folder is taken as it is, never searched.
    EXPECT_EQ(findProgram(second.path() + "/Plain.exe"), runnable);
    EXPECT_EQ(findProgram("sub/Tool"), QString());
}

TEST_F(ProgramLookupTest, ProgramFolderComesBeforePathAndRelativeFoldersAreSkipped)
{
    const QString name = QStringLiteral("LookupProbe%1").arg(QCoreApplication::applicationPid());
    setPath({first.path()});
    place(first.path(), name + ".exe");
    placedBesideProgram << place(QCoreApplication::applicationDirPath(), name);
    EXPECT_EQ(findProgram(name + ".exe"), placedBesideProgram.first());

    // The current folder is never searched, even when PATH names it.
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    place(cwd.path(), "InCurrent");
    setPath({".", "", "bin"});
    EXPECT_EQ(findProgram("InCurrent"), QString());
    QDir::setCurrent(oldCwd);
}

TEST_F(ProgramLookupTest, StartsWithAnArgumentListAndNoShell)
{
    const QString record = first.filePath("args.txt");
    const QString marker = first.filePath("marker");
    place(second.path(), "Recorder", true,
          QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1.tmp'\n"
                         "mv '%1.tmp' '%1'\n")
              .arg(record)
              .toUtf8());
    setPath({second.path(), "/usr/bin", "/bin"});

    EXPECT_EQ(ShellExecuteA(nullptr, "print", "Recorder.exe", "x", "", SW_SHOW), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "Absent.exe", "x", "", SW_SHOW), SE_ERR_FNF);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "Recorder.exe", "x", first.filePath("none"), SW_SHOW), SE_ERR_PNF);

    const QString params =
        QStringLiteral("reply \"a b\" ; touch '%1' $(touch %1) `touch %1` \"\\\"q\\\"\"").arg(marker);
    ASSERT_EQ(ShellExecuteA(nullptr, "open", "Recorder.exe", params, "", SW_SHOW), SE_STARTED);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 20000)
        QThread::msleep(20);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the started program wrote nothing";
    const QString expected = QStringLiteral("[reply]\n[a b]\n[;]\n[touch]\n['%1']\n[$(touch]\n[%1)]\n[`touch]\n"
                                            "[%1`]\n[\"q\"]\n")
                                 .arg(marker);
    EXPECT_EQ(QString::fromUtf8(file.readAll()), expected);
    EXPECT_FALSE(QFile::exists(marker));
}

} // namespace
