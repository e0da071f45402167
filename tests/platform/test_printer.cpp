// The printer object on its PDF printer: measurements at several resolutions,
// the device-mode record, what a job writes (read back with pdftotext), how a
// failed or aborted job leaves the target file, and the print dialog's seam.
#include "platform/printer.h"
#include "tests/platform/pdf_text.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;
using testing_pdf::pageLines;
using testing_pdf::pdfPages;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        printer().setPrinterIndex(printer().pdfPrinterIndex());
        printer().setOutputFileName(dir.filePath("out.pdf"));
        printer().setPdfResolution(600);
        printer().setFont(QFont("DejaVu Sans", 11));
        resetDevMode();
    }
    void TearDown() override
    {
        printer().abort();
        resetDevMode();
    }
    static TPrinter& printer() { return Printer(); }
    static DEVMODEA* lockDevMode()
    {
        QString device, driver, port;
        HGLOBAL handle = 0;
        printer().getPrinter(device, driver, port, handle);
        return GlobalLock(handle);
    }
    static void unlockDevMode()
    {
        QString device, driver, port;
        HGLOBAL handle = 0;
        printer().getPrinter(device, driver, port, handle);
        GlobalUnlock(handle);
    }
    static void resetDevMode()
    {
        DEVMODEA* mode = lockDevMode();
        mode->dmPaperSize = DMPAPER_A4;
        mode->dmOrientation = DMORIENT_PORTRAIT;
        unlockDevMode();
    }
    QStringList leftoverFiles() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(PdfPrinterTest, PrintableAreaAndFontHeightFollowTheResolution)
{
    // A4 less a quarter inch on every side.
    const double widthInches = (210 - 2 * 6.35) / 25.4;
    const double heightInches = (297 - 2 * 6.35) / 25.4;
    int heightAt300 = 0;
    for (int dpi : {300, 600, 1200}) {
        SCOPED_TRACE(dpi);
        printer().setPdfResolution(dpi);
        EXPECT_EQ(printer().resolution(), dpi);
        // Qt keeps margins in whole points, so allow for their rounding.
        const double slack = 2 + dpi / 300.0;
        EXPECT_NEAR(printer().pageWidth(), widthInches * dpi, slack);
        EXPECT_NEAR(printer().pageHeight(), heightInches * dpi, slack);
        // 11 points are 11/72 inch; the line height is a little more.
        const int height = printer().textHeight("Ag");
        EXPECT_GE(height, 11 * dpi / 72);
        EXPECT_LE(height, 11 * dpi / 72 * 3 / 2);
        if (dpi == 300)
            heightAt300 = height;
        else {
            const int scale = dpi / 300; // the resolutions are multiples of 300
            EXPECT_NEAR(height, heightAt300 * scale, scale * 2);
        }
        // The same measurements hold inside a job.
        printer().beginDoc();
        EXPECT_EQ(printer().resolution(), dpi);
        EXPECT_NEAR(printer().pageHeight(), heightInches * dpi, slack);
        EXPECT_EQ(printer().textHeight("Ag"), height);
        printer().endDoc();
    }
}

TEST_F(PdfPrinterTest, ScreenFontsInPixelsKeepTheirPointSize)
{
    QFont screen("DejaVu Sans");
    screen.setPixelSize(15);
    printer().setFont(screen);
    EXPECT_EQ(printer().font().pointSize(), 11);
    printer().setPdfResolution(1200);
    EXPECT_GT(printer().textHeight("Ag"), 15 * 1200 / 96);
}

TEST_F(PdfPrinterTest, DeviceModeSetsPaperAndOrientation)
{
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_FALSE(GlobalUnlock(0));

    QString device, driver, port;
    HGLOBAL first = 0, second = 0;
    printer().getPrinter(device, driver, port, first);
    printer().getPrinter(device, driver, port, second);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(device, printer().printers().at(printer().pdfPrinterIndex()));
    EXPECT_FALSE(GlobalUnlock(first)) << "not locked yet";

    const int portraitWidth = printer().pageWidth();
    DEVMODEA* mode = GlobalLock(first);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    EXPECT_TRUE(GlobalUnlock(first));
    EXPECT_GT(printer().pageWidth(), printer().pageHeight());
    EXPECT_NEAR(printer().pageHeight(), portraitWidth, 2);

    mode = GlobalLock(first);
    mode->dmOrientation = DMORIENT_PORTRAIT;
    mode->dmPaperSize = DMPAPER_LETTER;
    GlobalUnlock(first);
    EXPECT_NEAR(printer().pageWidth(), (8.5 - 0.5) * 600, 2);
}

TEST_F(PdfPrinterTest, JobWritesPagesWithTheOriginAtThePrintableArea)
{
    printer().beginDoc();
    EXPECT_TRUE(printer().printing());
    EXPECT_EQ(printer().pageNumber(), 1);
    printer().textOut(0, 0, "Corner");
    printer().textOut(600, 600, "Inch");
    printer().newPage();
    EXPECT_EQ(printer().pageNumber(), 2);
    printer().textOut(0, 0, "Second page");
    printer().endDoc();
    EXPECT_FALSE(printer().printing());

    const QStringList pages = pdfPages(dir.filePath("out.pdf"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pageLines(pages[0]).value(0).trimmed(), "Corner");
    EXPECT_EQ(pageLines(pages[0]).value(1).trimmed(), "Inch");
    EXPECT_EQ(pageLines(pages[1]), QStringList{"Second page"});

    // The text's top-left corner lands on the printable area's corner (a
    // quarter inch, 18 points, in), and 600 units are one inch at 600 dpi.
    const auto corner = testing_pdf::wordBoxes(dir.filePath("out.pdf"), "Corner");
    const auto inch = testing_pdf::wordBoxes(dir.filePath("out.pdf"), "Inch");
    ASSERT_EQ(corner.size(), 1);
    ASSERT_EQ(inch.size(), 1);
    EXPECT_NEAR(corner[0].left(), 18, 1.5);
    EXPECT_NEAR(corner[0].top(), 18, 2);
    EXPECT_NEAR(inch[0].left() - corner[0].left(), 72, 1);
    EXPECT_NEAR(inch[0].top() - corner[0].top(), 72, 1);
    EXPECT_EQ(leftoverFiles(), QStringList{"out.pdf"});
}

TEST_F(PdfPrinterTest, MisuseOfTheJobIsReported)
{
    EXPECT_THROW(printer().endDoc(), PrinterError);
    EXPECT_THROW(printer().newPage(), PrinterError);
    EXPECT_THROW(printer().canvas(), PrinterError);
    EXPECT_THROW(printer().setPrinterIndex(printer().printers().size()), PrinterError);
    EXPECT_THROW(printer().setPrinterIndex(-2), PrinterError);
    printer().beginDoc();
    EXPECT_THROW(printer().beginDoc(), PrinterError);
    EXPECT_THROW(printer().setPrinterIndex(printer().pdfPrinterIndex()), PrinterError);
    printer().endDoc();
}

TEST_F(PdfPrinterTest, FailedOrAbortedJobsKeepTheOldFile)
{
    const QString target = dir.filePath("out.pdf");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    printer().beginDoc();
    printer().textOut(0, 0, "never printed");
    printer().abort();
    EXPECT_FALSE(printer().printing());
    EXPECT_EQ(readAll(target), "old content");
    EXPECT_EQ(leftoverFiles(), QStringList{"out.pdf"});

    printer().setOutputFileName(dir.filePath("missing/out.pdf"));
    try {
        printer().beginDoc();
        FAIL() << "a job into a missing folder began";
    } catch (const PrinterError& e) {
        EXPECT_TRUE(e.text().contains("missing/out.pdf")) << e.text().toStdString();
    }
    EXPECT_FALSE(printer().printing());

    // A job that ends well replaces the old file.
    printer().setOutputFileName(target);
    printer().beginDoc();
    printer().textOut(0, 0, "replaced");
    printer().endDoc();
    EXPECT_EQ(pageLines(pdfPages(target).value(0)), QStringList{"replaced"});
}

TEST_F(PdfPrinterTest, DefaultOutputIsNamedAfterTheTitle)
{
    printer().setOutputFileName(QString());
    printer().setTitle("Address/Book");
    EXPECT_TRUE(printer().outputFileName().endsWith("/Address_Book.pdf"));
    EXPECT_TRUE(QDir::isAbsolutePath(printer().outputFileName()));
    printer().setTitle(QString());
}

TEST_F(PdfPrinterTest, PrintDialogChangesThePrinterOnlyWhenAccepted)
{
    const QString before = printer().outputFileName();
    int asked = 0;
    {
        ScopedPrintDialogSeam seam([&](TPrinter&) {
            ++asked;
            return PrintDialogAnswer{false, 0, dir.filePath("other.pdf")};
        });
        EXPECT_FALSE(TPrintDialog().execute());
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(printer().outputFileName(), before);
    EXPECT_EQ(printer().printerIndex(), printer().pdfPrinterIndex());

    ScopedPrintDialogSeam seam([&](TPrinter&) {
        return PrintDialogAnswer{true, printer().pdfPrinterIndex(), dir.filePath("other.pdf")};
    });
    EXPECT_TRUE(TPrintDialog().execute());
    EXPECT_EQ(printer().outputFileName(), dir.filePath("other.pdf"));
}

// Qt's own dialog, answered through its widgets as a user would: a new file
// name typed in and OK, or Cancel.
TEST_F(PdfPrinterTest, TheRealDialogTakesTheFileTypedIntoIt)
{
    setPrintDialogSeam({});
    const QString typed = dir.filePath("typed.pdf");
    for (const bool ok : {false, true}) {
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                if (edit->text().endsWith("out.pdf"))
                    edit->setText(typed);
            ok ? dialog->accept() : dialog->reject();
        });
        poll.start(10);
        EXPECT_EQ(TPrintDialog().execute(), ok);
        EXPECT_TRUE(answered);
        EXPECT_EQ(printer().printerIndex(), printer().pdfPrinterIndex());
        EXPECT_EQ(printer().outputFileName(), ok ? typed : dir.filePath("out.pdf"));
    }
}

// Printing to the PDF printer with the name it offers never overwrites an
// earlier print: each job takes the next free name, also when the user
// accepts Qt's dialog as it was offered.
TEST_F(PdfPrinterTest, TheOfferedFileNameNeverOverwritesAnEarlierPrint)
{
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dir.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir(dir.path()).mkpath("Documents"));
    printer().setOutputFileName(QString());
    printer().setTitle("Address Book");
    const auto print = [&](const QString& text) {
        printer().beginDoc();
        printer().textOut(0, 0, text);
        printer().endDoc();
    };
    print("one");
    EXPECT_EQ(printer().outputFileName(), dir.filePath("Documents/Address Book (2).pdf"));

    setPrintDialogSeam({});
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    poll.start(10);
    EXPECT_TRUE(TPrintDialog().execute());
    poll.stop();
    print("two");
    print("three");
    EXPECT_EQ(pageLines(pdfPages(dir.filePath("Documents/Address Book.pdf")).value(0)), QStringList{"one"});
    EXPECT_EQ(pageLines(pdfPages(dir.filePath("Documents/Address Book (2).pdf")).value(0)), QStringList{"two"});
    EXPECT_EQ(pageLines(pdfPages(dir.filePath("Documents/Address Book (3).pdf")).value(0)), QStringList{"three"});

    printer().setTitle(QString());
    qputenv("HOME", home);
    if (!config.isNull())
        qputenv("XDG_CONFIG_HOME", config);
}

} // namespace
