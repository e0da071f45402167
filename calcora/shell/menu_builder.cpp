// Turns the menu and tool bar tables into the window's actions. Every
// command item becomes one named action that runs its handler through the
// application's guard with the action as sender; the hint's short part is
// its tool tip and the long part its status text.
#include "calcora/shell/main_form.h"
#include "calcora/shell/menu_table.h"

#include "platform/application.h"
#include "platform/flat_menu.h"
#include "platform/fonts.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

QIcon pictureIcon(const Picture& picture)
{
    const QIcon own =
        picture.own ? QIcon(QStringLiteral(":/calcora/icons/%1.svg").arg(QLatin1String(picture.own))) : QIcon();
    return picture.theme ? QIcon::fromTheme(QLatin1String(picture.theme), own) : own;
}

QString shortHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString longHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

namespace {

const QColor kMenuBlue(13, 128, 254);

// The flat look with the window's own colours, for every menu it has.
void styleMenu(QMenu* menu);

class Builder
{
public:
    explicit Builder(TForm1& form) : form_(form) {}

    // Adds entries up to the matching End (or the table's end) and returns
    // how many commands went in.
    int fillMenu(QMenu* menu, std::span<const MenuEntry> table, std::size_t& pos);
    void fillMenuBar(QMenuBar* bar, std::span<const MenuEntry> table);
    void fillToolBar(QToolBar* bar, std::span<const MenuEntry> table);

private:
    QAction* commandAction(const MenuEntry& e);
    QMenu* newMenu(const QString& title);

    TForm1& form_;
};

QAction* Builder::commandAction(const MenuEntry& e)
{
    const QString name = QLatin1String(e.name);
    QAction* a = form_.action(name);
    if (!a) {
        a = new QAction(&form_);
        a->setObjectName(name);
        form_.registerAction(a);
    }
    const QString hint = e.hint ? QString::fromLatin1(e.hint) : QString();
    a->setText(e.caption ? QString::fromLatin1(e.caption) : shortHint(hint));
    a->setToolTip(shortHint(hint));
    a->setStatusTip(longHint(hint));
    if (e.shortcut)
        a->setShortcut(QKeySequence(QLatin1String(e.shortcut)));
    if (e.picture.theme || e.picture.own)
        a->setIcon(pictureIcon(e.picture));
    if (e.handler) {
        TForm1* form = &form_;
        Handler handler = e.handler;
        QObject::connect(a, &QAction::triggered, a, platform::guarded([form, handler, a] { handler(*form, a); }));
    }
    return a;
}

QMenu* Builder::newMenu(const QString& title)
{
    auto* menu = new QMenu(title, &form_);
    styleMenu(menu);
    return menu;
}

void styleMenu(QMenu* menu)
{
    platform::applyFlatStyle(menu, 24, kMenuBlue);
    // The window's own accents over the flat look: the blue of its icon
    // column marks the highlighted item, framed in a darker blue.
    menu->setStyleSheet(menu->styleSheet()
                        + QStringLiteral("QMenu::item:selected { background: %1; border: 1px solid #0000c0;"
                                         " color: white; }")
                              .arg(kMenuBlue.name()));
    menu->setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
}

int Builder::fillMenu(QMenu* menu, std::span<const MenuEntry> table, std::size_t& pos)
{
    int commands = 0;
    bool pendingSeparator = false;
    auto place = [&](auto add) {
        if (pendingSeparator && commands > 0)
            menu->addSeparator();
        pendingSeparator = false;
        add();
        ++commands;
    };
    for (; pos < table.size(); ++pos) {
        const MenuEntry& e = table[pos];
        switch (e.kind) {
        case MenuEntry::Kind::End: return commands;
        case MenuEntry::Kind::Separator: pendingSeparator = true; break;
        case MenuEntry::Kind::Command: place([&] { menu->addAction(commandAction(e)); }); break;
        case MenuEntry::Kind::Submenu: {
            QMenu* sub = newMenu(QString::fromLatin1(e.caption));
            sub->setObjectName(QLatin1String(e.name));
            if (e.hint)
                sub->menuAction()->setStatusTip(longHint(QString::fromLatin1(e.hint)));
            ++pos;
            if (fillMenu(sub, table, pos) > 0)
                place([&] { menu->addMenu(sub); });
            else
                delete sub;
            break;
        }
        case MenuEntry::Kind::Widget: break;
        }
    }
    return commands;
}

void Builder::fillMenuBar(QMenuBar* bar, std::span<const MenuEntry> table)
{
    for (std::size_t pos = 0; pos < table.size(); ++pos) {
        const MenuEntry& e = table[pos];
        if (e.kind != MenuEntry::Kind::Submenu)
            continue;
        QMenu* menu = newMenu(QString::fromLatin1(e.caption));
        menu->setObjectName(QLatin1String(e.name));
        ++pos;
        if (fillMenu(menu, table, pos) > 0)
            bar->addMenu(menu);
        else
            delete menu;
    }
}

void Builder::fillToolBar(QToolBar* bar, std::span<const MenuEntry> table)
{
    bool shownAny = false;
    bool pendingSeparator = false;
    for (const MenuEntry& e : table) {
        if (e.kind == MenuEntry::Kind::Separator) {
            pendingSeparator = shownAny;
            continue;
        }
        QWidget* w = nullptr;
        if (e.kind == MenuEntry::Kind::Widget)
            w = form_.findChild<QWidget*>(QLatin1String(e.name));
        if (e.kind != MenuEntry::Kind::Command && !w)
            continue;
        if (pendingSeparator)
            bar->addSeparator();
        pendingSeparator = false;
        shownAny = true;
        if (w) {
            bar->addWidget(w);
            continue;
        }
        QAction* a = commandAction(e);
        bar->addAction(a);
        if (QWidget* b = bar->widgetForAction(a))
            b->setFixedSize(32, 28);
    }
}

void collectActions(const QMenu* menu, QList<QAction*>& out)
{
    for (QAction* a : menu->actions()) {
        out << a;
        if (a->menu())
            collectActions(a->menu(), out);
    }
}

// A context menu's keys work while the grid has the focus, as the
// desktop's own context menus do, unless a menu bar item has the same key:
// that one serves everywhere already, and two would make the key ambiguous.
void lendPopupKeys(TForm1& form, QMenu* popup, QWidget* grid)
{
    QList<QAction*> bar, items;
    for (QAction* a : form.menuBar()->actions())
        if (a->menu())
            collectActions(a->menu(), bar);
    collectActions(popup, items);
    for (QAction* a : items) {
        if (a->shortcut().isEmpty())
            continue;
        const bool taken =
            std::any_of(bar.begin(), bar.end(), [&](const QAction* b) { return b->shortcut() == a->shortcut(); });
        if (taken)
            continue;
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid->addAction(a);
    }
}

} // namespace

void buildMenus(TForm1& form)
{
    Builder b(form);
    QMenuBar* bar = form.menuBar();
    bar->setStyleSheet(QStringLiteral("QMenuBar { background: white; }"
                                      "QMenuBar::item:selected { background: %1; color: white; }")
                           .arg(kMenuBlue.name()));
    bar->setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    b.fillMenuBar(bar, mainMenuTable());
    b.fillToolBar(form.ToolBar1, toolBar1Table());
    b.fillToolBar(form.ToolBar2, toolBar2Table());
    styleMenu(form.PopupMenu1);
    styleMenu(form.PopupMenu2);
    std::size_t pos = 0;
    b.fillMenu(form.PopupMenu1, popupMenu1Table(), pos);
    if (auto* grid = form.findChild<QWidget*>(QStringLiteral("FBook1")))
        lendPopupKeys(form, form.PopupMenu1, grid);
    pos = 0;
    b.fillMenu(form.PopupMenu2, popupMenu2Table(), pos);
    // The pattern button opens its dialog; its arrow drops the drawing
    // commands down.
    QAction* pattern = form.action(QStringLiteral("ToolButton38"));
    auto* patternButton = pattern ? qobject_cast<QToolButton*>(form.ToolBar2->widgetForAction(pattern)) : nullptr;
    if (patternButton && !form.PopupMenu2->isEmpty()) {
        patternButton->setMenu(form.PopupMenu2);
        patternButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
}
