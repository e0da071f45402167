// The vocabulary of the main window's menu and tool bar tables: an entry is a
// command item (name, caption, shortcut, hint, picture, handler), a
// separator, a submenu with its end, or a widget of the window placed on a
// tool bar. The builder turns the tables into actions and drops what would
// show no command: menus without items and doubled or dangling separators,
// so the tables can keep their separators where later items will stand.
#pragma once

#include <QObject>
#include <span>

class QIcon;
class TForm1;

// Where a picture comes from: the desktop's icon theme first, our own
// picture in the resources (":/calcora/icons/<own>.svg") otherwise.
struct Picture
{
    const char* theme = nullptr;
    const char* own = nullptr;
};
QIcon pictureIcon(const Picture& picture);

// One handler of TForm1, run with the component that sent the command.
using Handler = void (*)(TForm1& form, QObject* sender);

template <auto Method>
void runHandler(TForm1& form, QObject* sender)
{
    if constexpr (requires { (form.*Method)(sender); })
        (form.*Method)(sender);
    else
        (form.*Method)();
}

template <auto Method>
inline constexpr Handler on = &runHandler<Method>;

struct MenuEntry
{
    enum class Kind
    {
        Command,
        Separator,
        Submenu,
        End,
        Widget
    };
    Kind kind = Kind::Command;
    const char* name = nullptr;
    const char* caption = nullptr;
    const char* shortcut = nullptr;
    // "short part|long part": the tool tip and the status bar text.
    const char* hint = nullptr;
    Handler handler = nullptr;
    Picture picture;
};

constexpr MenuEntry item(const char* name, const char* caption, const char* shortcut, const char* hint, Handler handler,
                         Picture picture = {})
{
    return {MenuEntry::Kind::Command, name, caption, shortcut, hint, handler, picture};
}
// A tool button: its caption is the hint's short part.
constexpr MenuEntry button(const char* name, const char* hint, Handler handler, Picture picture)
{
    return {MenuEntry::Kind::Command, name, nullptr, nullptr, hint, handler, picture};
}
constexpr MenuEntry separator()
{
    return {MenuEntry::Kind::Separator, nullptr, nullptr, nullptr, nullptr, nullptr, {}};
}
constexpr MenuEntry submenu(const char* name, const char* caption, const char* hint = nullptr)
{
    return {MenuEntry::Kind::Submenu, name, caption, nullptr, hint, nullptr, {}};
}
constexpr MenuEntry end() { return {MenuEntry::Kind::End, nullptr, nullptr, nullptr, nullptr, nullptr, {}}; }
// A widget of the window, found by its object name.
constexpr MenuEntry widget(const char* name)
{
    return {MenuEntry::Kind::Widget, name, nullptr, nullptr, nullptr, nullptr, {}};
}

// The tables, in main_menus.cpp.
std::span<const MenuEntry> mainMenuTable();
std::span<const MenuEntry> toolBar1Table();
std::span<const MenuEntry> toolBar2Table();
std::span<const MenuEntry> popupMenu1Table();
std::span<const MenuEntry> popupMenu2Table();

// The short and the long part of a hint; without a bar both are the whole.
QString shortHint(const QString& hint);
QString longHint(const QString& hint);

// Builds the menu bar, the tool bars and the pop-up menus of form.
void buildMenus(TForm1& form);
