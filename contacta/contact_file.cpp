// The contact file "Address.dat" beside the executable: seven lines a contact
// (name, e-mail, telephone, street, town, postal code, birthday), read again
// from the start by every operation through the window's one file slot.
#include "contacta/main_form.h"

#include "contacta/contact_text.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/widgets/glyph_button.h"
#include "platform/widgets/labeled_edit.h"

#include <QCoreApplication>
#include <QListWidget>
#include <algorithm>
#include <vector>

namespace {

constexpr int kRecordLines = 7;

// Closes the slot when a routine leaves early; an unfinished write is
// dropped, so the file keeps its old content.
struct SlotCloser
{
    platform::TextFile& file;
    ~SlotCloser() { file.discard(); }
};

} // namespace

void TMainForm::FormActivate() { FDataPath = QCoreApplication::applicationDirPath() + QStringLiteral("/Address.dat"); }

void TMainForm::ReadRecord()
{
    FRecName = FDataFile.readLine();
    FRecEmail = FDataFile.readLine();
    FRecTele = FDataFile.readLine();
    FRecStreet = FDataFile.readLine();
    FRecTown = FDataFile.readLine();
    FRecCode = FDataFile.readLine();
    FRecBirth = FDataFile.readLine();
}

QString TMainForm::NameKey() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return QString();
    const QString line = item->text();
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QString() : line.left(comma);
}

// Adds lines at their places in the list's order (the user's collation,
// ignoring case; equal lines all kept, older lines first) in one pass, instead
// of one sorted insertion each. Each line gets its collation key once, not at
// every comparison.
void TMainForm::addSortedLines(QStringList lines)
{
    const QCollator collator = contacta::listCollator();
    struct Keyed
    {
        QCollatorSortKey key;
        QString line;
    };
    std::vector<Keyed> all;
    all.reserve(size_t(ListBox1->count() + lines.size()));
    for (int i = 0; i < ListBox1->count(); ++i) {
        QString text = ListBox1->item(i)->text();
        all.push_back({collator.sortKey(text), std::move(text)});
    }
    const auto existing = std::ptrdiff_t(all.size());
    for (QString& line : lines)
        all.push_back({collator.sortKey(line), std::move(line)});
    const auto less = [](const Keyed& a, const Keyed& b) { return a.key.compare(b.key) < 0; };
    std::stable_sort(all.begin() + existing, all.end(), less);
    std::inplace_merge(all.begin(), all.begin() + existing, all.end(), less);
    QStringList sorted;
    sorted.reserve(qsizetype(all.size()));
    for (Keyed& k : all)
        sorted.append(std::move(k.line));
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    ListBox1->addItems(sorted);
    ListBox1->setUpdatesEnabled(true);
}

void TMainForm::LoadAddressList()
{
    QStringList lines;
    SlotCloser closer{FDataFile};
    try {
        FDataFile.assign(FDataPath);
        FDataFile.reset();
        while (!FDataFile.eof()) {
            ReadRecord();
            lines.append(FRecName + QStringLiteral(", ") + FRecEmail + QStringLiteral(", ") + FRecTele);
        }
        FDataFile.close();
    } catch (...) {
        // The list shows what was read before the failure.
        addSortedLines(std::move(lines));
        throw;
    }
    addSortedLines(std::move(lines));
}

void TMainForm::DisplayAddress()
{
    const QString key = NameKey();
    SlotCloser closer{FDataFile};
    FDataFile.assign(FDataPath);
    FDataFile.reset();
    while (!FDataFile.eof()) {
        ReadRecord();
        if (FRecName == key) {
            edtName->setText(FRecName);
            edtEmail->setText(FRecEmail);
            edtTele->setText(FRecTele);
            edtStreet->setText(FRecStreet);
            edtTown->setText(FRecTown);
            edtCode->setText(FRecCode);
            edtBirth->setText(FRecBirth);
        }
    }
    FDataFile.close();
}

contacta::Fields TMainForm::entryFields() const
{
    return {edtName->text(), edtEmail->text(), edtTele->text(), edtStreet->text(),
            edtTown->text(), edtCode->text(),  edtBirth->text()};
}

void TMainForm::requireStorableEntry() const
{
    const QStringList lost = contacta::unstorableCharacters(entryFields());
    if (!lost.isEmpty())
        throw platform::Failure(QStringLiteral("The address book cannot store %1: its file holds only Western "
                                               "European (Windows-1252) characters. Change the entry and save again")
                                    .arg(contacta::nameCharacters(lost)));
}

void TMainForm::SaveAddress()
{
    // Checked before anything changes: a character the file cannot hold would
    // be stored as "?" without a word.
    requireStorableEntry();
    setCommandEnabled(btnDelete, true);
    contacta::Fields fields = entryFields();
    for (int i = 0; i < contacta::kFieldCount; ++i)
        if (fields[i].isEmpty())
            fields[i] = contacta::placeholder(i);
    appendRecords({fields});
    ListBox1->clear();
    ListBox1->setVisible(true);
    LoadAddressList();
}

void TMainForm::appendRecords(const std::vector<contacta::Fields>& records)
{
    SlotCloser closer{FDataFile};
    FDataFile.assign(FDataPath);
    FDataFile.append();
    for (const contacta::Fields& record : records)
        for (const QString& field : record)
            FDataFile.writeLine(field);
    FDataFile.close();
}

std::vector<contacta::Fields> TMainForm::readAllRecords()
{
    std::vector<contacta::Fields> records;
    SlotCloser closer{FDataFile};
    FDataFile.assign(FDataPath);
    FDataFile.reset();
    while (!FDataFile.eof()) {
        ReadRecord();
        records.push_back({FRecName, FRecEmail, FRecTele, FRecStreet, FRecTown, FRecCode, FRecBirth});
    }
    FDataFile.close();
    return records;
}

void TMainForm::btnDeleteClick()
{
    if (commandsHeld())
        return;
    try {
        const QString key = NameKey();
        QStringList lines;
        {
            SlotCloser closer{FDataFile};
            FDataFile.assign(FDataPath);
            FDataFile.reset();
            while (!FDataFile.eof())
                lines.append(FDataFile.readLine());
            FDataFile.close();
        }
        // A short last record counts as a whole one whose missing fields are
        // empty, so that moving the last record never shifts the others.
        while (lines.size() % kRecordLines != 0)
            lines.append(QString());
        qsizetype found = -1;
        for (qsizetype i = 0; i < lines.size(); i += kRecordLines)
            if (lines[i] == key) {
                found = i;
                break;
            }
        if (found < 0)
            throw platform::Failure(QStringLiteral("No record has the selected name"));
        const qsizetype last = lines.size() - kRecordLines;
        for (int k = 0; k < kRecordLines; ++k)
            lines[found + k] = lines[last + k];
        lines.resize(last);
        {
            SlotCloser closer{FDataFile};
            FDataFile.assign(FDataPath);
            FDataFile.rewrite();
            for (const QString& line : lines)
                FDataFile.writeLine(line);
            FDataFile.close();
        }
        ListBox1->clear();
        LoadAddressList();
    } catch (...) {
        platform::showNotice(QStringLiteral("No Selection Made for Deletion!"), platform::MsgIcon::None, this);
        return;
    }
    if (ListBox1->count() == 0)
        setCommandEnabled(btnDelete, false);
    ListBox1->setFocus();
}
