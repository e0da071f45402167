// Contacts brought in from other address books and taken out to them: vCard
// files (versions 2.1, 3.0 and 4.0 read, 4.0 written) and CSV files with a
// row of column names, as mail programs, phones and web address books export
// them. The readers map what they find onto the seven fields of a contact;
// an empty field stands for one the file did not give.
//
// Both readers take outside input. A file that is not what it claims, or is
// too large, fails as a whole with a message that says where and why, so that
// nothing of it is imported; a single contact that cannot be used is skipped
// with its reason.
#pragma once

#include "contacta/contact_text.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace contacta {

// Limits on a file to import.
inline constexpr qsizetype kMaxImportBytes = 16 << 20;
inline constexpr qsizetype kMaxImportContacts = 100000;
// A longer field is an error of the exporting program, not a contact.
inline constexpr qsizetype kMaxFieldLength = 32767;

class ImportError : public platform::Failure
{
public:
    using Failure::Failure;
};

struct ImportedContact
{
    Fields fields;  // empty where the file gave nothing
    QString origin; // "the card on line 12", "row 4"
};

struct SkippedContact
{
    QString who; // the name, or where it stood in the file
    QString reason;
};

struct ImportResult
{
    std::vector<ImportedContact> contacts;
    std::vector<SkippedContact> skipped;
};

// Throw ImportError for a file that is malformed or too large.
ImportResult readVCards(const QByteArray& bytes);
ImportResult readContactCsv(const QByteArray& bytes);
// True when the bytes look like vCards rather than CSV.
bool looksLikeVCard(const QByteArray& bytes);

// Stored contacts out, placeholders left out: UTF-8 with CR LF line ends.
QByteArray writeVCards(const std::vector<Fields>& contacts);
QByteArray writeContactCsv(const std::vector<Fields>& contacts);

// The text of a file to import: UTF-8 (with or without a byte-order mark),
// UTF-16 with a byte-order mark, or else Windows-1252.
QString decodeImportText(const QByteArray& bytes);
// A value as a field can take it: line breaks become ", ", other control
// characters blanks, and the ends are trimmed.
QString cleanFieldValue(const QString& value);
// Fails for a file with more than kMaxImportContacts contacts.
[[noreturn]] void failTooManyContacts();
// Skips a contact with no field at all or with a field that is too long.
// Returns true when it was kept.
bool keepContact(ImportResult& result, ImportedContact contact);

} // namespace contacta
