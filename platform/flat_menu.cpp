// Flat menus through a style sheet. A style sheet has no rule for a strip
// down the left of a menu, so a coloured icon column is painted by a filter
// before the menu paints itself over a transparent panel.
#include "platform/flat_menu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform {
namespace {

class IconColumnPainter : public QObject
{
public:
    IconColumnPainter(QMenu* menu, int width, const QColor& color) : QObject(menu), width_(width), color_(color) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::ActionAdded || t == QEvent::ActionChanged || t == QEvent::ActionRemoved)
            followIcons(static_cast<QMenu*>(watched));
        if (t == QEvent::Paint) {
            auto* menu = static_cast<QWidget*>(watched);
            QPainter p(menu);
            p.fillRect(menu->rect(), Qt::white);
            // Inside the frame and its padding, one pixel each.
            p.fillRect(QRect(2, 2, width_, menu->height() - 4), color_);
        }
        return false;
    }

private:
    // A menu without any icon gives its items no icon space: their texts
    // would start on the column, so they are moved past it.
    static void followIcons(QMenu* menu)
    {
        const auto actions = menu->actions();
        const bool iconless =
            std::none_of(actions.begin(), actions.end(), [](const QAction* a) { return !a->icon().isNull(); });
        if (menu->property("iconless").toBool() == iconless)
            return;
        menu->setProperty("iconless", iconless);
        menu->style()->unpolish(menu);
        menu->style()->polish(menu);
    }

    int width_;
    QColor color_;
};

} // namespace

void applyFlatStyle(QMenu* menu, int iconColumn, const QColor& columnColor)
{
    const bool column = columnColor.isValid();
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: %2; border: 1px solid #8a8a8a; padding: 1px; }"
                       "QMenu::item { padding: 3px 18px 3px 4px; background: transparent; color: palette(text); }"
                       "QMenu::item:selected { background: palette(highlight); color: palette(highlighted-text); }"
                       "QMenu::item:disabled { color: palette(mid); }"
                       "QMenu::icon { padding-left: 4px; }"
                       "QMenu::separator { height: 1px; background: #c0c0c0; margin: 3px 2px 3px %1px; }"
                       "QMenu[iconless=\"true\"]::item { padding-left: %1px; }")
            .arg(iconColumn + 6)
            .arg(column ? QStringLiteral("transparent") : QStringLiteral("white")));
    if (column)
        menu->installEventFilter(new IconColumnPainter(menu, iconColumn, columnColor));
}

} // namespace platform
