// Plain text on the clipboard through Qt's clipboard; the application object
// must exist.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

} // namespace platform
