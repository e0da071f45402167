// The help commands, the book lookup and the report of a missing book.
#include "platform/help.h"

#include "platform/dialogs.h"
#include "platform/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef VELMORA_BIN_TO_HELPDIR
#define VELMORA_BIN_TO_HELPDIR "../share/velmora/help"
#endif

namespace platform {

namespace {

QStringList& testFolders()
{
    static QStringList folders;
    return folders;
}

HelpViewer::Tab tabFor(unsigned command, std::intptr_t data, HelpViewer::Tab last)
{
    if (command == HELP_TAB) {
        if (data == kHelpTabIndex)
            return HelpViewer::Index;
        if (data == kHelpTabFind)
            return HelpViewer::Find;
        if (data == kHelpTabContents)
            return HelpViewer::Contents;
        return last;
    }
    return command == HELP_FINDER ? last : HelpViewer::Contents;
}

} // namespace

QStringList helpFolders()
{
    if (!testFolders().isEmpty())
        return testFolders();
    if (!QCoreApplication::instance())
        return {};
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("help")),
            QDir::cleanPath(program.filePath(QStringLiteral(VELMORA_BIN_TO_HELPDIR)))};
}

void setHelpFoldersForTesting(const QStringList& folders) { testFolders() = folders; }

QString findHelpBook(const QString& helpFile)
{
    QString base = QFileInfo(helpFile).fileName();
    if (base.endsWith(QLatin1String(".hlp"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.isEmpty())
        return {};
    const QString wanted = base + QStringLiteral(".vhb");
    for (const QString& folder : helpFolders()) {
        const QDir dir(folder);
        for (const QString& entry : dir.entryList({QStringLiteral("*.vhb"), QStringLiteral("*.VHB")}, QDir::Files))
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
    }
    return {};
}

bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, std::intptr_t data)
{
    if (command == HELP_QUIT) {
        if (HelpViewer* viewer = HelpViewer::instance())
            viewer->close();
        return true;
    }
    const QString book = findHelpBook(helpFile);
    QString error;
    if (book.isEmpty())
        error = QStringLiteral("Cannot find the help file %1. It belongs in the help folder beside the program.")
                    .arg(QFileInfo(helpFile).fileName());
    HelpViewer* viewer = book.isEmpty() ? nullptr : &HelpViewer::open(owner);
    if (viewer && !viewer->showBook(book, &error))
        viewer = nullptr;
    if (!viewer) {
        showMessage(MsgKind::Error, error, {MsgButton::OK}, owner);
        return false;
    }
    viewer->showTab(tabFor(command, data, viewer->lastTab()));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

} // namespace platform
