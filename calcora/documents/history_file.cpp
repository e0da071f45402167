// Reading and writing the document history file.
#include "calcora/documents/history_file.h"

#include "platform/ansi.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/safe_file.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {

QStringList parse(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray text = nul < 0 ? bytes : bytes.left(nul);
    QStringList entries;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        entries << platform::fromAnsi(text.constData() + start, i - start);
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        entries << platform::fromAnsi(text.constData() + start, text.size() - start);
    return entries;
}

QByteArray format(const QStringList& entries)
{
    QByteArray out;
    for (const QString& e : entries)
        out += platform::toAnsi(e) + "\r\n";
    return out;
}

QStringList read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IoFailure::of(file.exists() ? platform::IoFailure::Kind::AccessDenied
                                                    : platform::IoFailure::Kind::FileNotFound);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::IoFailure(platform::IoFailure::Kind::Other, file.errorString());
    return parse(bytes);
}

void write(const QString& path, const QStringList& entries)
{
    platform::replaceFile(path, format(entries.mid(0, kMaxEntries)));
}

QString setAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    // A dangling link is nothing to keep: the write creates its target.
    struct stat st
    {};
    if (::stat(from.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return QString();
    for (int n = 1; n <= 100; ++n) {
        const QString aside = path + QStringLiteral(".bad") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray to = QFile::encodeName(aside);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return aside;
        int err = errno;
        if (err == EINVAL) {
            // A file system that cannot refuse to replace: look first.
            if (::access(to.constData(), F_OK) == 0)
                continue;
            if (::rename(from.constData(), to.constData()) == 0)
                return aside;
            err = errno;
        }
        if (err != EEXIST)
            throw platform::IoFailure::fromErrno(err);
    }
    throw platform::IoFailure::fromErrno(EEXIST);
}

QString defaultPath() { return platform::dataFilePath(QStringLiteral("CalList.dat")); }

} // namespace history
