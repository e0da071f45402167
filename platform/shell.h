// Starting another program the way the Windows shell does for our callers:
// a bare program name is looked up in the program's own folder and then on
// PATH, with or without ".exe"; the parameter text is split into arguments by
// the Windows command-line rules; the program is started detached with that
// argument list and never through a shell, so no character of the text can
// change what runs.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace platform {

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Results below 33 are failures, as the Windows shell reports them.
inline constexpr std::intptr_t SE_ERR_FNF = 2;
inline constexpr std::intptr_t SE_ERR_PNF = 3;
inline constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;
inline constexpr std::intptr_t SE_STARTED = 42;

// The parameter text as the started program receives it: blanks and tabs
// separate arguments, double quotes group; 2n backslashes before a quote give
// n backslashes and the quote toggles grouping, 2n+1 give n backslashes and a
// literal quote; other backslashes are literal. Inside a group, two quotes
// give one literal quote and end the group.
QStringList splitCommandLine(const QString& text);

// The argument quoted so that splitCommandLine gives it back as exactly one
// argument, unchanged, whatever it holds.
QString quoteArgument(const QString& argument);

// The executable file that a program name stands for: a name with a folder is
// taken as it is; a bare name is looked for in the program's folder, then in
// each absolute folder on PATH. In each folder the name itself comes first,
// then the name without ".exe" (or with it, when it has none). Empty when no
// executable file is found.
QString findProgram(const QString& file);

// Carries out the verb "open" (or the empty verb) on a program. The working
// folder (empty: the current one) and the show command are taken as Windows
// takes them; the result is SE_STARTED or a failure code. A companion of
// the suite that is not installed is started as the desktop's own program
// for its job (desktop_programs.h); when there is none either, the user is
// told so in a box over the owner (when one is given).
std::intptr_t ShellExecuteA(QWidget* owner, const QString& operation, const QString& file, const QString& parameters,
                            const QString& directory, int showCommand);

} // namespace platform
