// A print job of the workbook on the program's printer object: the pages
// of paginateBook, each with its sheet's paper and orientation, within the
// page range asked for and as many copies as chosen. A job that is
// cancelled or fails is aborted, so a PDF file is written whole or not at
// all.
#pragma once

#include "print/page_layout.h"

#include <QString>

namespace platform {
class TPrinter;
}

namespace sheet::print {

class PrintObserver
{
public:
    virtual ~PrintObserver() = default;
    // After each page; false cancels the job.
    virtual bool pagePrinted(int done, int total) = 0;
};

struct PrintRequest
{
    int fromPage = 0; // 1-based; 0 and 0 for all
    int toPage = 0;
    QString bookName; // for the &F code
};

enum class PrintOutcome
{
    Printed,
    Cancelled
};

// Throws platform::PrinterError when the printer fails; nothing is left
// half-written then either.
PrintOutcome printBook(const Workbook& wb, platform::TPrinter& printer, const std::vector<SheetPages>& book,
                       const PrintRequest& request, PrintObserver* observer);

} // namespace sheet::print
