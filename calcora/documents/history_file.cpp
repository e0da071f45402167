// Reading and writing the document history file.
#include "calcora/documents/history_file.h"

#include "platform/ansi.h"
#include "platform/errors.h"
#include "platform/safe_file.h"

#include <QCoreApplication>
#include <QFile>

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
    if (!file.exists())
        throw platform::IoFailure::of(platform::IoFailure::Kind::FileNotFound);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IoFailure::of(platform::IoFailure::Kind::AccessDenied);
    if (file.size() > kMaxFileBytes)
        throw platform::IoFailure(platform::IoFailure::Kind::Other,
                                  QStringLiteral("%1 is too large for a document history").arg(path));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes)
        throw platform::IoFailure(platform::IoFailure::Kind::Other, file.errorString());
    return parse(bytes);
}

void write(const QString& path, const QStringList& entries)
{
    platform::replaceFile(path, format(entries));
}

QString defaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/CalList.dat");
}

} // namespace history
