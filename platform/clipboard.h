// Plain text on the desktop's clipboard, as the programs' copy commands put it.
#pragma once

#include <QString>

namespace platform {

void setClipboardText(const QString& text);
QString clipboardText();

} // namespace platform
