// The flat drawing of menus: white background, a thin frame, an icon column
// of its own width and the selection as a flat highlight.
#pragma once

class QMenu;

namespace platform {

void applyFlatStyle(QMenu* menu, int iconColumn = 24);

} // namespace platform
