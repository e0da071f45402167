// The printer object both programs print through. It lists the printers that
// CUPS offers plus one that is always there and writes a PDF file, keeps the
// current printer with its device-mode record (paper and orientation, reached
// through a handle as Windows programs expect), runs the print dialog (which
// tests answer through a seam instead of a window) and drives one print job at
// a time. A job's canvas is in the printer's device units with the origin at
// the top-left corner of the printable area, and fonts keep their point size,
// so their height in device units follows the printer's resolution.
#pragma once

#include "platform/device_context.h"
#include "platform/errors.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// ---- device-mode record behind a handle -----------------------------------

inline constexpr std::int16_t DMORIENT_PORTRAIT = 1;
inline constexpr std::int16_t DMORIENT_LANDSCAPE = 2;
inline constexpr std::int16_t DMPAPER_LETTER = 1;
inline constexpr std::int16_t DMPAPER_LEGAL = 5;
inline constexpr std::int16_t DMPAPER_A3 = 8;
inline constexpr std::int16_t DMPAPER_A4 = 9;
inline constexpr std::int16_t DMPAPER_A5 = 11;
inline constexpr std::uint32_t DM_ORIENTATION = 0x1;
inline constexpr std::uint32_t DM_PAPERSIZE = 0x2;

// Only the fields that our programs read or write; a caller writes them in
// place between GlobalLock and GlobalUnlock.
struct DEVMODEA
{
    char dmDeviceName[32] = {};
    std::uint32_t dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    std::int16_t dmOrientation = DMORIENT_PORTRAIT;
    std::int16_t dmPaperSize = DMPAPER_A4;
};

using HGLOBAL = std::uintptr_t;

// The record behind a handle the printer object handed out, or nullptr for
// any other value (zero included). Locks nest; the memory stays the printer
// object's either way.
DEVMODEA* GlobalLock(HGLOBAL handle);
// False when the handle is unknown or was not locked.
bool GlobalUnlock(HGLOBAL handle);

// ---- the printer object ----------------------------------------------------

class PrinterError : public Failure
{
public:
    using Failure::Failure;
};

class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Names of the printers; the PDF printer is always the last one.
    QStringList printers() const;
    int pdfPrinterIndex() const;
    bool isPdfPrinter(int index) const;

    // The current printer. Reading it with none chosen yet makes the system's
    // default printer current (the PDF printer when CUPS names none).
    int printerIndex();
    // Throws PrinterError for an index out of range or while a job runs.
    void setPrinterIndex(int index);
    // The current printer's names and its device-mode handle, never zero.
    void getPrinter(QString& device, QString& driver, QString& port, HGLOBAL& devMode);

    // Where the PDF printer writes. The default is a file named after the
    // title in the user's documents folder.
    QString outputFileName() const;
    void setOutputFileName(const QString& path);
    // The document's name: the CUPS job name and the default PDF file name.
    QString title() const;
    void setTitle(const QString& title);
    // Dots per inch of the PDF printer (72 to 2400); CUPS printers report their own.
    void setPdfResolution(int dpi);

    // Measurements of the current printer as its device-mode record sets it up.
    int resolution();
    int pageWidth();  // printable width in device units
    int pageHeight(); // printable height in device units

    // The print job. Throws PrinterError when a job already runs, when none
    // runs, or when the output cannot be written; a failed job leaves no file.
    // A layout given sets the paper and orientation of the page that starts,
    // in place of the current printer's record, for components that print
    // with a record of their own.
    void beginDoc(const DEVMODEA* layout = nullptr);
    void newPage(const DEVMODEA* layout = nullptr);
    void endDoc();
    void abort(); // ends a running job without output; harmless when none runs
    bool printing() const;
    int pageNumber() const; // 1-based page of the running job

    // Copies of the next job. CUPS printers make them themselves; for the PDF
    // printer the caller draws each copy, as copiesToDraw says.
    void setCopies(int copies);
    int copies() const;
    int copiesToDraw();

    // The job's canvas and the drawing helpers the programs use on it.
    QPainter& canvas();
    // The whole sheet of paper of the page being printed, in canvas
    // coordinates: its corner lies up and left of the printable area's.
    QRectF paperRect();
    // The canvas as a device context, valid until the job ends.
    HDC canvasHandle();
    // The font keeps its point size; one given in pixels is taken as a
    // 96-dpi screen font and turned into points as Windows rounds them.
    void setFont(const QFont& font);
    QFont font() const;
    int textHeight(const QString& text);
    // Draws the text with its top-left corner at (x, y).
    void textOut(int x, int y, const QString& text);

    // Ends any job and drops the Qt devices; done as the application goes.
    void releaseDevices();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The one printer object of the program.
TPrinter& Printer();

// A screen font in pixels at 96 dpi as the point-sized font a printer keeps.
QFont pointSizedFont(const QFont& font);

// Sets up a QPrinter with the paper and orientation of a device-mode record,
// for components that print with a record they were handed.
void applyDevMode(const DEVMODEA& devMode, QPrinter& printer);

// ---- print dialog ------------------------------------------------------------

// What the dialog (or a test standing in for the user) chose.
struct PrintDialogAnswer
{
    bool accepted = false;
    int printerIndex = -1;  // -1 keeps the current printer
    QString outputFileName; // for the PDF printer; empty keeps the current one
    int copies = 1;
    int fromPage = 0; // 0: all pages
    int toPage = 0;
};

// While a seam is set, the print dialog asks it instead of showing a window.
using PrintDialogSeam = std::function<PrintDialogAnswer(TPrinter&)>;
void setPrintDialogSeam(PrintDialogSeam seam);

// Sets a seam for the life of the object and removes it again.
class ScopedPrintDialogSeam
{
public:
    explicit ScopedPrintDialogSeam(PrintDialogSeam seam);
    ~ScopedPrintDialogSeam();
    ScopedPrintDialogSeam(const ScopedPrintDialogSeam&) = delete;
    ScopedPrintDialogSeam& operator=(const ScopedPrintDialogSeam&) = delete;
};

// The standard print dialog on the program's printer object. On OK it makes
// the chosen printer (and PDF file) current and returns true; on Cancel it
// changes nothing and returns false.
// Copies and the page range go to the printer object and the dialog.
class TPrintDialog
{
public:
    // The pages the document has, for the range the dialog offers.
    void setPageCount(int pages) { pageCount_ = pages; }
    bool execute(QWidget* parent = nullptr);
    // The chosen range, 0 and 0 for all pages.
    int fromPage() const { return fromPage_; }
    int toPage() const { return toPage_; }

private:
    int pageCount_ = 0;
    int fromPage_ = 0, toPage_ = 0;
};

} // namespace platform
