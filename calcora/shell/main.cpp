// Calcora One's program entry: the application title and help file, the
// splash window for a second, then the main window, the Document History
// window and the Quick Preview window in that order, and the message loop.
// When the loop ends the windows go in reverse order, and the history
// window writes its list file as it goes.
#include "calcora/documents/history_file.h"
#include "calcora/documents/history_form.h"
#include "calcora/printing/preview_form.h"
#include "calcora/shell/main_form.h"
#include "calcora/shell/splash_form.h"

#include "platform/application.h"
#include "platform/fonts.h"

#include "dispatch/sheet_book_factory.h"

#include <QApplication>
#include <QIcon>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("calcora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // Desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("calcora"));
    platform::installFontSubstitutes();
    platform::Application& application = platform::Application::instance();
    application.setTitle(QStringLiteral("Calcora One"));
    application.setHelpFile(QStringLiteral("Enghelps.hlp"));
    // Captions stand exactly as the windows set them: X11 window titles would
    // otherwise get the application's display name appended.
    QGuiApplication::setApplicationDisplayName(QString());

    auto splash = std::make_unique<TForm2>();
    splash->show();
    splash->repaint();
    splash->waitForTimer();

    TForm1 Form1(sheet::createSheetBookControl(nullptr));
    Form1.setCommandLine(QApplication::arguments().mid(1));
    TForm3 Form3(Form1, history::defaultPath());
    Form1.Form3 = &Form3;
    TfrmPreview frmPreview(&Form1);
    Form1.frmPreview = &frmPreview;

    splash->hide();
    splash.reset();

    Form1.showMaximized();
    Form1.activateWindow();
    const int result = app.exec();
    Form1.Form3 = nullptr;
    Form1.frmPreview = nullptr;
    return result;
}
