// The main window's print commands: Print with the device-mode preparation
// (A4 and the preview's orientation written into the current printer's
// record, handed to the control, print area cleared), Print selection, the
// control's Page Setup and Print Setup dialogs, and the Quick Preview.
#include "calcora/printing/preview_form.h"
#include "calcora/shell/main_form.h"

#include "platform/errors.h"
#include "platform/printer.h"

#include <QCheckBox>
#include <QScreen>

namespace {

// The device names go into buffers of this size, as the printer object's
// callers have always given them.
constexpr int kNameBuffer = 255;

} // namespace

void TForm1::Print1Click(QObject* /*sender*/)
{
    platform::TPrinter& printer = platform::Printer();
    printer.setPrinterIndex(printer.printerIndex());
    QString device, driver, port;
    platform::HGLOBAL devMode = 0;
    printer.getPrinter(device, driver, port, devMode);
    device.truncate(kNameBuffer);
    driver.truncate(kNameBuffer);
    port.truncate(kNameBuffer);
    if (devMode == 0)
        throw platform::Failure(QStringLiteral("Could not set printer."));
    platform::DEVMODEA* mode = platform::GlobalLock(devMode);
    {
        // Unlocked once the control has the handle, whatever the control did.
        struct Unlock
        {
            platform::HGLOBAL handle;
            ~Unlock() { platform::GlobalUnlock(handle); }
        } unlock{devMode};
        if (mode) {
            mode->dmPaperSize = platform::DMPAPER_A4;
            // The preview's start state stands when there is no preview window.
            if (!frmPreview || frmPreview->chkPortrait->isChecked())
                mode->dmOrientation = platform::DMORIENT_PORTRAIT;
            else if (frmPreview->chkLandScape->isChecked())
                mode->dmOrientation = platform::DMORIENT_LANDSCAPE;
        }
        FBook1->PrintDevMode = std::int32_t(devMode);
    }
    FBook1->PrintArea = QString();
    FBook1->PrintBook(true);
}

void TForm1::Selection1Click()
{
    FBook1->SetPrintAreaFromSelection();
    FBook1->PrintBook(true);
}

void TForm1::PageSetup1Click() { FBook1->ShowPageSetupDialog(); }

void TForm1::PrintSetup1Click() { FBook1->ShowPrintSetupDialog(); }

void TForm1::btnPrintPreviewClick()
{
    if (!frmPreview)
        return;
    // Sized to the screen before it shows, so that the first page is drawn
    // at the size of the maximised window rather than the design size.
    if (QScreen* screen = this->screen())
        frmPreview->setGeometry(screen->availableGeometry());
    frmPreview->setWindowState(frmPreview->windowState() | Qt::WindowMaximized);
    frmPreview->exec();
}
