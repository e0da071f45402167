// Where the programs keep the data files they write ("Address.dat",
// "CalList.dat", "CalHelp.dat"). They live beside the executable while that
// folder is the user's to write (a build tree, a portable copy), as the
// programs have always kept them. An installed program's folder is the
// system's: there the files live in the user's data folder of the XDG
// base-directory rules ($XDG_DATA_HOME/velmora, ~/.local/share/velmora by
// default), made when first needed. A file that an earlier copy left beside
// the executable is copied over the first time, so nothing kept is lost.
#pragma once

#include <QString>

namespace platform {

struct DataFolders
{
    QString program;   // the executable's folder
    QString installed; // the folder the package installs programs into
    QString user;      // the user's data folder for the suite
};

// The folders of the running program.
DataFolders dataFolders();

// True when data files belong beside the executable: its folder is
// writable and is not the folder programs are installed into (which even
// the superuser must not fill with one user's files).
bool usesProgramFolder(const DataFolders& folders);

enum class Seed
{
    None,
    // A missing file in the user's folder is made empty, as the build lays
    // an empty one beside the executable, for programs that only ever open
    // a file that is there.
    Empty
};

// The full path of the data file name under the rule above. In the user's
// folder the folder is made, and a file of that name beside the executable
// is copied in when there is none yet. A folder that cannot be made is left
// for the program's own open to report, as it reports any unwritable place.
QString dataFilePath(const QString& name, const DataFolders& folders, Seed seed = Seed::None);
QString dataFilePath(const QString& name, Seed seed = Seed::None);

} // namespace platform
