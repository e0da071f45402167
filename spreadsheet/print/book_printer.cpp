// Running a print job page by page.
#include "print/book_printer.h"

#include "print/page_painter.h"

#include "platform/printer.h"

#include <QDateTime>

namespace sheet::print {
namespace {

struct JobPage
{
    const SheetPages* sheet;
    int index;  // within the sheet
    int number; // within the workbook, 1-based
};

std::vector<JobPage> selectedPages(const std::vector<SheetPages>& book, const PrintRequest& r)
{
    std::vector<JobPage> pages;
    int number = 0;
    for (const SheetPages& s : book) {
        for (int i = 0; i < s.pageCount(); ++i) {
            ++number;
            const bool inRange = (r.fromPage <= 0 || number >= r.fromPage) && (r.toPage <= 0 || number <= r.toPage);
            if (inRange)
                pages.push_back({&s, i, number});
        }
    }
    return pages;
}

platform::DEVMODEA layoutOf(const PageSetup& s)
{
    platform::DEVMODEA mode;
    mode.dmPaperSize = s.paperSize;
    mode.dmOrientation = s.landscape ? platform::DMORIENT_LANDSCAPE : platform::DMORIENT_PORTRAIT;
    return mode;
}

} // namespace

PrintOutcome printBook(const Workbook& wb, platform::TPrinter& printer, const std::vector<SheetPages>& book,
                       const PrintRequest& request, PrintObserver* observer)
{
    const std::vector<JobPage> pages = selectedPages(book, request);
    const int copies = printer.copiesToDraw();
    const int total = int(pages.size()) * copies;
    if (total == 0)
        return PrintOutcome::Printed;
    PageFacts facts;
    facts.pages = pageCount(book);
    facts.bookName = request.bookName;
    facts.now = QDateTime::currentDateTime();
    int done = 0;
    try {
        for (int copy = 0; copy < copies; ++copy) {
            for (const JobPage& page : pages) {
                const platform::DEVMODEA layout = layoutOf(page.sheet->setup);
                if (done == 0)
                    printer.beginDoc(&layout);
                else
                    printer.newPage(&layout);
                facts.page = page.number;
                facts.sheetName = wb.sheet(page.sheet->sheet).name();
                paintPage(printer.canvas(), printer.paperRect(), printer.resolution(), wb, *page.sheet, page.index,
                          facts);
                ++done;
                if (observer && !observer->pagePrinted(done, total)) {
                    printer.abort();
                    return PrintOutcome::Cancelled;
                }
            }
        }
        printer.endDoc();
    } catch (...) {
        printer.abort();
        throw;
    }
    return PrintOutcome::Printed;
}

} // namespace sheet::print
