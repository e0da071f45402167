// The main window's view commands: the zoom tracker with its step and its
// limits, and the display settings of the control with the check marks and
// the caption that mirror them. The tracker alone decides the zoom limits;
// the control's scale is written, never read back.
#include "calcora/shell/main_form.h"

#include "platform/dialogs.h"

#include <QAction>

namespace {

constexpr int kZoomStep = 5;
constexpr int kZoomInLimit = 390;
constexpr int kZoomOutLimit = 10;
constexpr std::int16_t kTabsOff = 0;
constexpr std::int16_t kTabsBottom = 1;
constexpr std::int16_t kTabsTop = 2;

} // namespace

void TForm1::ZoomIn1Click()
{
    if (FViewScale >= kZoomInLimit) {
        platform::showMessage(platform::MsgKind::Warning, QStringLiteral("Maximum View Scale!"),
                              {platform::MsgButton::OK}, this);
        return;
    }
    FBook1->ViewScale = std::int16_t(FViewScale + kZoomStep);
    FViewScale += kZoomStep;
}

void TForm1::ZoomOut1Click()
{
    if (FViewScale <= kZoomOutLimit) {
        platform::showMessage(platform::MsgKind::Warning, QStringLiteral("Minimum View Scale!"),
                              {platform::MsgButton::OK}, this);
        return;
    }
    FBook1->ViewScale = std::int16_t(FViewScale - kZoomStep);
    FViewScale -= kZoomStep;
}

void TForm1::NormalSize1Click()
{
    FViewScale = 100;
    FBook1->ViewScale = 100;
}

// The item's own state decides: its mark stands for hidden grid lines. A
// click has turned the mark round already by the time the handler runs, so
// the caption, which only the handler changes, tells the state before it.
void TForm1::GridlinesClick()
{
    if (Gridlines->text() == QLatin1String("Gridlines On")) {
        FBook1->ShowGridLines = false;
        Gridlines->setChecked(true);
        Gridlines->setText(QStringLiteral("Gridlines Off"));
    } else {
        FBook1->ShowGridLines = true;
        Gridlines->setChecked(false);
        Gridlines->setText(QStringLiteral("Gridlines On"));
    }
}

void TForm1::TypeMarkers1Click()
{
    const bool shown = FBook1->ShowTypeMarkers;
    TypeMarkers1->setChecked(!shown);
    FBook1->ShowTypeMarkers = !shown;
}

void TForm1::ShowFormule1Click()
{
    const bool shown = FBook1->ShowFormulas;
    ShowFormule1->setChecked(!shown);
    FBook1->ShowFormulas = !shown;
}

void TForm1::Heading1Click() { FBook1->ShowRowHeading = !FBook1->ShowRowHeading; }

void TForm1::Heading2Click() { FBook1->ShowColHeading = !FBook1->ShowColHeading; }

void TForm1::markTabs(QAction* chosen)
{
    for (QAction* a : {OnTop1, Bottom1, Off1})
        a->setChecked(a == chosen);
}

void TForm1::OnTop1Click()
{
    FBook1->ShowTabs = kTabsTop;
    markTabs(OnTop1);
}

void TForm1::Bottom1Click()
{
    FBook1->ShowTabs = kTabsBottom;
    markTabs(Bottom1);
}

void TForm1::Off1Click()
{
    FBook1->ShowTabs = kTabsOff;
    markTabs(Off1);
}

void TForm1::Backround2Click()
{
    ColorD.Color = FBook1->BackColor;
    if (ColorD.Execute(this))
        FBook1->BackColor = ColorD.Color;
}
