// The main window's cell-formatting commands that need no font cache: the
// fill colour and centring across cells, which read the selection's record,
// change one value and write the rest back as read, and the commands that
// hand the selection to one of the control's dialogs or number formats.
//
// A dialog the user cancelled ends its command quietly; every other failure
// of the control reaches the default error box. After a font dialog the font
// cache is read again (font_commands.cpp).
#include "calcora/shell/main_form.h"

namespace {

using sheet::dispatch::DispatchError;
using sheet::dispatch::ErrorCode;

// A solid fill in the first colour.
constexpr std::int16_t kSolidPattern = 1;
// Centres the text across the selected cells.
constexpr std::int16_t kCenterAcrossSelection = 7;

// False when the user cancelled the dialog.
bool runDialog(TSheetBook& book, void (TSheetBook::*dialog)())
{
    try {
        (book.*dialog)();
    } catch (const DispatchError& e) {
        if (e.code() != ErrorCode::Cancelled)
            throw;
        return false;
    }
    return true;
}

} // namespace

void TForm1::ToolButton2Click()
{
    std::int16_t pattern = 0;
    std::int32_t firstColor = 0;
    std::int32_t secondColor = 0;
    FBook1->GetCellPattern(pattern, firstColor, secondColor);
    pattern = kSolidPattern;
    ColorD.Color = TColor{std::uint32_t(firstColor)};
    if (!ColorD.Execute(this))
        return;
    FBook1->SetCellPattern(pattern, std::int32_t(ColorD.Color.value), secondColor);
}

void TForm1::btnCenterAcrossClick()
{
    std::int16_t horizontal = 0;
    bool second = false;
    std::int16_t third = 0;
    std::int16_t fourth = 0;
    FBook1->GetCellAlignment(horizontal, second, third, fourth);
    FBook1->SetCellAlignment(kCenterAcrossSelection, second, third, fourth);
}

// The font dialogs change the selection's font behind the font cache: the
// cache is read again, so that the size box, which writes the cache back
// without reading it, does not undo what the dialog did.
void TForm1::Text1Click()
{
    if (!runDialog(*FBook1, &TSheetBook::ShowFontDialog))
        return;
    ReadSelectionFont();
    ShowSelectionFont();
}

void TForm1::DefaultFont1Click()
{
    if (!runDialog(*FBook1, &TSheetBook::ShowDefaultFontDialog))
        return;
    ReadSelectionFont();
    ShowSelectionFont();
}
void TForm1::Alignment1Click() { runDialog(*FBook1, &TSheetBook::ShowAlignmentDialog); }
void TForm1::Border1Click() { runDialog(*FBook1, &TSheetBook::ShowBorderDialog); }
void TForm1::Number1Click() { runDialog(*FBook1, &TSheetBook::ShowNumberFormatDialog); }
void TForm1::Backround1Click() { runDialog(*FBook1, &TSheetBook::ShowPatternDialog); }

void TForm1::ToolButton18Click() { FBook1->ApplyCurrencyFormat(); }
void TForm1::ToolButton19Click() { FBook1->ApplyFractionFormat(); }
void TForm1::ToolButton20Click() { FBook1->ApplyPercentFormat(); }
void TForm1::ToolButton34Click() { FBook1->ApplyDecimalFormat(); }
void TForm1::FixedClick() { FBook1->ApplyFixedFormat(); }
void TForm1::ToolButton36Click() { FBook1->ApplyGeneralFormat(); }
void TForm1::ToolButton37Click() { FBook1->ApplyScientificFormat(); }
