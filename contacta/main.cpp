// Contacta's program entry: the application object, the one window and the
// message loop.
#include "contacta/main_form.h"

#include "platform/application.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("contacta"));
    // Desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("contacta"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/contacta/icons/contacta.svg")));
    platform::installFontSubstitutes();
    platform::Application::instance().setTitle(QStringLiteral("Address Book"));
    TMainForm MainForm;
    MainForm.show();
    return app.exec();
}
