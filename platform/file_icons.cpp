// File dialog icons and types by name: the MIME database is asked only to
// match the name's pattern (MatchExtension), never to look inside.
#include "platform/file_icons.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace platform {
namespace {

QMimeType mimeTypeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    const QMimeType mime = mimeTypeByName(info);
    if (!mime.isDefault()) {
        const QIcon themed = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
        if (!themed.isNull())
            return themed;
    }
    return icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    if (info.exists() && !info.isFile())
        return QStringLiteral("Special file"); // a device, a pipe or a socket
    const QMimeType mime = mimeTypeByName(info);
    if (mime.isDefault())
        return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix().toUpper() + QStringLiteral(" File");
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

NameOnlyIconProvider& nameOnlyIconProvider()
{
    static NameOnlyIconProvider provider;
    return provider;
}

} // namespace platform
