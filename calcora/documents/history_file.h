// The document history file "CalList.dat": one path per line, most recent
// first, single-byte Windows-1252 text. Reading takes the content up to the
// first NUL and splits it at CR LF, a lone CR and a lone LF, keeping empty
// lines; a last line without a line break counts. Writing ends every entry
// with CR LF and replaces the file through a temporary one, so an interrupted
// end of the program never leaves a shortened history.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace history {

// Larger files are not a history this program wrote; reading refuses them.
inline constexpr qint64 kMaxFileBytes = 8 << 20;

QStringList parse(const QByteArray& bytes);
QByteArray format(const QStringList& entries);

// Fails with a platform IoFailure when the file is missing, unreadable or
// larger than kMaxFileBytes.
QStringList read(const QString& path);
void write(const QString& path, const QStringList& entries);

// "CalList.dat" in the folder of the running executable.
QString defaultPath();

} // namespace history
