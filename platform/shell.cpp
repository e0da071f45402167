// The shell stand-in: parameter-text splitting and quoting by the Windows
// command-line rules, program lookup, and the detached start.
#include "platform/shell.h"

#include "platform/desktop_programs.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QStringList candidateNames(const QString& name)
{
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return {name, name.chopped(4)};
    return {name, name + QStringLiteral(".exe")};
}

QString firstExecutable(const QString& folder, const QString& name)
{
    for (const QString& candidate : candidateNames(name)) {
        const QFileInfo info(folder.isEmpty() ? candidate : QDir(folder).filePath(candidate));
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

} // namespace

QStringList splitCommandLine(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (!quoted && isBlank(c)) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('\\')) {
            qsizetype run = 0;
            while (i < n && text[i] == QLatin1Char('\\'))
                ++run, ++i;
            const bool beforeQuote = i < n && text[i] == QLatin1Char('"');
            current += QString(beforeQuote ? run / 2 : run, QLatin1Char('\\'));
            if (beforeQuote && run % 2 == 1) {
                current += QLatin1Char('"');
                ++i;
            }
            // With an even run the quote is left to group or ungroup below.
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++i;
            if (quoted && i < n && text[i] == QLatin1Char('"')) {
                current += QLatin1Char('"');
                ++i;
                quoted = false;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        current += c;
        ++i;
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QString quoteArgument(const QString& argument)
{
    QString quoted(QLatin1Char('"'));
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    // Backslashes before the closing quote are doubled so it still closes.
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString findProgram(const QString& file)
{
    if (file.isEmpty())
        return {};
    if (file.contains(QLatin1Char('/')))
        return firstExecutable(QString(), file);
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    // Relative entries would search the current folder, which a program
    // started from a download folder must not trust.
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    for (const QString& folder : folders) {
        const QString found = firstExecutable(folder, file);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

std::intptr_t ShellExecuteA(QWidget* owner, const QString& operation, const QString& file, const QString& parameters,
                            const QString& directory, int showCommand)
{
    Q_UNUSED(showCommand); // a started program shows its own windows
    if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return SE_ERR_NOASSOC;
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        return SE_ERR_PNF;
    // A program of the suite's name comes first; the desktop's own program
    // for the job stands in for it when there is none.
    ProgramStart start{findProgram(file), splitCommandLine(parameters)};
    if (start.program.isEmpty()) {
        const std::optional<ProgramStart> counterpart = desktopCounterpart(file, parameters);
        if (!counterpart) {
            // The shell reports what it cannot start, as a desktop's shell
            // does; a program that has no counterpart here at all (the LAN
            // messenger) keeps its silence.
            const QString text = missingCounterpartText(file);
            if (owner && !text.isEmpty())
                showMessage(MsgKind::Error, text, {MsgButton::OK}, owner);
            return SE_ERR_FNF;
        }
        start = *counterpart;
    }

    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    process.setWorkingDirectory(directory);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached() ? SE_STARTED : SE_ERR_ACCESSDENIED;
}

} // namespace platform
