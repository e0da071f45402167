// The desktop's own programs that stand in for the suite's companions when
// none of the suite's programs is installed: the default web browser for
// "Voyara.exe", the desktop's mail composer (xdg-email) for
// "MyPostilla.exe", and the default application for OpenDocument text for
// "Quillon2.exe". Defaults are asked of the desktop (xdg-mime) and started
// from their desktop entries' command lines, always as argument lists.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

struct ProgramStart
{
    QString program; // an absolute path
    QStringList arguments;
};

// The start that stands in for the suite's program file with the given
// parameter text; nothing when the name has no counterpart or the desktop has
// none installed. For the mail program, a "reply ADDRESS" parameter text
// becomes a mailto: address, so that what the address holds can never read
// as an option.
std::optional<ProgramStart> desktopCounterpart(const QString& file, const QString& parameters);

// What the shell tells the user when neither the suite's program nor its
// counterpart can be started; empty for names it has no counterpart for.
QString missingCounterpartText(const QString& file);

// The command line of a desktop entry's Exec key, split by the desktop-entry
// rules (blanks separate, double quotes group, a backslash in quotes takes
// the next character as it is), with its field codes (%f, %U, ...) dropped.
QStringList splitExecLine(const QString& exec);

} // namespace platform
