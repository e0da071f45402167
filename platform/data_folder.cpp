// The data-file location rule and the one-time copy of a file left beside
// an installed executable into the user's folder.
#include "platform/data_folder.h"

#include "platform/safe_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#ifndef VELMORA_INSTALL_BINDIR
#define VELMORA_INSTALL_BINDIR ""
#endif

namespace platform {

namespace {

bool sameFolder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void seedFile(const QString& target, const QString& besideProgram, Seed seed)
{
    if (QFileInfo::exists(target))
        return;
    QFile old(besideProgram);
    if (QFileInfo(besideProgram).isFile() && old.open(QIODevice::ReadOnly)) {
        replaceFile(target, old.readAll());
        return;
    }
    if (seed == Seed::Empty)
        replaceFile(target, QByteArray());
}

} // namespace

DataFolders dataFolders()
{
    DataFolders folders;
    if (QCoreApplication::instance())
        folders.program = QCoreApplication::applicationDirPath();
    folders.installed = QString::fromUtf8(VELMORA_INSTALL_BINDIR);
    folders.user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velmora");
    return folders;
}

bool usesProgramFolder(const DataFolders& folders)
{
    if (folders.program.isEmpty() || sameFolder(folders.program, folders.installed))
        return false;
    return ::access(QFile::encodeName(folders.program).constData(), W_OK) == 0;
}

QString dataFilePath(const QString& name, const DataFolders& folders, Seed seed)
{
    const QString besideProgram = QDir(folders.program).filePath(name);
    if (usesProgramFolder(folders))
        return besideProgram;
    const QString target = QDir(folders.user).filePath(name);
    if (!QDir().mkpath(folders.user))
        return target;
    try {
        seedFile(target, besideProgram, seed);
    } catch (const std::exception&) {
        // The program's own open of the file reports what is wrong there.
    }
    return target;
}

QString dataFilePath(const QString& name, Seed seed) { return dataFilePath(name, dataFolders(), seed); }

} // namespace platform
