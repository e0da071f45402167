// Replacing a file so that a failed or interrupted save never damages the
// old one: the new content goes to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target, and the folder
// is synced so that the rename itself survives a power cut. Until the rename
// the old file stays whole; after any failure the temporary file is removed.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace sheet::io {

class AtomicFileWriter {
public:
    // The points at which a save can fail; tests fail each one in turn.
    enum class Step { Create, Write, Sync, Rename, SyncFolder };

    virtual ~AtomicFileWriter() = default;

    // Writes bytes to path. Returns an empty text on success, otherwise a
    // message for the user that names the path and what went wrong.
    QString replace(const QString& path, QByteArrayView bytes) const;

protected:
    // The seam for tests: return true to make the step fail as if the
    // system had refused it.
    virtual bool injectFailure(Step) const { return false; }
};

// The shared writer, without injected failures.
QString replaceFile(const QString& path, QByteArrayView bytes);

} // namespace sheet::io
