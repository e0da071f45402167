// The document history file "CalList.dat": one path per line, most recent
// first, single-byte Windows-1252 text. Reading takes the whole file, up to
// the first NUL, and splits it at CR LF, a lone CR and a lone LF, keeping
// empty lines; a last line without a line break counts. Writing ends every
// entry with CR LF and replaces the file through the atomic writer, so an
// interrupted end of the program never leaves a shortened history.
//
// A list file that exists but cannot be read is never written over: it is
// set aside under another name first, so that whatever it held can still be
// recovered.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace history {

// The most entries written, the most recent ones: a history is for finding
// recent workbooks again. Reading takes whatever the file holds.
inline constexpr qsizetype kMaxEntries = 1000;

QStringList parse(const QByteArray& bytes);
QByteArray format(const QStringList& entries);

// Fails with a platform IoFailure when the file is missing or unreadable.
QStringList read(const QString& path);
void write(const QString& path, const QStringList& entries);

// Moves the list file at path out of the way of the next write, to
// "PATH.bad", or "PATH.bad-2" and on when that name is taken, and returns
// the new path. Returns an empty text when nothing is there that a write
// would replace (no file, or a folder). Fails with an IoFailure when it
// cannot be moved.
QString setAside(const QString& path);

// "CalList.dat" in the folder the data files live in (platform/data_folder.h).
QString defaultPath();

} // namespace history
