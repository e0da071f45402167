// The commands that pass contacts out of the address book: Print (the
// contact in the edit boxes, through the wrapping line buffer), Print All
// (every contact of the file, in bands that run onto further pages), Copy
// Address (street, town and code as plain text) and Send Mail (the mail
// program with the e-mail address as one argument). While a print job runs
// the window still handles messages, so the job holds back the commands that
// use the line buffer or the file slot.
#include "contacta/main_form.h"

#include "contacta/contact_list.h"

#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/widgets/labeled_edit.h"

#include <QPlainTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int kLeft = 150;
constexpr int kPrintTop = 150;
// Texts of a Print All band stand at least this far apart, and a band is this
// many such spacings high.
constexpr int kMinSpacing = 20;
constexpr int kBandSpacings = 12;

// The texts of a printed contact; the third and the twelfth are empty in
// Print All, and Print leaves out the twelfth.
QStringList contactTexts(const QString& name, const QString& email, const QString& tele, const QString& street,
                         const QString& town, const QString& code, const QString& birth, bool printAll)
{
    return {
        QStringLiteral("Address Information"),
        QStringLiteral("*******************"),
        printAll ? QString() : QStringLiteral(" "),
        QStringLiteral("Name   : ") + name,
        QStringLiteral("E-mail : ") + email,
        QStringLiteral("Tel/Fax: ") + tele,
        QStringLiteral("Address: Street      :") + street,
        QStringLiteral("         Town/City   :") + town,
        QStringLiteral("         Postal Code :") + code,
        QStringLiteral(" "),
        QStringLiteral("BirthDay:") + birth,
        QString(),
    };
}

// The hidden memo as the line buffer: lines are added to it, it shows them
// wrapped at its own width in its own font, and it is emptied when the
// command ends, whatever happened.
class LineBuffer
{
public:
    explicit LineBuffer(QPlainTextEdit* memo) : memo_(memo) {}
    ~LineBuffer() { memo_->clear(); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    void add(const QString& line)
    {
        lines_.append(line);
        memo_->setPlainText(lines_.join(u'\n'));
    }

    // Every line followed by CR LF, as the memo's whole text is copied.
    QString text() const
    {
        QString all;
        for (const QString& line : lines_)
            all += line + QStringLiteral("\r\n");
        return all;
    }

    // The memo's lines as it shows them: a line wider than the memo breaks at
    // a word boundary (or inside a word too long for a line) into more lines.
    QStringList displayLines() const
    {
        const qreal width = memo_->contentsRect().width() - 2 * memo_->document()->documentMargin();
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QStringList shown;
        for (const QString& line : lines_) {
            QTextLayout layout(line, memo_->font());
            layout.setTextOption(option);
            layout.beginLayout();
            const qsizetype before = shown.size();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(width);
                shown.append(line.mid(l.textStart(), l.textLength()));
            }
            layout.endLayout();
            if (shown.size() == before)
                shown.append(QString());
        }
        return shown;
    }

private:
    QPlainTextEdit* memo_;
    QStringList lines_;
};

} // namespace

void TMainForm::btnPrintClick()
{
    if (commandsHeld())
        return;
    int y = kPrintTop;
    platform::TPrinter& printer = platform::Printer();
    printer.setTitle(QStringLiteral("Address Book"));
    if (!PrintDialog1.execute(this))
        return;

    CommandHold hold(*this);
    struct FocusList
    {
        QWidget* list;
        ~FocusList() { list->setFocus(); }
    } focusList{ListBox1};
    LineBuffer buffer(Memo1);
    const QStringList texts = contactTexts(edtName->text(), edtEmail->text(), edtTele->text(), edtStreet->text(),
                                           edtTown->text(), edtCode->text(), edtBirth->text(), false);
    for (int i = 0; i < 11; ++i)
        buffer.add(texts[i]);

    printer.beginDoc();
    try {
        const QStringList lines = buffer.displayLines();
        for (const QString& line : lines) {
            printer.setFont(Memo1->font());
            const int h = printer.textHeight(line);
            printer.textOut(kLeft, y, line);
            y += h;
            platform::Application::instance().processMessages();
        }
        printer.endDoc();
    } catch (...) {
        printer.abort();
        throw;
    }
}

void TMainForm::btnPrintAllClick()
{
    if (commandsHeld())
        return;
    int y = 0;
    platform::TPrinter& printer = platform::Printer();
    printer.setTitle(QStringLiteral("Address Book"));
    if (!PrintDialog1.execute(this))
        return;

    CommandHold hold(*this);
    FDataFile.assign(FDataPath);
    FDataFile.reset();
    try {
        printer.beginDoc();
    } catch (...) {
        FDataFile.discard();
        throw;
    }
    try {
        printer.setFont(Memo1->font());
        // At a printer's resolution the font is far taller than 20 units, so
        // the texts are spaced by its height.
        const int spacing = std::max(kMinSpacing, printer.textHeight(QStringLiteral("Ag")));
        const int band = kBandSpacings * spacing;
        const int pageHeight = printer.pageHeight();
        while (!FDataFile.eof()) {
            platform::Application::instance().processMessages();
            ReadRecord();
            if (y > 0 && y + band > pageHeight) {
                printer.newPage();
                y = 0;
            }
            const QStringList texts =
                contactTexts(FRecName, FRecEmail, FRecTele, FRecStreet, FRecTown, FRecCode, FRecBirth, true);
            for (int i = 0; i < kBandSpacings; ++i)
                if (!texts[i].isEmpty())
                    printer.textOut(kLeft, y + i * spacing, texts[i]);
            y += band;
        }
    } catch (...) {
        // The job still ends with what was drawn; the first failure is the
        // one reported.
        FDataFile.discard();
        try {
            printer.endDoc();
        } catch (...) {
            printer.abort();
        }
        throw;
    }
    FDataFile.close();
    printer.endDoc();
}

void TMainForm::CopyAddress1Click()
{
    if (commandsHeld())
        return;
    LineBuffer buffer(Memo1);
    buffer.add(edtStreet->text());
    buffer.add(edtTown->text());
    buffer.add(edtCode->text());
    platform::setClipboardText(buffer.text());
}

void TMainForm::btnSendMailClick()
{
    // The address comes from the file, so it is quoted to reach the mail
    // program as exactly one argument whatever it holds.
    const QString parameters = QStringLiteral("reply ") + platform::quoteArgument(edtEmail->text());
    platform::ShellExecuteA(this, QStringLiteral("open"), QStringLiteral("MyPostilla.exe"), parameters, QString(),
                            platform::SW_SHOW);
}
