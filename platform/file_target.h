// What a path to be written names, once symbolic links are followed, and the
// temporary files that replacing it leaves beside it.
//
// Temporary files are named ".NAME.velmora-tmp-PID-XXXXXX", after the file
// they will replace and the process that writes them, so that one left by a
// save that was killed part-way can be told from anything else in the folder
// and removed by the next save of the same file.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

struct FileTarget
{
    enum class Kind
    {
        Missing, // nothing of that name yet (also a dangling link's target)
        Regular,
        Stream,  // a character device or a FIFO: written straight through
        Refused, // a folder, a block device, a socket
    };

    QByteArray path;   // the final target, every link followed
    QByteArray folder; // the folder that holds it
    QByteArray name;   // its name in that folder
    Kind kind = Kind::Missing;
    mode_t mode = 0; // type and permissions, as stat gives them
    uid_t owner = 0;
    gid_t group = 0;
    bool writable = false; // a Regular file the user may change
};

// Follows links from path to the file that a write must change. Fails with
// an IoFailure for a link loop or an unreadable folder.
FileTarget resolveFileTarget(const QString& path);

// ".NAME.velmora-tmp-" for a file name, shortened so that the whole
// temporary name stays within the file system's limit.
QByteArray temporaryPrefix(const QByteArray& name);

// Removes the temporary files of our naming beside target.name whose
// writing process no longer runs on this machine and that nobody has
// changed for a while (a process of that number on another machine sharing
// the folder keeps writing to its file). Returns how many were removed.
int removeStaleTemporaries(const FileTarget& target);

} // namespace platform
