// The main window's formula shortcuts: AutoSum, which totals the first range
// of the selection into the cell just below its last cell, and Random Number,
// which puts RAND() into the active cell.
//
// AutoSum turns every failure of the control into one message, so that a
// selection the control cannot give, or a range with no row below it, tells
// the user what to do instead of showing the control's own error text.
#include "calcora/shell/main_form.h"
#include "platform/dialogs.h"

void TForm1::Summation1Click()
{
    try {
        std::int32_t firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
        FBook1->GetSelectionRange(0, firstRow, firstCol, lastRow, lastCol);
        const QString first = FBook1->CellRefText(firstRow, firstCol, false);
        const QString last = FBook1->CellRefText(lastRow, lastCol, false);
        FBook1->SetActiveCell(lastRow + 1, lastCol);
        FBook1->Formula = QStringLiteral("SUM(") + first + QLatin1Char(':') + last + QLatin1Char(')');
    } catch (const sheet::dispatch::DispatchError&) {
        platform::showMessage(platform::MsgKind::Notice, QStringLiteral("Select Cells for Summation First."),
                              {platform::MsgButton::OK}, this);
    }
}

void TForm1::Random1Click() { FBook1->Formula = QStringLiteral("RAND()"); }
