#include "platform/flat_menu.h"

#include <QMenu>

namespace platform {

void applyFlatStyle(QMenu* menu, int iconColumn)
{
    menu->setStyleSheet(QStringLiteral(
        "QMenu { background: white; border: 1px solid #8a8a8a; padding: 1px; }"
        "QMenu::item { padding: 3px 18px 3px 4px; background: transparent; color: palette(text); }"
        "QMenu::item:selected { background: palette(highlight); color: palette(highlighted-text); }"
        "QMenu::item:disabled { color: palette(mid); }"
        "QMenu::icon { padding-left: 4px; }"
        "QMenu::separator { height: 1px; background: #c0c0c0; margin: 3px 2px 3px %1px; }")
        .arg(iconColumn + 6));
}

} // namespace platform
