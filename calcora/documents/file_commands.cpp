// The workbook file commands of the main window: new and close, open, save,
// save as, exit, closing the window and the command-line open, with the
// "modified" guard's questions and the caption rule. Reading, writing and
// the file dialogs are the control's.
//
// How failures end a command: a dialog the user cancelled ends it without a
// word; any other failure of the control leaves the remaining steps undone
// and reaches the application's default error box, so a damaged file or a
// full disk never looks like success.
#include "calcora/documents/history_form.h"
#include "calcora/shell/main_form.h"
#include "calcora/shell/status_bar.h"

#include "platform/dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

using platform::MsgButton;
using platform::MsgKind;
using sheet::dispatch::DispatchError;
using sheet::dispatch::ErrorCode;

namespace {

const QString kUntitledCaption = QStringLiteral("Calcora One");
const QString kDefaultName = QStringLiteral("FBook1.vwb");

// Runs f; a cancelled dialog ends it quietly, and then the answer is false.
template <typename F>
bool unlessCancelled(F&& f)
{
    try {
        f();
        return true;
    } catch (const DispatchError& e) {
        if (e.code() == ErrorCode::Cancelled)
            return false;
        throw;
    }
}

bool confirmed(const QString& question, QWidget* parent)
{
    return platform::showMessage(MsgKind::Confirmation, question, {MsgButton::Yes, MsgButton::No}, parent)
           == MsgButton::Yes;
}

// Gives the keyboard focus to a widget when the scope ends, however it ends.
class FocusOnExit
{
public:
    explicit FocusOnExit(QWidget* w) : w_(w) {}
    ~FocusOnExit()
    {
        if (w_)
            w_->setFocus();
    }
    FocusOnExit(const FocusOnExit&) = delete;
    FocusOnExit& operator=(const FocusOnExit&) = delete;

private:
    QWidget* w_;
};

} // namespace

QString fileNamePart(const QString& path)
{
    const qsizetype cut = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u':'), path.lastIndexOf(u'/')});
    return path.mid(cut + 1);
}

void TForm1::setDocumentCaption(const QString& path) { setWindowTitle(QStringLiteral("Calcora One  ") + path); }

TForm3& TForm1::historyWindow() const
{
    if (!Form3)
        throw std::logic_error("the document history window is missing");
    return *Form3;
}

void TForm1::insertHistory(const QString& path) { historyWindow().insertAtTop(path); }

void TForm1::saveAsDialog() { FBook1->ShowSaveAsDialog(QString(), FFileName, FFileType); }

void TForm1::write() { FBook1->WriteWorkbook(FFileName, FFileType); }

void TForm1::NewDocument()
{
    setWindowTitle(kUntitledCaption);
    FFileName.clear();
    FBook1->NewWorkbook();
    FBook1->ShowEditBar = true;
    FBook1->Modified = false;
    RefreshStatus();
}

bool TForm1::AskSaveChanges()
{
    if (!FBook1->Modified)
        return true;
    const QString offered = FFileName.isEmpty() ? kDefaultName : FFileName;
    const MsgButton answer =
        platform::showMessage(MsgKind::Confirmation, QStringLiteral("Save changes to %1?").arg(offered),
                              {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, this);
    if (answer == MsgButton::Cancel)
        return false;
    if (answer == MsgButton::No)
        return true;
    return unlessCancelled([&] {
        FBook1->PrepareForSave();
        if (FFileName.isEmpty()) {
            QString path = kDefaultName;
            FBook1->ShowSaveAsDialog(QString(), path, FFileType);
            FFileName = path;
        }
        write();
    });
}

void TForm1::OpenDocument()
{
    unlessCancelled([&] {
        QString path = FFileName;
        FBook1->ShowOpenDialog(QString(), FBook1->Handle(), path);
        std::int16_t type = FFileType;
        FBook1->ReadWorkbook(path, type);
        FFileName = path;
        FFileType = type;
        insertHistory(FFileName);
        setDocumentCaption(FFileName);
        FBook1->TableName = fileNamePart(FFileName);
        FBook1->ShowEditBar = true;
        RefreshViewChecks();
        StatusBar1->setPanelText(1, QString());
        FBook1->Modified = false;
    });
}

void TForm1::Close1Click()
{
    unlessCancelled([&] {
        if (FBook1->Modified && confirmed(QStringLiteral("Save Changes?"), this)) {
            if (FFileName.isEmpty())
                saveAsDialog();
            write();
        }
        NewDocument();
        StatusBar1->setPanelText(1, QString());
        Query1->setEnabled(false);
        Disconnect1->setEnabled(false);
        btnQuery->setEnabled(false);
    });
}

void TForm1::OpenTest1Click()
{
    if (AskSaveChanges())
        OpenDocument();
}

void TForm1::SaveFile1Click()
{
    if (!FBook1->Modified) {
        platform::showMessage(MsgKind::Information, QStringLiteral("There is nothing to save!"), {MsgButton::OK}, this);
        return;
    }
    unlessCancelled([&] {
        FBook1->PrepareForSave();
        const bool untitled = FFileName.isEmpty();
        if (untitled)
            saveAsDialog();
        write();
        if (untitled) {
            setDocumentCaption(FFileName);
            insertHistory(FFileName);
        }
        StatusBar1->setPanelText(1, QString());
        FBook1->Modified = false;
    });
}

void TForm1::SaveAs1Click()
{
    unlessCancelled([&] {
        saveAsDialog();
        write();
        setDocumentCaption(FFileName);
        FBook1->Modified = false;
        RefreshStatus();
    });
}

void TForm1::Exit1Click()
{
    const FocusOnExit focus(qobject_cast<QWidget*>(control_->object()));
    unlessCancelled([&] {
        if (FBook1->Modified) {
            if (confirmed(QStringLiteral("Save Changes?"), this)) {
                saveAsDialog();
                write();
            }
        } else if (!confirmed(QStringLiteral("Are you sure you want to Exit?"), this)) {
            return;
        }
        FBook1->ReleaseWorkbook();
        terminateProgram();
    });
}

bool TForm1::FormClose()
{
    if (!FBook1->Modified)
        return true;
    return unlessCancelled([&] {
        if (confirmed(QStringLiteral("Save Changes?"), this)) {
            FBook1->PrepareForSave();
            saveAsDialog();
            write();
        }
        // The window closing is the end of the program.
        FBook1->ReleaseWorkbook();
    });
}

void TForm1::FormShow()
{
    if (FCommandLine.isEmpty() || !QFileInfo(FCommandLine.front()).isFile())
        return;
    const QString path = FCommandLine.front();
    std::int16_t type = FFileType;
    FBook1->ReadWorkbook(path, type);
    FFileName = path;
    FFileType = type;
    setDocumentCaption(path);
    FBook1->ShowEditBar = true;
    RefreshViewChecks();
    FBook1->Modified = false;
    StatusBar1->setPanelText(1, QString());
}

void TForm1::DocumentHistory1Click() { historyWindow().exec(); }
