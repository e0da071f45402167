// The main window's state that follows the control: the status bar panels,
// the View check marks, the control's two events, the hint routing, and
// what activation and deactivation do.
#include "calcora/shell/main_form.h"

#include "calcora/shell/status_bar.h"

#include "platform/application.h"

#include <QAction>
#include <QApplication>

void TForm1::RefreshViewChecks()
{
    ShowFormule1->setChecked(FBook1->ShowFormulas);
    TypeMarkers1->setChecked(FBook1->ShowTypeMarkers);
    // The mark stands for hidden grid lines.
    const bool gridShown = FBook1->ShowGridLines;
    Gridlines->setChecked(!gridShown);
    Gridlines->setText(gridShown ? QStringLiteral("Gridlines On") : QStringLiteral("Gridlines Off"));
}

void TForm1::RefreshStatus()
{
    RefreshViewChecks();
    std::int32_t row = 0;
    std::int32_t col = 0;
    FBook1->GetActiveCell(row, col);
    if (!FBook1->Modified)
        StatusBar1->setPanelText(1, QString());
    StatusBar1->setPanelText(0, QString::asprintf("Row: %3d   Col: %3d", row, col));
}

void TForm1::FBook1SelChange()
{
    RefreshStatus();
    ReadSelectionFont();
    ShowSelectionFont();
}

void TForm1::FBook1Modified() { StatusBar1->setPanelText(1, QStringLiteral("Modified")); }

void TForm1::ApplicationEvents1Hint(const QString& hint)
{
    if (hint.isEmpty()) {
        StatusBar1->setSimplePanel(false);
        return;
    }
    StatusBar1->setSimpleText(hint);
    StatusBar1->setSimplePanel(true);
}

void TForm1::FormActivate()
{
    // The help language comes first; the rest follows whatever it found.
    ReadLanguageChoice();
    Bottom1->setChecked(true);
    FBook1->ShowEditBar = true;
    FBook1->Modified = false;
    FViewScale = 100;
    RefreshStatus();
}

void TForm1::FormDeactivate()
{
    // Only a window of our own that is not modal takes the focus away in a
    // way that minimises the program; modal boxes and other programs do not.
    QWidget* now = QApplication::activeWindow();
    if (!now || now == this || QApplication::activeModalWidget() || now->isModal())
        return;
    if (now->windowType() == Qt::Popup || now->windowType() == Qt::ToolTip)
        return;
    platform::Application::instance().minimize();
}
