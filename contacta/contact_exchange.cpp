// Import and Export of the pop-up menu: all contacts out as vCard 4.0 or CSV,
// and contacts from another address book's vCard or CSV file appended to the
// contact file in one atomic write. The user is told how many contacts came
// in and which were skipped, and why; a file that cannot be read changes
// nothing.
#include "contacta/contact_exchange.h"

#include "contacta/contact_import.h"
#include "contacta/main_form.h"

#include "contacta/contact_list.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/file_icons.h"
#include "platform/safe_file.h"
#include "platform/widgets/glyph_button.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace contacta {

namespace {

FileChooser& chooserSlot()
{
    static FileChooser chooser;
    return chooser;
}

const QString kImportFilters = QStringLiteral(
    "Contact files (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv);;All files (*)");
const QString kExportFilters = QStringLiteral("vCard files (*.vcf);;CSV files (*.csv)");
constexpr int kSkippedShown = 20;

bool isCsvPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// The whole file, refused when it is too large. Only a regular file is read:
// a FIFO, a device or a kernel file such as /proc/kmsg could keep the window
// waiting for ever, so the file is opened without waiting and checked before
// any read.
QByteArray readImportFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw platform::IoFailure::fromErrno(errno);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        throw platform::IoFailure::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        throw ImportError(QStringLiteral("it is a folder, a device or a pipe, not a file of contacts"));
    if (st.st_size > kMaxImportBytes)
        throw ImportError(QStringLiteral("the file is larger than %1 MB").arg(kMaxImportBytes >> 20));
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            throw ImportError(QStringLiteral("it cannot be read without waiting, so it is no file of contacts"));
        if (n < 0)
            throw platform::IoFailure::fromErrno(errno);
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
        if (bytes.size() > kMaxImportBytes)
            throw ImportError(QStringLiteral("the file is larger than %1 MB").arg(kMaxImportBytes >> 20));
    }
}

QString importReport(const QString& fileName, size_t imported, const std::vector<SkippedContact>& skipped)
{
    QString text = imported == 0 ? QStringLiteral("No contacts were imported from \"%1\".").arg(fileName)
                   : imported == 1
                       ? QStringLiteral("1 contact was imported from \"%1\".").arg(fileName)
                       : QStringLiteral("%1 contacts were imported from \"%2\".").arg(imported).arg(fileName);
    if (skipped.empty())
        return text;
    text += QStringLiteral("\n\n%1 skipped:").arg(skipped.size());
    for (size_t i = 0; i < skipped.size() && i < size_t(kSkippedShown); ++i)
        text += QStringLiteral("\n%1: %2").arg(skipped[i].who.left(80), skipped[i].reason);
    if (skipped.size() > size_t(kSkippedShown))
        text += QStringLiteral("\nand %1 more").arg(skipped.size() - kSkippedShown);
    return text;
}

} // namespace

void setFileChooser(FileChooser chooser) { chooserSlot() = std::move(chooser); }

QString chooseFile(const FileRequest& request, QWidget* parent)
{
    if (chooserSlot())
        return chooserSlot()(request);
    QFileDialog dialog(parent, request.caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Types by name only: the toolkit's own lookup reads files, and one in
    // /proc or a FIFO would keep the window waiting.
    dialog.setIconProvider(&platform::nameOnlyIconProvider());
    dialog.setNameFilters(request.filters.split(QStringLiteral(";;")));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.save) {
        // A name typed without an extension takes the chosen type's.
        dialog.setDefaultSuffix(QStringLiteral("vcf"));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(filter.contains(QLatin1String("*.csv")) ? QStringLiteral("csv")
                                                                            : QStringLiteral("vcf"));
        });
    }
    const QFileInfo suggested(request.suggested);
    if (suggested.isDir()) {
        dialog.setDirectory(suggested.absoluteFilePath());
    } else {
        dialog.setDirectory(suggested.absolutePath());
        dialog.selectFile(suggested.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

} // namespace contacta

using namespace contacta;

void TMainForm::Import1Click()
{
    if (commandsHeld())
        return;
    const QString path =
        chooseFile({false, QStringLiteral("Import Contacts"), kImportFilters, documentsFolder()}, this);
    if (path.isEmpty())
        return;
    const QString fileName = QFileInfo(path).fileName();
    ImportResult result;
    try {
        const QByteArray bytes = readImportFile(path);
        const QString suffix = QFileInfo(path).suffix().toLower();
        const bool vcard = suffix == u"vcf" || suffix == u"vcard" || (suffix != u"csv" && looksLikeVCard(bytes));
        result = vcard ? readVCards(bytes) : readContactCsv(bytes);
    } catch (const ImportError& e) {
        throw platform::Failure(QStringLiteral("Nothing was imported from \"%1\": %2").arg(fileName, e.text()));
    }

    std::vector<Fields> records;
    for (ImportedContact& c : result.contacts) {
        const QStringList lost = unstorableCharacters(c.fields);
        if (!lost.isEmpty()) {
            result.skipped.push_back({c.fields[Name].isEmpty() ? c.origin : c.fields[Name],
                                      QStringLiteral("the address book cannot store %1").arg(nameCharacters(lost))});
            continue;
        }
        for (int i = 0; i < kFieldCount; ++i)
            if (c.fields[i].isEmpty())
                c.fields[i] = placeholder(i);
        records.push_back(std::move(c.fields));
    }
    if (!records.empty()) {
        appendRecords(records);
        ListBox1->clear();
        LoadAddressList();
        setCommandEnabled(btnDelete, true);
    }
    platform::showMessage(platform::MsgKind::Information, importReport(fileName, records.size(), result.skipped),
                          {platform::MsgButton::OK}, this);
}

void TMainForm::Export1Click()
{
    if (commandsHeld())
        return;
    const QString suggested = QDir(documentsFolder()).filePath(QStringLiteral("Contacts.vcf"));
    const QString path = chooseFile({true, QStringLiteral("Export Contacts"), kExportFilters, suggested}, this);
    if (path.isEmpty())
        return;
    const std::vector<Fields> records = readAllRecords();
    platform::replaceFile(path, isCsvPath(path) ? writeContactCsv(records) : writeVCards(records));
    const QString count =
        records.size() == 1 ? QStringLiteral("1 contact was") : QStringLiteral("%1 contacts were").arg(records.size());
    platform::showMessage(platform::MsgKind::Information,
                          QStringLiteral("%1 exported to \"%2\".").arg(count, QFileInfo(path).fileName()),
                          {platform::MsgButton::OK}, this);
}
