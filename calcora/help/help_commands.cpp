// The help commands of the main window: Help Index and Help Contents, the
// two language commands that switch the help book and remember the choice
// in "CalHelp.dat", and the activation step that reads that choice back.
#include "calcora/shell/main_form.h"

#include "platform/application.h"
#include "platform/data_folder.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/help.h"
#include "platform/textfile.h"

#include <QAction>

namespace {

const QString kEnglishBook = QStringLiteral("EngHelps.hlp");
const QString kAfrikaansBook = QStringLiteral("Afrhelp.hlp");

// The marks are the program's, not the menu's: a click toggles a checkable
// item before its handler runs, and the handler decides the mark itself.
void setTick(QAction* item, bool on)
{
    item->setProperty("ticked", on);
    item->setChecked(on);
}

bool ticked(const QAction* item) { return item->property("ticked").toBool(); }

} // namespace

QString TForm1::languageFilePath() const
{
    return FLanguageFile.isEmpty() ? platform::dataFilePath(QStringLiteral("CalHelp.dat")) : FLanguageFile;
}

void TForm1::Contents1Click()
{
    platform::Application::instance().HelpCommand(platform::HELP_TAB, platform::kHelpTabIndex);
}

void TForm1::HelpContents1Click()
{
    platform::Application::instance().HelpCommand(platform::HELP_TAB, platform::kHelpTabContents);
}

void TForm1::Help2Click() { chooseHelpLanguage(Help2, HelpinEnglish1, kAfrikaansBook); }

void TForm1::HelpinEnglish1Click() { chooseHelpLanguage(HelpinEnglish1, Help2, kEnglishBook); }

void TForm1::chooseHelpLanguage(QAction* chosen, QAction* other, const QString& book)
{
    setTick(chosen, ticked(chosen));
    if (ticked(other))
        setTick(other, false);
    platform::Application& application = platform::Application::instance();
    application.setHelpFile(book);
    application.HelpCommand(platform::HELP_FINDER, 0);
    // Written through a temporary file beside it, so a failed write leaves
    // the earlier choice whole; the failure ends the command unticked.
    platform::TextFile file;
    file.assign(languageFilePath());
    file.rewrite();
    file.writeLine(book);
    file.close();
    setTick(chosen, true);
}

void TForm1::ReadLanguageChoice()
{
    platform::TextFile file;
    file.assign(languageFilePath());
    QString line;
    try {
        file.reset();
        line = file.readLine();
        file.close();
    } catch (const platform::Failure&) {
        file.discard();
        platform::showMessage(platform::MsgKind::Notice, QStringLiteral("File not Found!"), {platform::MsgButton::OK});
        return;
    }
    if (line == kAfrikaansBook) {
        platform::Application::instance().setHelpFile(kAfrikaansBook);
        setTick(Help2, true);
    } else {
        setTick(HelpinEnglish1, true);
    }
}
