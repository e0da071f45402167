// Import and Export of the pop-up menu: all contacts out as vCard 4.0 or CSV,
// and contacts from another address book's vCard or CSV file appended to the
// contact file in one atomic write. The user is told how many contacts came
// in and which were skipped, and why; a file that cannot be read changes
// nothing.
#include "contacta/contact_exchange.h"

#include "contacta/contact_import.h"
#include "contacta/main_form.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/safe_file.h"
#include "platform/widgets/glyph_button.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>

namespace contacta {

namespace {

FileChooser& chooserSlot()
{
    static FileChooser chooser;
    return chooser;
}

const QString kFilters = QStringLiteral("vCard files (*.vcf *.vcard);;CSV files (*.csv);;All files (*)");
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

// The whole file, refused before it is read when it is too large.
QByteArray readImportFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Failure(QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(kMaxImportBytes + 1);
    if (bytes.size() > kMaxImportBytes)
        throw ImportError(QStringLiteral("The file is larger than %1 MB").arg(kMaxImportBytes >> 20));
    return bytes;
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

void setFileChooser(FileChooser chooser)
{
    chooserSlot() = std::move(chooser);
}

QString chooseFile(const FileRequest& request, QWidget* parent)
{
    if (chooserSlot())
        return chooserSlot()(request);
    QString filter;
    if (request.save)
        return QFileDialog::getSaveFileName(parent, request.caption, request.suggested, request.filters, &filter);
    return QFileDialog::getOpenFileName(parent, request.caption, request.suggested, request.filters, &filter);
}

} // namespace contacta

using namespace contacta;

void TMainForm::Import1Click()
{
    if (commandsHeld())
        return;
    const QString path =
        chooseFile({false, QStringLiteral("Import Contacts"), kFilters, documentsFolder()}, this);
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
    const QString path = chooseFile({true, QStringLiteral("Export Contacts"), kFilters, suggested}, this);
    if (path.isEmpty())
        return;
    const std::vector<Fields> records = readAllRecords();
    platform::replaceFile(path, isCsvPath(path) ? writeContactCsv(records) : writeVCards(records));
    const QString count = records.size() == 1 ? QStringLiteral("1 contact was")
                                              : QStringLiteral("%1 contacts were").arg(records.size());
    platform::showMessage(platform::MsgKind::Information,
                          QStringLiteral("%1 exported to \"%2\".").arg(count, QFileInfo(path).fileName()),
                          {platform::MsgButton::OK}, this);
}
