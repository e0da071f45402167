// The control widget, its file dialogs, its progress window, its notices
// and its class registration.
#include "dispatch/sheet_book_control.h"

#include "dispatch/dispatch_error.h"
#include "dispatch/sheet_book_factory.h"
#include "platform/file_icons.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

namespace sheet::dispatch {
namespace {

QStringList filters(const std::vector<FileTypeInfo>& types)
{
    QStringList out;
    for (const FileTypeInfo& t : types)
        out << t.filter();
    return out;
}

void prepare(QFileDialog& dialog, const QString& startPath, const QStringList& nameFilters)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Icons and types by name only: looking into an entry of /proc or /dev
    // can block the dialog for good.
    dialog.setIconProvider(&platform::nameOnlyIconProvider());
    dialog.setNameFilters(nameFilters);
    if (!startPath.isEmpty()) {
        const QFileInfo info(startPath);
        if (info.dir().exists())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

// Every readable type at once, then each type, then anything.
QStringList openFilters(const std::vector<FileTypeInfo>& types)
{
    QStringList patterns;
    for (const FileTypeInfo& t : types)
        for (const QString& e : t.extensions)
            patterns << QStringLiteral("*.") + e;
    // Two types may share an extension (CSV with commas or semicolons).
    patterns.removeDuplicates();
    QStringList all = filters(types);
    all.prepend(QStringLiteral("All workbooks (%1)").arg(patterns.join(QLatin1Char(' '))));
    all << QStringLiteral("All files (*)");
    return all;
}

} // namespace

std::optional<QString> QtFileDialogs::chooseOpenPath(const QString& title, const QString& startPath,
                                                     const std::vector<FileTypeInfo>& types)
{
    QFileDialog dialog(parent_, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, startPath, openFilters(types));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<FileDialogs::SaveChoice> QtFileDialogs::chooseSavePath(const QString& title, const QString& startPath,
                                                                     io::FileType startType,
                                                                     const std::vector<FileTypeInfo>& types)
{
    QFileDialog dialog(parent_, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    prepare(dialog, startPath, filters(types));
    for (const FileTypeInfo& t : types)
        if (t.type == startType)
            dialog.selectNameFilter(t.filter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString filter = dialog.selectedNameFilter();
    io::FileType type = types.empty() ? 0 : types.front().type;
    for (const FileTypeInfo& t : types)
        if (t.filter() == filter)
            type = t.type;
    return SaveChoice{dialog.selectedFiles().front(), type};
}

QtFileProgress::~QtFileProgress() { delete dialog_; }

void QtFileProgress::begin(const QString& path, bool reading)
{
    delete dialog_;
    path_ = path;
    reading_ = reading;
    leftOut_.clear();
    const QString name = QFileInfo(path).fileName();
    dialog_ = new QProgressDialog(reading ? QStringLiteral("Opening %1...").arg(name)
                                          : QStringLiteral("Saving %1...").arg(name),
                                  QStringLiteral("Cancel"), 0, 1000, parent_);
    dialog_->setWindowTitle(reading ? QStringLiteral("Open") : QStringLiteral("Save"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

bool QtFileProgress::progress(double fraction)
{
    if (!dialog_)
        return true;
    // setValue lets the window paint and take the click on Cancel.
    dialog_->setValue(int(fraction * 1000));
    return !dialog_->wasCanceled();
}

void QtFileProgress::leftOut(const QString& what)
{
    if (!leftOut_.contains(what))
        leftOut_ << what;
}

void QtFileProgress::end(bool ok)
{
    delete dialog_;
    dialog_ = nullptr;
    if (ok && reading_ && !leftOut_.isEmpty())
        showLeftOut();
    leftOut_.clear();
}

namespace {

// A notice that nothing waits on: it goes when the user closes it.
QWidget* openNotice(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent)
{
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

// A list of names cut to its first few, saying how many more there are.
QString listed(const QStringList& names, qsizetype shown, const QString& separator, const QString& more)
{
    if (names.size() <= shown)
        return names.join(separator);
    return names.first(shown).join(separator) + more.arg(names.size() - shown);
}

} // namespace

void QtFileProgress::showLeftOut()
{
    notice_ = openNotice(QMessageBox::Information, QStringLiteral("Information"),
                         QStringLiteral("%1 was opened, but this workbook cannot keep everything it holds. "
                                        "Left out:\n\n- %2")
                             .arg(QFileInfo(path_).fileName(), leftOut_.join(QStringLiteral("\n- "))),
                         parent_);
}

void QtUserNotices::circularReferences(const std::vector<QStringList>& cycles)
{
    QStringList lines;
    for (const QStringList& cells : cycles)
        lines << listed(cells, 8, QStringLiteral(", "), QStringLiteral(" and %1 more"));
    const QString text = QStringLiteral("These formulas depend on their own results, so they show #CYCLE! "
                                        "until one formula of each cycle changes:\n\n- %1")
                             .arg(listed(lines, 10, QStringLiteral("\n- "), QStringLiteral("\n- and %1 more cycles")));
    if (notice_)
        notice_->close();
    notice_ = openNotice(QMessageBox::Warning, QStringLiteral("Circular Reference"), text, parent_);
}

QtRecalcProgress::~QtRecalcProgress() { delete dialog_; }

bool QtRecalcProgress::progress(double fraction)
{
    if (fraction >= 1.0) {
        close();
        return true;
    }
    if (!dialog_) {
        dialog_ = new QProgressDialog(QStringLiteral("Calculating..."), QStringLiteral("Cancel"), 0, 1000, parent_);
        dialog_->setWindowTitle(QStringLiteral("Calculate"));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(500);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setValue(0);
    }
    dialog_->setValue(int(fraction * 1000));
    if (!dialog_->wasCanceled())
        return true;
    close();
    return false;
}

void QtRecalcProgress::close()
{
    delete dialog_;
    dialog_ = nullptr;
}

void QtUserNotices::oneSheetWritten(const OneSheetWritten& what)
{
    // As other spreadsheets say it: the file is one sheet, not the workbook.
    const QString text =
        QStringLiteral("Only the sheet \"%1\" was saved in %2: a file of the type %3 holds one sheet.\n\n"
                       "Not in the file: %4.\n\nTo keep every sheet, save the workbook as %5 as well.")
            .arg(what.written, QFileInfo(what.path).fileName(), what.format,
                 listed(what.others, 8, QStringLiteral(", "), QStringLiteral(" and %1 more")), what.wholeFormat);
    if (notice_)
        notice_->close();
    notice_ = openNotice(QMessageBox::Information, QStringLiteral("Information"), text, parent_);
}

} // namespace sheet::dispatch

namespace sheet {

void registerSheetBookClass(dispatch::ClassRegistry& registry)
{
    if (registry.isRegistered(QString::fromLatin1(kSheetBookClassId)))
        return;
    registry.registerClass(QString::fromLatin1(kSheetBookClassId), [](QObject* parent) {
        QWidget* parentWidget = qobject_cast<QWidget*>(parent);
        if (parent && !parentWidget)
            throw dispatch::DispatchError(dispatch::ErrorCode::Failed,
                                          QStringLiteral("The spreadsheet control needs a window as its parent"));
        return std::make_unique<dispatch::SheetBookControl>(parentWidget);
    });
}

std::unique_ptr<dispatch::Component> createSheetBookControl(QWidget* parent)
{
    registerSheetBookClass();
    return dispatch::ClassRegistry::instance().create(QString::fromLatin1(kSheetBookClassId), parent);
}

} // namespace sheet
