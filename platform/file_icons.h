// Icons and type names for the entries of a file dialog, chosen by the
// entry's name alone. The toolkit's own provider asks the MIME database,
// which reads a file's first bytes when its name says nothing; in /proc or
// /dev that read can wait for ever (/proc/kmsg, a FIFO) and freezes the
// window that asked. Nothing here opens a file.
#pragma once

#include <QFileIconProvider>

namespace platform {

class NameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// One provider for every file dialog of the program.
NameOnlyIconProvider& nameOnlyIconProvider();

} // namespace platform
