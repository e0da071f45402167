// Print, Print All, Copy Address and Send Mail on the real window: printed
// into PDF files and read back with pdftotext, the clipboard's text, the
// arguments a stand-in mail program receives, and the hold of the other
// commands while a job runs.
#include "contacta_fixture.h"

#include "platform/clipboard.h"
#include "platform/fonts.h"
#include "platform/printer.h"
#include "tests/platform/pdf_text.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <ostream>

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QStringList kStartTexts = {
    "Address Information",        "*******************",        "Name   : Insert Name Here",
    "E-mail : E-mail Address",    "Tel/Fax: Telephone Number",  "Address: Street      :Street Address",
    "         Town/City   :Town", "         Postal Code :Code", "BirthDay:Birthday",
};

// The lines of a band as pdftotext shows them, for one stored contact.
QStringList band(const QStringList& f)
{
    return {"Address Information",
            "*******************",
            "Name   : " + f[0],
            "E-mail : " + f[1],
            "Tel/Fax: " + f[2],
            "Address: Street      :" + f[3],
            "         Town/City   :" + f[4],
            "         Postal Code :" + f[5],
            "BirthDay:" + f[6]};
}

QStringList contact(const QString& name)
{
    return {name, name.toLower() + "@example.com", "021 555", "1 Long Road", "Cape Town", "8001", "1 May"};
}

class PrintingTest : public ContactaTest
{
protected:
    void SetUp() override
    {
        ContactaTest::SetUp();
        ASSERT_TRUE(out.isValid());
        platform::installFontSubstitutes();
        platform::TPrinter& printer = platform::Printer();
        printer.setPrinterIndex(printer.pdfPrinterIndex());
        printer.setOutputFileName(pdfPath());
        printer.setPdfResolution(600);
        platform::setPrintDialogSeam([this](platform::TPrinter&) {
            ++dialogs;
            return platform::PrintDialogAnswer{accept, -1, QString()};
        });
    }
    void TearDown() override
    {
        platform::setPrintDialogSeam(nullptr);
        ContactaTest::TearDown();
    }
    QString pdfPath() const { return out.filePath("contacts.pdf"); }
    // The printed lines of each page, with the blanks the texts were drawn with.
    QList<QStringList> printed() const
    {
        QList<QStringList> pages;
        for (const auto& words : testing_pdf::pdfWords(pdfPath()))
            pages << testing_pdf::lineTexts(testing_pdf::spacedLines(words, spaceWidth(), leftEdge()));
        return pages;
    }
    // Where x = 150 lies on the page: a quarter-inch margin and 150 units.
    double leftEdge() const { return 18 + 150 * 72.0 / platform::Printer().resolution(); }
    // The blank's width in points in the printing font.
    double spaceWidth() const
    {
        QFont font = platform::pointSizedFont(form->Memo1->font());
        font.setPixelSize(font.pointSize() * 100);
        return QFontMetricsF(font).horizontalAdvance(' ') / 100;
    }

    QTemporaryDir out;
    bool accept = true;
    int dialogs = 0;
};

TEST_F(PrintingTest, PrintBeforeDisplayPrintsTheStartTexts)
{
    start(record(contact("Zed")));
    form->btnPrint->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(printed(), QList<QStringList>{kStartTexts});
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->ListBox1);
    EXPECT_TRUE(shown.empty()) << shownTexts().join('|').toStdString();
}

TEST_F(PrintingTest, PrintShowsTheBoxesAndWrapsALongStreetLine)
{
    start(record(contact("Ann")));
    select("Ann, ann@example.com, 021 555");
    form->btnDisplayAdd->click();
    const QString street = "Unit 14 Riverside Business Park, 1200 Voortrekker Road Extension, Bellville South";
    form->edtStreet->setText(street);
    form->edtCode->clear();
    form->edtTown->setFocus();
    form->Print1->trigger();

    const QStringList lines = printed().value(0);
    const qsizetype at = lines.indexOf(QRegularExpression("^Address: Street      :Unit 14.*"));
    ASSERT_GE(at, 0) << lines.join('\n').toStdString();
    // The street line goes on over the next lines, broken between words, each
    // no wider than the buffer.
    QString joined = lines[at];
    qsizetype next = at + 1;
    const QFontMetrics screen(form->Memo1->font());
    while (next < lines.size() && !lines[next].startsWith("         Town/City")) {
        EXPECT_LE(screen.horizontalAdvance(lines[next - 1].trimmed()), form->Memo1->contentsRect().width());
        joined += ' ' + lines[next++].trimmed();
    }
    EXPECT_GE(next - at, 2) << "the street line did not wrap";
    EXPECT_EQ(joined.simplified(), ("Address: Street      :" + street).simplified());
    EXPECT_EQ(lines.mid(next),
              (QStringList{"         Town/City   :Cape Town", "         Postal Code :", "BirthDay:1 May"}));
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"Address Information", "*******************", "Name   : Ann",
                                            "E-mail : ann@example.com", "Tel/Fax: 021 555"}));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->ListBox1);
}

TEST_F(PrintingTest, PrintAllPrintsEveryContactInFileOrderAsStored)
{
    const QStringList zed = contact("Zed");
    const QStringList amy = {
        "Amy", "No E-mail", "No Telephone/Cell/Fax", "No Address", "No Town Name", "No Postal Code", "No Birthday"};
    const QStringList max = contact("Max");
    start(record(zed) + record(amy) + record(max));
    form->btnPrintAll->click();

    EXPECT_EQ(printed(), QList<QStringList>{band(zed) + band(amy) + band(max)});
    EXPECT_TRUE(shown.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(fileBytes(), record(zed) + record(amy) + record(max));
}

// The bands run onto further pages, and their texts never overlap at any
// resolution: at 72 dpi the 20-unit minimum spacing gives 240-unit bands (3 to
// a page), at printer resolutions the font's height spaces them (5 to a page).
TEST_F(PrintingTest, PrintAllStartsANewPageWhenTheNextBandWouldNotFit)
{
    QByteArray file;
    QStringList names;
    for (int i = 1; i <= 11; ++i) {
        names << QString("Person %1").arg(i, 2, 10, QChar('0'));
        file += record(contact(names.last()));
    }
    start(file);
    const std::pair<int, int> perPage[] = {{72, 3}, {300, 5}, {600, 5}, {1200, 5}};
    for (const auto& [dpi, bands] : perPage) {
        SCOPED_TRACE(dpi);
        platform::Printer().setPdfResolution(dpi);
        form->btnPrintAll->click();
        QList<QStringList> expected((names.size() + bands - 1) / bands);
        for (qsizetype i = 0; i < names.size(); ++i)
            expected[i / bands] += band(contact(names[i]));
        EXPECT_EQ(printed(), expected);
        // Each text stands below the one before it, clear of it.
        for (const auto& words : testing_pdf::pdfWords(pdfPath())) {
            const auto lines = testing_pdf::spacedLines(words, spaceWidth());
            for (qsizetype i = 1; i < lines.size(); ++i)
                EXPECT_GE(lines[i].box.top(), lines[i - 1].box.bottom() - 0.5) << lines[i].text.toStdString();
        }
    }
}

TEST_F(PrintingTest, PrintAllOfAnEmptyFileIsOneBlankPage)
{
    start(QByteArray(""));
    form->btnPrintAll->click();
    ASSERT_TRUE(QFileInfo::exists(pdfPath()));
    EXPECT_EQ(testing_pdf::pdfPageCount(pdfPath()), 1);
    EXPECT_EQ(printed(), QList<QStringList>{QStringList()});
}

TEST_F(PrintingTest, PrintAllWithoutAFileReportsItAndPrintsNothing)
{
    start(record(contact("Ann")));
    QFile::remove(dataPath);
    shown.clear();
    form->btnPrintAll->click();
    EXPECT_EQ(shownTexts(), QStringList{"File not found."});
    EXPECT_FALSE(QFileInfo::exists(pdfPath()));
    EXPECT_FALSE(platform::Printer().printing());
    EXPECT_FALSE(form->FDataFile.isOpen());
    EXPECT_TRUE(form->btnPrintAll->isEnabled());
}

// A job that cannot be written reports it, and the window is left as it was
// before the command: buffer empty, file slot closed, no command held.
TEST_F(PrintingTest, AFailedJobIsReportedAndLeavesNothingHeld)
{
    start(record(contact("Ann")));
    const QString unwritable = out.filePath("no such folder/contacts.pdf");
    platform::Printer().setOutputFileName(unwritable);
    for (QAbstractButton* command :
         {static_cast<QAbstractButton*>(form->btnPrint), static_cast<QAbstractButton*>(form->btnPrintAll)}) {
        shown.clear();
        form->edtTown->setFocus();
        command->click();
        EXPECT_EQ(shownTexts(), QStringList{"Cannot write \"" + unwritable + "\"."});
        EXPECT_FALSE(platform::Printer().printing());
        EXPECT_FALSE(form->FDataFile.isOpen());
        EXPECT_FALSE(form->commandsHeld());
        EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(form->focusWidget(), command == form->btnPrint ? static_cast<QWidget*>(form->ListBox1)
                                                                 : static_cast<QWidget*>(form->edtTown));
    }
    EXPECT_TRUE(form->btnPrint->isEnabled());
    EXPECT_TRUE(form->CopyAddress1->isEnabled());
}

TEST_F(PrintingTest, CancellingAPrintDialogChangesNothing)
{
    const QByteArray file = record(contact("Ann"));
    start(file);
    accept = false;
    form->edtTown->setFocus();
    QWidget* focus = form->focusWidget();
    form->btnPrint->click();
    form->btnPrintAll->click();
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(QFileInfo::exists(pdfPath()));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->focusWidget(), focus);
    EXPECT_EQ(fileBytes(), file);
    EXPECT_FALSE(form->FDataFile.isOpen());
    EXPECT_TRUE(shown.empty());
}

TEST_F(PrintingTest, CopyAddressPutsStreetTownAndCodeOnTheClipboard)
{
    start(record(contact("Ann")));
    const QString longStreet = QString("Very Long Street Name ").repeated(6).trimmed();
    struct Case
    {
        QString street, town, code, expected;
    };
    const Case cases[] = {
        {"Street Address", "Town", "Code", "Street Address\r\nTown\r\nCode\r\n"},
        {"", "", "", "\r\n\r\n\r\n"},
        {"", "Paarl", "", "\r\nPaarl\r\n\r\n"},
        // The buffer's wrapping shows on screen only; the text keeps its lines.
        {longStreet, "  ", "7646", longStreet + "\r\n  \r\n7646\r\n"},
    };
    for (const Case& c : cases) {
        platform::setClipboardText("old");
        form->edtStreet->setText(c.street);
        form->edtTown->setText(c.town);
        form->edtCode->setText(c.code);
        form->CopyAddress1->trigger();
        EXPECT_EQ(platform::clipboardText(), c.expected);
        EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    }
}

class SendMailTest : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        oldPath = qgetenv("PATH");
        qputenv("PATH", (bin.path() + ":/usr/bin:/bin").toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        PrintingTest::TearDown();
    }
    // A stand-in mail program that writes each argument it gets on a line.
    void installMailProgram()
    {
        QFile script(bin.filePath("MyPostilla.exe"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1.tmp'\n"
                             "mv '%1.tmp' '%1'\n")
                         .arg(recordPath())
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString recordPath() const { return bin.filePath("received.txt"); }
    QString received()
    {
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(recordPath()) && waited.elapsed() < 20000)
            QThread::msleep(20);
        QFile file(recordPath());
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "<nothing>";
        QFile::remove(recordPath());
        return text;
    }

    QByteArray oldPath;
    QTemporaryDir bin;
};

TEST_F(SendMailTest, TheAddressReachesTheMailProgramAsOneArgument)
{
    installMailProgram();
    start(record(
        {"Amy", "No E-mail", "No Telephone/Cell/Fax", "No Address", "No Town Name", "No Postal Code", "No Birthday"}));
    select("Amy, No E-mail, No Telephone/Cell/Fax");
    form->btnDisplayAdd->click();
    ASSERT_TRUE(form->btnSendMail->isEnabled());
    form->btnSendMail->click();
    EXPECT_EQ(received(), "[reply]\n[No E-mail]\n");

    for (const QString address : {"ann@example.com", "\"Ann\" <ann@example.com>", "a b\\\" c\\", "-x --all",
                                  "$(touch gotcha); `id` | rm", ""}) {
        form->edtEmail->setText(address);
        form->btnSendMailClick();
        EXPECT_EQ(received(), "[reply]\n[" + address + "]\n");
    }
    EXPECT_FALSE(QFileInfo::exists("gotcha"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(SendMailTest, WithoutTheSuitesMailProgramTheDesktopsComposerTakesTheAddress)
{
    // xdg-email stands in for the missing suite program; the address comes
    // as one mailto: argument.
    QFile composer(bin.filePath("xdg-email"));
    ASSERT_TRUE(composer.open(QIODevice::WriteOnly));
    composer.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1.tmp'\n"
                           "mv '%1.tmp' '%1'\n")
                       .arg(recordPath())
                       .toUtf8());
    composer.close();
    composer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    start(record(contact("Ann")));
    form->edtEmail->setText("ann@example.com");
    form->btnSendMailClick();
    EXPECT_EQ(received(), "[mailto:ann@example.com]\n");
    EXPECT_TRUE(shown.empty());
}

TEST_F(SendMailTest, NoMailProgramAtAllIsReportedByTheShell)
{
    qputenv("PATH", bin.path().toLocal8Bit());
    start(record(contact("Ann")));
    form->btnSendMailClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("Cannot start MyPostilla.exe")) << shown[0].text.toStdString();
}

// A job lets the window handle messages; what a user does meanwhile runs then.
TEST_F(PrintingTest, CommandsThatUseTheBufferOrTheFileWaitForTheJob)
{
    const QByteArray file = record(contact("Ann")) + record(contact("Bob"));
    start(file);
    select("Ann, ann@example.com, 021 555");
    platform::setClipboardText("before");
    bool ranDuringJob = false;
    QTimer::singleShot(0, form.get(), [&] {
        ranDuringJob = platform::Printer().printing();
        EXPECT_TRUE(form->commandsHeld());
        EXPECT_FALSE(form->btnPrint->isEnabled());
        EXPECT_FALSE(form->btnPrintAll->isEnabled());
        EXPECT_FALSE(form->CopyAddress1->isEnabled());
        EXPECT_FALSE(form->Print1->isEnabled());
        form->btnPrintClick();
        form->btnPrintAllClick();
        form->CopyAddress1Click();
        form->btnDeleteClick();
        form->btnDisplayAddClick(form->ListBox1);
    });
    form->btnPrintAll->click();
    EXPECT_TRUE(ranDuringJob);
    EXPECT_EQ(dialogs, 1) << "a held print command ran";
    EXPECT_EQ(platform::clipboardText(), "before");
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(form->edtName->text(), "Insert Name Here");
    EXPECT_TRUE(shown.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(printed().size(), 1);
    EXPECT_TRUE(form->btnPrint->isEnabled());
    EXPECT_TRUE(form->CopyAddress1->isEnabled());

    // Print holds them too, while its lines are drawn.
    ranDuringJob = false;
    QTimer::singleShot(0, form.get(), [&] {
        ranDuringJob = platform::Printer().printing();
        form->btnPrintAllClick();
        form->CopyAddress1Click();
    });
    form->btnPrint->click();
    EXPECT_TRUE(ranDuringJob);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(platform::clipboardText(), "before");
    EXPECT_TRUE(shown.empty()) << shownTexts().join('|').toStdString();
}

} // namespace
