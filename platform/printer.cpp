// The printer object: the printer list (CUPS plus the PDF printer), the device
// modes behind their handles, and the print job. A PDF job writes into a
// temporary file beside the target and renames it into place only when the
// job ends well, so an earlier file of that name stays whole until then.
#include "platform/printer.h"

#include "platform/errors.h"
#include "platform/safe_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace platform {

// ---- device-mode memory ------------------------------------------------------

namespace {

struct DevModeBlock
{
    DEVMODEA record;
    int locks = 0;
};

std::map<HGLOBAL, DevModeBlock>& devModeBlocks()
{
    static std::map<HGLOBAL, DevModeBlock> blocks;
    return blocks;
}

HGLOBAL allocateDevMode(const QString& deviceName, std::int16_t paper)
{
    static HGLOBAL next = 0x10000;
    next += 0x10;
    DevModeBlock block;
    const QByteArray name = deviceName.toLatin1().left(sizeof block.record.dmDeviceName - 1);
    std::memcpy(block.record.dmDeviceName, name.constData(), size_t(name.size()));
    block.record.dmPaperSize = paper;
    devModeBlocks().emplace(next, block);
    return next;
}

void freeDevMode(HGLOBAL handle) { devModeBlocks().erase(handle); }

QPageSize pageSizeOfPaper(std::int16_t paper)
{
    switch (paper) {
    case DMPAPER_LETTER: return QPageSize(QPageSize::Letter);
    case DMPAPER_LEGAL: return QPageSize(QPageSize::Legal);
    case DMPAPER_A3: return QPageSize(QPageSize::A3);
    case DMPAPER_A5: return QPageSize(QPageSize::A5);
    default: return QPageSize(QPageSize::A4);
    }
}

std::int16_t paperOfPageSize(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::Letter: return DMPAPER_LETTER;
    case QPageSize::Legal: return DMPAPER_LEGAL;
    case QPageSize::A3: return DMPAPER_A3;
    case QPageSize::A5: return DMPAPER_A5;
    default: return DMPAPER_A4;
    }
}

// Windows' printers have unprintable edges too; a quarter inch is typical.
constexpr double pdfMarginMm = 6.35;

} // namespace

DEVMODEA* GlobalLock(HGLOBAL handle)
{
    auto it = devModeBlocks().find(handle);
    if (it == devModeBlocks().end())
        return nullptr;
    ++it->second.locks;
    return &it->second.record;
}

bool GlobalUnlock(HGLOBAL handle)
{
    auto it = devModeBlocks().find(handle);
    if (it == devModeBlocks().end() || it->second.locks == 0)
        return false;
    --it->second.locks;
    return true;
}

QFont pointSizedFont(const QFont& font)
{
    QFont result = font;
    if (font.pixelSize() > 0)
        result.setPointSize(std::max(1, int(std::lround(font.pixelSize() * 72.0 / 96.0))));
    return result;
}

void applyDevMode(const DEVMODEA& devMode, QPrinter& printer)
{
    printer.setPageSize(pageSizeOfPaper(devMode.dmPaperSize));
    printer.setPageOrientation(devMode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

// ---- the printer object ----------------------------------------------------------

struct TPrinter::Impl
{
    struct Entry
    {
        QString name;
        bool pdf = false;
        HGLOBAL devMode = 0;
    };

    std::vector<Entry> entries;
    int current = -1;
    QString outputFile;
    QString title;
    int pdfDpi = 600;
    QFont font;

    std::unique_ptr<QPrinter> measure; // set up for the current printer, no job
    int measureFor = -1;

    std::unique_ptr<QPrinter> job;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<DeviceContext> canvasDC;
    int copies = 1;
    std::unique_ptr<SafeFileWriter> pdfFile; // the PDF job's file until it is put in place
    QString targetFile;
    bool jobIsPdf = false;
    int page = 0;

    static QString pdfPrinterName() { return QStringLiteral("Print to PDF File"); }

    void loadEntries()
    {
        entries.clear();
        const QStringList names = QPrinterInfo::availablePrinterNames();
        for (const QString& name : names)
            entries.push_back({name, false, 0});
        entries.push_back({pdfPrinterName(), true, 0});
    }

    HGLOBAL devModeOf(int index)
    {
        Entry& entry = entries[size_t(index)];
        if (!entry.devMode) {
            std::int16_t paper = DMPAPER_A4;
            if (!entry.pdf)
                paper = paperOfPageSize(QPrinterInfo::printerInfo(entry.name).defaultPageSize());
            entry.devMode = allocateDevMode(entry.name, paper);
        }
        return entry.devMode;
    }

    void setUp(QPrinter& printer, int index)
    {
        const Entry& entry = entries[size_t(index)];
        if (entry.pdf) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(pdfDpi);
            printer.setPageMargins(QMarginsF(pdfMarginMm, pdfMarginMm, pdfMarginMm, pdfMarginMm),
                                   QPageLayout::Millimeter);
        } else {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(entry.name);
        }
        applyDevMode(devModeBlocks().at(devModeOf(index)).record, printer);
        printer.setFullPage(false);
        printer.setDocName(title.isEmpty() ? QStringLiteral("Document") : title);
    }

    QPrinter& measuring(int index)
    {
        if (!measure || measureFor != index) {
            measure = std::make_unique<QPrinter>(QPrinter::HighResolution);
            measureFor = index;
        }
        setUp(*measure, index);
        return *measure;
    }

    void endJob()
    {
        canvasDC.reset();
        painter.reset();
        job.reset();
        pdfFile.reset();
        page = 0;
    }
};

TPrinter::TPrinter() : d(std::make_unique<Impl>()) { d->loadEntries(); }

TPrinter::~TPrinter()
{
    abort();
    for (const Impl::Entry& entry : d->entries)
        if (entry.devMode)
            freeDevMode(entry.devMode);
}

QStringList TPrinter::printers() const
{
    QStringList names;
    for (const Impl::Entry& entry : d->entries)
        names << entry.name;
    return names;
}

int TPrinter::pdfPrinterIndex() const { return int(d->entries.size()) - 1; }

bool TPrinter::isPdfPrinter(int index) const
{
    return index >= 0 && index < int(d->entries.size()) && d->entries[size_t(index)].pdf;
}

int TPrinter::printerIndex()
{
    if (d->current < 0) {
        d->current = pdfPrinterIndex();
        const QString name = QPrinterInfo::defaultPrinterName();
        for (int i = 0; i < pdfPrinterIndex(); ++i)
            if (d->entries[size_t(i)].name == name)
                d->current = i;
    }
    return d->current;
}

void TPrinter::setPrinterIndex(int index)
{
    if (printing())
        throw PrinterError(QStringLiteral("Printing in progress"));
    if (index == -1)
        index = (d->current = -1, printerIndex());
    if (index < 0 || index >= int(d->entries.size()))
        throw PrinterError(QStringLiteral("Printer index out of range"));
    d->current = index;
}

void TPrinter::getPrinter(QString& device, QString& driver, QString& port, HGLOBAL& devMode)
{
    const int index = printerIndex();
    const Impl::Entry& entry = d->entries[size_t(index)];
    device = entry.name;
    driver = entry.pdf ? QStringLiteral("PDF") : QStringLiteral("CUPS");
    port = entry.pdf ? outputFileName() : entry.name;
    devMode = d->devModeOf(index);
}

QString TPrinter::outputFileName() const
{
    if (!d->outputFile.isEmpty())
        return d->outputFile;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString name = d->title.isEmpty() ? QStringLiteral("Print") : d->title;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    // An earlier print is never overwritten unasked: the next free name,
    // "Name (2).pdf" and on, as desktop programs offer.
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
    return path;
}

void TPrinter::setOutputFileName(const QString& path)
{
    d->outputFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString TPrinter::title() const { return d->title; }
void TPrinter::setTitle(const QString& title) { d->title = title; }

void TPrinter::setPdfResolution(int dpi)
{
    if (printing())
        throw PrinterError(QStringLiteral("Printing in progress"));
    d->pdfDpi = std::clamp(dpi, 72, 2400);
}

int TPrinter::resolution()
{
    if (printing())
        return d->job->resolution();
    return d->measuring(printerIndex()).resolution();
}

int TPrinter::pageWidth()
{
    if (printing())
        return d->job->width();
    return d->measuring(printerIndex()).width();
}

int TPrinter::pageHeight()
{
    if (printing())
        return d->job->height();
    return d->measuring(printerIndex()).height();
}

void TPrinter::beginDoc(const DEVMODEA* layout)
{
    if (printing())
        throw PrinterError(QStringLiteral("Printing in progress"));
    const int index = printerIndex();
    d->job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d->setUp(*d->job, index);
    if (layout)
        applyDevMode(*layout, *d->job);
    if (!d->entries[size_t(index)].pdf)
        d->job->setCopyCount(d->copies);
    d->jobIsPdf = d->entries[size_t(index)].pdf;
    if (d->jobIsPdf) {
        d->targetFile = outputFileName();
        // The job writes into the writer's temporary file, which replaces
        // the target only when the job ends well.
        try {
            d->pdfFile = std::make_unique<SafeFileWriter>();
            d->pdfFile->open(d->targetFile);
        } catch (const IoFailure&) {
            d->endJob();
            throw PrinterError(QStringLiteral("Cannot write \"%1\"").arg(d->targetFile));
        }
        d->job->setOutputFileName(d->pdfFile->workingPath());
    }
    d->painter = std::make_unique<QPainter>();
    if (!d->painter->begin(d->job.get())) {
        d->endJob();
        throw PrinterError(QStringLiteral("The print job could not be started"));
    }
    d->painter->setFont(d->font);
    d->page = 1;
}

void TPrinter::newPage(const DEVMODEA* layout)
{
    if (!printing())
        throw PrinterError(QStringLiteral("Printer is not currently printing"));
    // A new layout takes effect from the page that starts next.
    if (layout)
        applyDevMode(*layout, *d->job);
    if (!d->job->newPage())
        throw PrinterError(QStringLiteral("The printer could not start a new page"));
    d->painter->setFont(d->font);
    ++d->page;
}

void TPrinter::endDoc()
{
    if (!printing())
        throw PrinterError(QStringLiteral("Printer is not currently printing"));
    const bool ended = d->painter->end();
    bool written = ended;
    if (ended && d->jobIsPdf) {
        written = QFileInfo(d->pdfFile->workingPath()).size() > 0;
        try {
            if (written)
                d->pdfFile->commit();
        } catch (const IoFailure&) {
            written = false;
        }
    }
    const QString target = d->targetFile;
    const bool pdf = d->jobIsPdf;
    d->endJob();
    if (!written)
        throw PrinterError(pdf ? QStringLiteral("Cannot write \"%1\"").arg(target)
                               : QStringLiteral("The print job could not be finished"));
}

void TPrinter::abort()
{
    if (!printing())
        return;
    if (!d->jobIsPdf)
        d->job->abort();
    d->painter->end();
    d->endJob();
}

bool TPrinter::printing() const { return d->painter != nullptr; }

void TPrinter::setCopies(int copies) { d->copies = std::clamp(copies, 1, 999); }
int TPrinter::copies() const { return d->copies; }
int TPrinter::copiesToDraw() { return isPdfPrinter(printerIndex()) ? d->copies : 1; }

QRectF TPrinter::paperRect()
{
    if (!printing())
        throw PrinterError(QStringLiteral("Printer is not currently printing"));
    const QRectF paper = d->job->paperRect(QPrinter::DevicePixel);
    const QRectF page = d->job->pageRect(QPrinter::DevicePixel);
    return paper.translated(-page.topLeft());
}

HDC TPrinter::canvasHandle()
{
    QPainter& painter = canvas();
    if (!d->canvasDC)
        d->canvasDC = std::make_unique<DeviceContext>(painter);
    return d->canvasDC->handle();
}
int TPrinter::pageNumber() const { return d->page; }

QPainter& TPrinter::canvas()
{
    if (!printing())
        throw PrinterError(QStringLiteral("Printer is not currently printing"));
    return *d->painter;
}

void TPrinter::setFont(const QFont& font)
{
    d->font = pointSizedFont(font);
    if (printing())
        d->painter->setFont(d->font);
}

QFont TPrinter::font() const { return d->font; }

// Like Windows' text height, the font's cell height whatever the text holds.
int TPrinter::textHeight(const QString&)
{
    if (printing())
        return d->painter->fontMetrics().height();
    return QFontMetrics(d->font, &d->measuring(printerIndex())).height();
}

void TPrinter::textOut(int x, int y, const QString& text)
{
    QPainter& painter = canvas();
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

void TPrinter::releaseDevices()
{
    abort();
    d->measure.reset();
    d->measureFor = -1;
}

// Never destroyed: its Qt devices go with the application object instead, so
// nothing of Qt is touched after the application has gone.
TPrinter& Printer()
{
    static TPrinter* printer = [] {
        auto* created = new TPrinter;
        qAddPostRoutine([] { Printer().releaseDevices(); });
        return created;
    }();
    return *printer;
}

} // namespace platform
