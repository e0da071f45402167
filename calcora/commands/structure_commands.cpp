// The main window's structure commands: rows and columns inserted and
// deleted at the selection, sheets inserted after the active one and
// deleted unless it is the last, page breaks at the selection or the active
// cell, rows and columns hidden and shown by the number the user types, the
// row height and column width dialogs, and the protection of the active
// sheet. The control does the work; what is the program's own is the choice
// of arguments. The control's errors end a command and reach the default
// error display.
#include "calcora/shell/main_form.h"
#include "platform/dialogs.h"
#include "platform/input_box.h"

namespace {

// The shift kinds of InsertCells and DeleteCells.
constexpr std::int16_t kWholeRows = 3;
constexpr std::int16_t kWholeColumns = 4;

} // namespace

void TForm1::Rows1Click() { FBook1->InsertCells(kWholeRows); }
void TForm1::Columns1Click() { FBook1->InsertCells(kWholeColumns); }
void TForm1::Rows2Click() { FBook1->DeleteCells(kWholeRows); }
void TForm1::Columns2Click() { FBook1->DeleteCells(kWholeColumns); }

void TForm1::Worksheet1Click()
{
    FBook1->ColWidthUnits = 0;
    const std::int32_t active = FBook1->Sheet;
    FBook1->InsertSheets(active + 1, 1);
}

void TForm1::DelWorksheet1Click()
{
    if (FBook1->NumSheets == 1) {
        platform::showMessage(platform::MsgKind::Error, QStringLiteral("Cannot delete last Sheet!"),
                              {platform::MsgButton::OK}, this);
        return;
    }
    FBook1->DeleteActiveSheet();
}

void TForm1::Insert2Click() { FBook1->InsertPageBreak(); }
void TForm1::Delete1Click() { FBook1->RemovePageBreak(); }

void TForm1::InsertRowBreak1Click()
{
    std::int32_t row = 0, col = 0;
    FBook1->GetActiveCell(row, col);
    FBook1->InsertRowBreak(row);
}

void TForm1::InsertColumnBreak1Click()
{
    std::int32_t row = 0, col = 0;
    FBook1->GetActiveCell(row, col);
    FBook1->InsertColBreak(col);
}

void TForm1::DeleteRowBreak1Click()
{
    std::int32_t row = 0, col = 0;
    FBook1->GetActiveCell(row, col);
    FBook1->RemoveRowBreak(row);
}

void TForm1::ColumnBreak1Click()
{
    std::int32_t row = 0, col = 0;
    FBook1->GetActiveCell(row, col);
    FBook1->RemoveColBreak(col);
}

// Asks for a row or column number; nothing when the answer is empty. A
// text that is no whole number ends the command with the conversion error.
static std::optional<std::int32_t> askNumber(QWidget* parent, const QString& caption, const QString& prompt)
{
    const QString answer = platform::inputBox(caption, prompt, QString(), parent);
    if (answer.isEmpty())
        return std::nullopt;
    return platform::strToInt(answer);
}

void TForm1::Hide2Click()
{
    if (const auto row =
            askNumber(this, QStringLiteral("Hiding a Row"), QStringLiteral("Enter a Row Number eg.1 or 2")))
        FBook1->HiddenRow(*row, true);
}

void TForm1::Unhide2Click()
{
    if (const auto row =
            askNumber(this, QStringLiteral("Unhiding a Row"), QStringLiteral("Enter a Row Number eg.1 or 2")))
        FBook1->HiddenRow(*row, false);
}

void TForm1::Hide1Click()
{
    if (const auto col =
            askNumber(this, QStringLiteral("Hiding a Column"), QStringLiteral("Enter a Column Number eg.1 or 2")))
        FBook1->HiddenColumn(*col, true);
}

void TForm1::Unhide1Click()
{
    if (const auto col =
            askNumber(this, QStringLiteral("Unhiding a Column"), QStringLiteral("Enter a Column Number eg.1 or 2")))
        FBook1->HiddenColumn(*col, false);
}

void TForm1::Height1Click() { FBook1->ShowRowHeightDialog(); }
void TForm1::Width1Click() { FBook1->ShowColWidthDialog(); }

void TForm1::Worksheet4Click() { FBook1->EnableProtection = true; }
void TForm1::Unprotect1Click() { FBook1->EnableProtection = false; }

// Ends with protection on whatever the user did in the dialog.
void TForm1::ProtectionStatus1Click()
{
    FBook1->ShowProtectionDialog();
    FBook1->EnableProtection = true;
}
