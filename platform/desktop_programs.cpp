// Finding and starting the desktop's programs for the suite's companions.
#include "platform/desktop_programs.h"

#include "platform/shell.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

enum class Role
{
    None,
    Browser,
    Mail,
    WordProcessor
};

Role roleOf(const QString& file)
{
    QString base = QFileInfo(file).fileName().toLower();
    if (base.endsWith(QLatin1String(".exe")))
        base.chop(4);
    if (base == u"voyara")
        return Role::Browser;
    if (base == u"mypostilla")
        return Role::Mail;
    if (base == u"quillon2")
        return Role::WordProcessor;
    return Role::None;
}

// The desktop entry id the desktop opens a MIME type with, as xdg-mime says.
QString defaultEntryFor(const QString& mimeType)
{
    const QString xdgMime = findProgram(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(10000) || query.exitCode() != 0)
        return {};
    const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // An id names a file in the applications folders, never a path.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_.+-]+\\.desktop$"));
    return valid.match(id).hasMatch() ? id : QString();
}

QString execLineOf(const QString& entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
        return {};
    bool inEntry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inEntry = line == u"[Desktop Entry]";
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return {};
}

std::optional<ProgramStart> startFromEntry(const QString& mimeType)
{
    const QString id = defaultEntryFor(mimeType);
    if (id.isEmpty())
        return std::nullopt;
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    QStringList command = splitExecLine(execLineOf(entry));
    if (command.isEmpty())
        return std::nullopt;
    const QString program = findProgram(command.takeFirst());
    if (program.isEmpty())
        return std::nullopt;
    return ProgramStart{program, command};
}

std::optional<ProgramStart> browser()
{
    const QString debianDefault = findProgram(QStringLiteral("x-www-browser"));
    if (!debianDefault.isEmpty())
        return ProgramStart{debianDefault, {}};
    return startFromEntry(QStringLiteral("x-scheme-handler/https"));
}

std::optional<ProgramStart> mailComposer(const QString& parameters)
{
    const QString xdgEmail = findProgram(QStringLiteral("xdg-email"));
    if (xdgEmail.isEmpty())
        return std::nullopt;
    const QStringList words = splitCommandLine(parameters);
    if (words.size() >= 2 && words[0].compare(QLatin1String("reply"), Qt::CaseInsensitive) == 0 && !words[1].isEmpty())
        return ProgramStart{xdgEmail,
                            {QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(words[1], "@"))}};
    return ProgramStart{xdgEmail, {}};
}

} // namespace

std::optional<ProgramStart> desktopCounterpart(const QString& file, const QString& parameters)
{
    switch (roleOf(file)) {
    case Role::Browser: return browser();
    case Role::Mail: return mailComposer(parameters);
    case Role::WordProcessor: return startFromEntry(QStringLiteral("application/vnd.oasis.opendocument.text"));
    case Role::None: break;
    }
    return std::nullopt;
}

QString missingCounterpartText(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    switch (roleOf(file)) {
    case Role::Browser:
        return QStringLiteral("Cannot start %1: it is not installed, and this desktop has no web browser set up.")
            .arg(name);
    case Role::Mail:
        return QStringLiteral("Cannot start %1: it is not installed, and this desktop has no mail program set up "
                              "(xdg-email is missing).")
            .arg(name);
    case Role::WordProcessor:
        return QStringLiteral("Cannot start %1: it is not installed, and this desktop has no program set up for "
                              "OpenDocument text.")
            .arg(name);
    case Role::None: break;
    }
    return {};
}

QStringList splitExecLine(const QString& exec)
{
    QStringList words;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size())
                current += exec[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words << current;
            current.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == u'"')
                quoted = true;
            else
                current += c;
        }
    }
    if (inWord)
        words << current;
    QStringList command;
    for (const QString& word : words) {
        // A field code alone is the place of the files to open, which a
        // companion start gives none of; "%%" is a literal percent sign.
        if (word.size() == 2 && word[0] == u'%' && word[1] != u'%')
            continue;
        command << QString(word).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return command;
}

} // namespace platform
