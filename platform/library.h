// Loading a library of the suite at run time, as the Windows loader does for
// our callers: a bare name ("Infopane.dll", or without ".dll") stands for
// the platform's shared-library file of that name ("libInfopane.so"), and is
// looked for in the program's own folders only: the executable's folder and
// the installed program's private library folder. Never the working folder,
// LD_LIBRARY_PATH or the system's search path: a file of that name in a
// download folder must not run with the program's rights.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct LibraryHandle;
using HMODULE = LibraryHandle*;
using FARPROC = void (*)();

// Null when no file of that name is in the program's folders or it cannot
// be loaded.
HMODULE LoadLibraryA(const QString& name);
// Null when the library has no export of that name.
FARPROC GetProcAddress(HMODULE module, const char* procName);
// Unloads a library that LoadLibraryA loaded; the handle is gone after it.
bool FreeLibrary(HMODULE module);

// The file names a library name stands for, in the order they are tried.
QStringList libraryFileNames(const QString& name);
// The folders searched: the executable's folder, then the private library
// folder of an installed copy, relative to it.
QStringList libraryFolders();
// Tests point the search at folders of their own; an empty list goes back
// to the program's folders.
void setLibraryFoldersForTesting(const QStringList& folders);

} // namespace platform
