// The main window's font cache and the commands built on it: reading the
// selection's font into the cache and writing the whole cache back, the
// Bold, Italic and Underline toggles, the size box and the text colour.
//
// The cache holds the size in whole points although the control reports
// twentieths: the toggles and the size box write back whole points. A command
// that reads the selection decides from what it read, never from what a
// button shows. Failures of the control end the command at the failing call
// and reach the default error box; what was cached before it stays.
#include "calcora/shell/main_form.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>
#include <algorithm>

namespace {

std::int16_t wordBool(bool b) { return b ? -1 : 0; }

// One of the three style toggles. The click of the tool button has flipped
// its pressed state already; the window sets that state itself, so the flip
// is taken back first and a failing read leaves the button as it was.
void toggleStyle(TForm1& form, std::int16_t TForm1::*flag, QAction* button, QObject* sender)
{
    if (sender == button)
        button->setChecked(!button->isChecked());
    form.ReadSelectionFont();
    const bool wasOn = form.*flag != 0;
    button->setChecked(!wasOn);
    form.*flag = wordBool(!wasOn);
    form.ApplySelectionFont();
}

} // namespace

void TForm1::ReadSelectionFont()
{
    QString name = FCellFontName;
    std::int16_t size = FCellFontSize;
    bool bold = FCellFontBold != 0;
    bool italic = FCellFontItalic != 0;
    bool underline = FCellFontUnderline != 0;
    bool flag6 = FCellFontFlag6 != 0;
    std::int32_t color = FCellFontColor;
    bool flag8 = FCellFontFlag8 != 0;
    bool flag9 = FCellFontFlag9 != 0;
    FBook1->GetCellFont(name, size, bold, italic, underline, flag6, color, flag8, flag9);
    FCellFontName = name;
    FCellFontBold = wordBool(bold);
    FCellFontItalic = wordBool(italic);
    FCellFontUnderline = wordBool(underline);
    FCellFontFlag6 = wordBool(flag6);
    FCellFontColor = color;
    FCellFontFlag8 = wordBool(flag8);
    FCellFontFlag9 = wordBool(flag9);
    // Twentieths of a point become whole points, truncated toward zero
    // (10.5 points are kept as 10).
    FCellFontSize = std::int16_t(size / 20);
}

void TForm1::ApplySelectionFont()
{
    FBook1->SetCellFont(FCellFontName, FCellFontSize, FCellFontBold != 0, FCellFontItalic != 0, FCellFontUnderline != 0,
                        FCellFontFlag6 != 0, FCellFontColor, FCellFontFlag8 != 0, FCellFontFlag9 != 0);
}

void TForm1::ShowSelectionFont()
{
    const QSignalBlocker quiet(sedtSize);
    sedtSize->setValue(std::clamp<int>(FCellFontSize, 6, 500));
    btnBold->setChecked(FCellFontBold != 0);
    btnItalic->setChecked(FCellFontItalic != 0);
    btnUnderline->setChecked(FCellFontUnderline != 0);
}

void TForm1::btnBoldClick(QObject* sender) { toggleStyle(*this, &TForm1::FCellFontBold, btnBold, sender); }

void TForm1::btnItalicClick(QObject* sender) { toggleStyle(*this, &TForm1::FCellFontItalic, btnItalic, sender); }

void TForm1::btnUnderlineClick(QObject* sender)
{
    toggleStyle(*this, &TForm1::FCellFontUnderline, btnUnderline, sender);
}

void TForm1::sedtSizeChange()
{
    // The rest of the cache is what the last refresh left; the font dialogs
    // refresh it when they change the selection's font. A cache that was never
    // filled holds no font at all (every font has a name); written as it is
    // it would give the selection a nameless black font, so it is read once.
    if (FCellFontName.isEmpty())
        ReadSelectionFont();
    FCellFontSize = std::int16_t(sedtSize->value());
    ApplySelectionFont();
    if (auto* grid = qobject_cast<QWidget*>(FBook1->control().object()))
        grid->setFocus();
}

void TForm1::Colour1Click()
{
    ReadSelectionFont();
    // The dialog opens on the last colour it held, not on the text's.
    if (!ColorD.Execute(this))
        return;
    FCellFontColor = std::int32_t(ColorD.Color.value);
    ApplySelectionFont();
}
