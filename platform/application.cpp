#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/help.h"

#include <QApplication>
#include <QWidget>

namespace platform {

Application& Application::instance()
{
    static Application app;
    return app;
}

void Application::setTitle(const QString& title)
{
    // Not Qt's application display name: Qt would append that to every
    // window title, and the programs' captions are exact.
    title_ = title;
}

void Application::minimize()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->showMinimized();
}

void Application::terminate() { QCoreApplication::quit(); }

void Application::processMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

QString Application::errorBoxText(const QString& text)
{
    if (text.isEmpty() || text.endsWith(u'.'))
        return text;
    return text + u'.';
}

bool Application::HelpCommand(unsigned command, std::intptr_t data)
{
    return WinHelp(QApplication::activeWindow(), helpFile_, command, data);
}

void Application::showException(const std::exception& e)
{
    if (const auto* failure = dynamic_cast<const Failure*>(&e))
        showError(failure->text());
    else
        showError(QString::fromUtf8(e.what()));
}

void Application::showError(const QString& text)
{
    // A failure while showing the box must not escape either.
    try {
        showNotice(errorBoxText(text), MsgIcon::Error, QApplication::activeWindow());
    } catch (...) {
    }
}

} // namespace platform
