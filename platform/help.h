// WinHelp's part for our programs: a help file name and a help command reach
// the help viewer, which shows the help book of that name. A help file name
// ("Enghelps.hlp") stands for the book file of the same name without regard
// to case and with the extension ".vhb" ("EngHelps.vhb"), looked for in the
// program's help folders: "help" beside the executable, then the installed
// copy's help folder relative to it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace platform {

inline constexpr unsigned HELP_CONTEXT = 0x1;
inline constexpr unsigned HELP_QUIT = 0x2;
inline constexpr unsigned HELP_CONTENTS = 0x3;
inline constexpr unsigned HELP_FINDER = 0xB;
inline constexpr unsigned HELP_TAB = 0xF;

// The tabs of the Help Topics window, as HELP_TAB's data names them; 0 is
// the tab last used.
inline constexpr std::intptr_t kHelpTabContents = -3;
inline constexpr std::intptr_t kHelpTabIndex = -2;
inline constexpr std::intptr_t kHelpTabFind = -1;

QStringList helpFolders();
// Tests point the lookup at folders of their own; an empty list goes back to
// the program's folders.
void setHelpFoldersForTesting(const QStringList& folders);
// The book file a help file name stands for; empty when there is none.
QString findHelpBook(const QString& helpFile);

// Carries out a help command: HELP_FINDER opens the Help Topics window on the
// tab last used, HELP_TAB on the tab its data names, HELP_CONTENTS on the
// contents; HELP_QUIT closes the window. A book that cannot be found is
// reported in a message box and the command does nothing else. False when
// the command was not carried out.
bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, std::intptr_t data);

} // namespace platform
