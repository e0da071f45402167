// The print dialog on the program's printer object: Qt's print dialog, set up
// for the current printer, or the seam that answers for the user in tests.
// Either way only an accepted dialog changes the current printer.
#include "platform/printer.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace platform {

namespace {

PrintDialogSeam& seamSlot()
{
    static PrintDialogSeam seam;
    return seam;
}

PrintDialogAnswer askUser(TPrinter& printer, int pageCount, QWidget* parent)
{
    QPrinter qprinter(QPrinter::HighResolution);
    const int current = printer.printerIndex();
    const QString offered = printer.outputFileName();
    if (printer.isPdfPrinter(current)) {
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(offered);
    } else {
        qprinter.setPrinterName(printer.printers().at(current));
    }
    qprinter.setDocName(printer.title());
    qprinter.setCopyCount(printer.copies());

    QPrintDialog dialog(&qprinter, parent);
    if (pageCount > 0)
        dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 1);
    PrintDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.accepted = true;
    answer.copies = qprinter.copyCount();
    if (qprinter.printRange() == QPrinter::PageRange) {
        answer.fromPage = qprinter.fromPage();
        answer.toPage = qprinter.toPage();
    }
    if (qprinter.outputFormat() == QPrinter::PdfFormat || !qprinter.outputFileName().isEmpty()) {
        answer.printerIndex = printer.pdfPrinterIndex();
        // The offered name is not a choice of the user's: kept, it would be
        // overwritten by every later print.
        if (qprinter.outputFileName() != offered)
            answer.outputFileName = qprinter.outputFileName();
    } else {
        answer.printerIndex = int(printer.printers().indexOf(qprinter.printerName()));
    }
    return answer;
}

} // namespace

void setPrintDialogSeam(PrintDialogSeam seam) { seamSlot() = std::move(seam); }

ScopedPrintDialogSeam::ScopedPrintDialogSeam(PrintDialogSeam seam) { setPrintDialogSeam(std::move(seam)); }
ScopedPrintDialogSeam::~ScopedPrintDialogSeam() { setPrintDialogSeam({}); }

bool TPrintDialog::execute(QWidget* parent)
{
    TPrinter& printer = Printer();
    const PrintDialogAnswer answer = seamSlot() ? seamSlot()(printer) : askUser(printer, pageCount_, parent);
    if (!answer.accepted)
        return false;
    printer.setCopies(answer.copies);
    fromPage_ = std::max(0, answer.fromPage);
    toPage_ = answer.toPage < fromPage_ ? (answer.toPage > 0 ? fromPage_ : 0) : answer.toPage;
    if (answer.printerIndex >= 0)
        printer.setPrinterIndex(answer.printerIndex);
    if (!answer.outputFileName.isEmpty())
        printer.setOutputFileName(answer.outputFileName);
    return true;
}

} // namespace platform
