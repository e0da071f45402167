// The flat drawing of menus: white background, a thin frame, an icon column
// of its own width, optionally in a colour of its own, and the selection as
// a flat highlight.
#pragma once

#include <QColor>

class QMenu;

namespace platform {

// An invalid columnColor leaves the icon column in the menu's background.
void applyFlatStyle(QMenu* menu, int iconColumn = 24, const QColor& columnColor = QColor());

} // namespace platform
