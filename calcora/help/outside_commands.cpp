// The commands that reach outside Calcora One: the suite's companion
// programs started through the shell by bare name, a new mail message
// through the desktop's mail handler, and the suite's about box in its own
// library, loaded for each showing and unloaded after it.
#include "calcora/shell/main_form.h"

#include "platform/dialogs.h"
#include "platform/library.h"
#include "platform/mail.h"
#include "platform/shell.h"

namespace {

void start(TForm1* owner, const QString& verb, const QString& program)
{
    platform::ShellExecuteA(owner, verb, program, QString(), QString(), platform::SW_SHOW);
}

} // namespace

void TForm1::WordForm1Click() { start(this, QStringLiteral("Open"), QStringLiteral("Quillon2.exe")); }

void TForm1::Browser1Click() { start(this, QStringLiteral("Open"), QStringLiteral("Voyara.exe")); }

void TForm1::EMail1Click() { start(this, QString(), QStringLiteral("MyPostilla.exe")); }

void TForm1::MessagebyLAN1Click() { start(this, QStringLiteral("Open"), QStringLiteral("WinPopUp.exe")); }

void TForm1::SendMail1Execute() { platform::executeSendMail(this, QString()); }

void TForm1::AboutCalcora11Click()
{
    platform::HMODULE library = platform::LoadLibraryA(QStringLiteral("Infopane.dll"));
    if (!library) {
        platform::showMessage(platform::MsgKind::Error, QStringLiteral("Unable to load Brenholt Software DLL."),
                              {platform::MsgButton::OK}, this);
        return;
    }
    using ShowFormProc = void (*)();
    if (const auto showForm = reinterpret_cast<ShowFormProc>(platform::GetProcAddress(library, "ShowForm")))
        showForm();
    else
        platform::showMessage(platform::MsgKind::Error, QStringLiteral("Unable to locate DLL."),
                              {platform::MsgButton::OK}, this);
    platform::FreeLibrary(library);
}
