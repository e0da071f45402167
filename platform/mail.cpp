// The mail stand-in: xdg-email started as an argument list, waited for in a
// local event loop with the owner's window closed to input.
#include "platform/mail.h"

#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QEventLoop>
#include <QProcess>
#include <QWidget>

namespace platform {

namespace {

// The message's text as xdg-email takes it; nothing at all for an empty
// message, so that the composer opens as for a new mail.
QStringList mailArguments(const MapiMessage& message)
{
    QStringList arguments;
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.noteText.isEmpty())
        arguments << QStringLiteral("--body") << message.noteText;
    return arguments;
}

class InputBlocker
{
public:
    explicit InputBlocker(QWidget* parent) : window_(parent ? parent->window() : nullptr)
    {
        if (window_ && window_->isEnabled())
            window_->setEnabled(false);
        else
            window_ = nullptr;
    }
    ~InputBlocker()
    {
        if (window_)
            window_->setEnabled(true);
    }

private:
    QWidget* window_;
};

} // namespace

unsigned long MAPISendMail(std::uintptr_t session, QWidget* parent, const MapiMessage& message, unsigned long flags,
                           unsigned long reserved)
{
    Q_UNUSED(session);
    Q_UNUSED(flags); // the desktop's composer always logs on and shows itself
    Q_UNUSED(reserved);
    const QString program = findProgram(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return MAPI_E_FAILURE;
    QProcess process;
    process.setProgram(program);
    process.setArguments(mailArguments(message));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    const InputBlocker blocker(parent);
    process.start();
    if (!process.waitForStarted())
        return MAPI_E_FAILURE;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return MAPI_E_FAILURE;
    return SUCCESS_SUCCESS;
}

void executeSendMail(QWidget* parent, const QString& text)
{
    MapiMessage message;
    message.noteText = text;
    if (MAPISendMail(0, parent, message, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG) != SUCCESS_SUCCESS)
        showMessage(MsgKind::Error, QStringLiteral("Error sending mail"), {MsgButton::OK}, parent);
}

} // namespace platform
