// The loader stand-in over dlopen, dlsym and dlclose. Only absolute paths
// ever reach dlopen, so the dynamic loader's own search never applies.
#include "platform/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#ifndef VELMORA_BIN_TO_PRIVATE_LIBDIR
#define VELMORA_BIN_TO_PRIVATE_LIBDIR "../lib/velmora"
#endif

namespace platform {

struct LibraryHandle
{
    void* handle;
};

namespace {

QStringList& testFolders()
{
    static QStringList folders;
    return folders;
}

} // namespace

QStringList libraryFileNames(const QString& name)
{
    QString base = QFileInfo(name).fileName();
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.isEmpty())
        return {};
    if (base.endsWith(QLatin1String(".so")))
        return {base};
    return {QStringLiteral("lib%1.so").arg(base), base + QStringLiteral(".so")};
}

QStringList libraryFolders()
{
    if (!testFolders().isEmpty())
        return testFolders();
    if (!QCoreApplication::instance())
        return {};
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.absolutePath(), QDir::cleanPath(program.filePath(QStringLiteral(VELMORA_BIN_TO_PRIVATE_LIBDIR)))};
}

void setLibraryFoldersForTesting(const QStringList& folders) { testFolders() = folders; }

HMODULE LoadLibraryA(const QString& name)
{
    // A name with a folder is taken for its file name alone: the folders
    // searched are the program's, whatever the caller wrote.
    for (const QString& folder : libraryFolders()) {
        if (!QDir::isAbsolutePath(folder))
            continue;
        for (const QString& file : libraryFileNames(name)) {
            const QString path = QDir(folder).filePath(file);
            if (!QFileInfo(path).isFile())
                continue;
            if (void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
                return new LibraryHandle{handle};
        }
    }
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* procName)
{
    if (!module || !procName)
        return nullptr;
    return reinterpret_cast<FARPROC>(::dlsym(module->handle, procName));
}

bool FreeLibrary(HMODULE module)
{
    if (!module)
        return false;
    const bool ok = ::dlclose(module->handle) == 0;
    delete module;
    return ok;
}

} // namespace platform
