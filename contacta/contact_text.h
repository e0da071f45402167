// What a field of the contact file can hold. The file is single-byte
// Windows-1252 text with one field a line, so a character outside that code
// page would be stored as "?", and a line break or a Ctrl-Z (which ends the
// file's readable content) would break the records after it. Whatever is to
// be written is checked here first, and nothing is written when a character
// cannot be stored.
#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

#include <array>

namespace contacta {

inline constexpr int kFieldCount = 7;
using Fields = std::array<QString, kFieldCount>;

enum Field
{
    Name,
    Email,
    Tele,
    Street,
    Town,
    Code,
    Birth
};

// The text stored for an empty field, in field order.
QString placeholder(int field);
// True when the stored text is the field's placeholder, that is, the field
// was left empty.
bool isPlaceholder(int field, const QString& text);

// The characters of text that the file cannot hold, each once, in the order
// they first appear; a character beyond the basic plane counts as one.
QStringList unstorableCharacters(const QString& text);
// The same for several fields together.
QStringList unstorableCharacters(const Fields& fields);
// Names them for the user: "ł", "Ω", line break.
QString nameCharacters(const QStringList& characters);

// The collation of the list: the user's locale, ignoring case. The C locale
// has no collation of its own, so it gets the language-neutral one.
QCollator listCollator();
// The locale whose collation orders the list.
QLocale listCollationLocale();
// True when text begins with prefix in that collation, as a typed search
// matches a line.
bool startsWithCollated(const QCollator& collator, const QString& text, const QString& prefix);

} // namespace contacta
