// Where the data files live: beside a program in a folder its user may
// write, in the user's XDG data folder for an installed program, with a file
// left beside the installed program carried over rather than lost.
#include "platform/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Folders
{
    QTemporaryDir root;
    DataFolders folders;
    Folders()
    {
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("usr/bin"));
        folders.program = root.filePath(QStringLiteral("bin"));
        folders.installed = root.filePath(QStringLiteral("usr/bin"));
        folders.user = root.filePath(QStringLiteral("home/.local/share/velmora"));
    }
};

TEST(DataFolder, ProgramFolderWhileItsUserMayWriteIt)
{
    Folders f;
    EXPECT_EQ(dataFilePath(QStringLiteral("CalList.dat"), f.folders),
              f.folders.program + QStringLiteral("/CalList.dat"));
    EXPECT_EQ(dataFilePath(QStringLiteral("Address.dat"), f.folders, Seed::Empty),
              f.folders.program + QStringLiteral("/Address.dat"));
    EXPECT_FALSE(QFile::exists(f.folders.program + QStringLiteral("/Address.dat")))
        << "the build lays the program folder's file; the rule makes none there";
    EXPECT_FALSE(QDir(f.folders.user).exists());
}

TEST(DataFolder, UserFolderForAnInstalledOrUnwritableProgram)
{
    Folders installed;
    // The package's folder even when its user could write it (the superuser).
    installed.folders.program = installed.folders.installed;
    Folders readOnly;
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly.folders.program).constData(), 0555), 0);
    const bool rootWritesAnyway = ::geteuid() == 0;
    for (Folders* f : {&installed, &readOnly}) {
        if (f == &readOnly && rootWritesAnyway)
            continue; // the superuser may write a 0555 folder; the package folder case covers it
        EXPECT_FALSE(usesProgramFolder(f->folders)) << f->folders.program.toStdString();
        const QString path = dataFilePath(QStringLiteral("CalHelp.dat"), f->folders);
        EXPECT_EQ(path, f->folders.user + QStringLiteral("/CalHelp.dat"));
        EXPECT_TRUE(QDir(f->folders.user).exists()) << "made when first needed";
        EXPECT_FALSE(QFile::exists(path)) << "no file appears unless asked to";
        EXPECT_EQ(readAll(dataFilePath(QStringLiteral("Address.dat"), f->folders, Seed::Empty)), QByteArray());
    }
    ::chmod(QFile::encodeName(readOnly.folders.program).constData(), 0755);
}

TEST(DataFolder, FileBesideAnInstalledProgramIsCarriedOverOnce)
{
    Folders f;
    f.folders.program = f.folders.installed;
    const QByteArray history = "/w/a.vwb\r\n/w/b.vwb\r\n";
    writeAll(f.folders.program + QStringLiteral("/CalList.dat"), history);
    writeAll(f.folders.program + QStringLiteral("/Address.dat"), "Ann\r\n");

    const QString path = dataFilePath(QStringLiteral("CalList.dat"), f.folders);
    EXPECT_EQ(readAll(path), history);
    EXPECT_EQ(readAll(dataFilePath(QStringLiteral("Address.dat"), f.folders, Seed::Empty)), "Ann\r\n")
        << "the old contacts win over an empty seed";
    EXPECT_EQ(readAll(f.folders.program + QStringLiteral("/CalList.dat")), history) << "the original stays";

    // Once the user's copy exists it is theirs: never replaced from beside
    // the program again.
    writeAll(path, "/w/c.vwb\r\n");
    EXPECT_EQ(readAll(dataFilePath(QStringLiteral("CalList.dat"), f.folders)), "/w/c.vwb\r\n");
}

TEST(DataFolder, RunningProgramFromTheBuildTreeKeepsFilesBesideIt)
{
    const DataFolders folders = dataFolders();
    EXPECT_TRUE(usesProgramFolder(folders));
    EXPECT_TRUE(folders.user.endsWith(QStringLiteral("/.local/share/velmora"))) << folders.user.toStdString();
    EXPECT_EQ(dataFilePath(QStringLiteral("CalList.dat")), folders.program + QStringLiteral("/CalList.dat"));
}

} // namespace
