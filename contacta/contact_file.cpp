// The contact file "Address.dat" beside the executable: seven lines a contact
// (name, e-mail, telephone, street, town, postal code, birthday), read again
// from the start by every operation through the window's one file slot.
#include "contacta/main_form.h"

#include "contacta/contact_list.h"

#include "contacta/contact_text.h"

#include "platform/ansi.h"
#include "platform/data_folder.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/widgets/glyph_button.h"
#include "platform/widgets/labeled_edit.h"

#include <algorithm>
#include <array>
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

void TMainForm::FormActivate()
{
    FDataPath = platform::dataFilePath(QStringLiteral("Address.dat"), platform::Seed::Empty);
}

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
    const QString line = ListBox1->selectedText();
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QString() : line.left(comma);
}

// Each record gives the list one line, "name, e-mail, telephone". The lines
// are taken as the file's bytes, undecoded, and decoded only when shown; the
// fields of the last record are left in the record fields as ReadRecord
// leaves them.
void TMainForm::LoadAddressList()
{
    contacta::ContactLines& list = ListBox1->lines();
    std::array<QByteArray, contacta::kFieldCount> last;
    QByteArray line;
    bool read = false;
    SlotCloser closer{FDataFile};
    const auto finish = [&] {
        list.commit();
        if (!read)
            return;
        QString* fields[] = {&FRecName, &FRecEmail, &FRecTele, &FRecStreet, &FRecTown, &FRecCode, &FRecBirth};
        for (int i = 0; i < contacta::kFieldCount; ++i)
            *fields[i] = platform::fromAnsi(last[size_t(i)]);
    };
    try {
        FDataFile.assign(FDataPath);
        FDataFile.reset();
        while (!FDataFile.eof()) {
            // Each field is copied before the next read, which may move the
            // bytes its view shows; the copies keep their room from record to
            // record.
            for (QByteArray& field : last) {
                const QByteArrayView bytes = FDataFile.readLineBytes();
                field.resize(0);
                field.append(bytes.data(), bytes.size());
            }
            read = true;
            line.resize(0);
            line.append(last[contacta::Name])
                .append(", ")
                .append(last[contacta::Email])
                .append(", ")
                .append(last[contacta::Tele]);
            list.stage(line);
        }
        FDataFile.close();
    } catch (...) {
        // The list shows what was read before the failure.
        finish();
        throw;
    }
    finish();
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
