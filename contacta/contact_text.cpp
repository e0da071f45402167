// What a field of the contact file can hold, and the list's collation.
#include "contacta/contact_text.h"

#include "platform/ansi.h"

#include <QLocale>

namespace contacta {

namespace {

const char* const kPlaceholders[kFieldCount] = {
    "Enter Name", "No E-mail", "No Telephone/Cell/Fax", "No Address", "No Town Name", "No Postal Code", "No Birthday",
};

// A character the code page holds but a line of the file cannot.
bool breaksTheFile(char16_t c) { return c == u'\r' || c == u'\n' || c == 0x1A; }

void addOnce(QStringList& out, const QString& character)
{
    if (!out.contains(character))
        out.append(character);
}

} // namespace

QString placeholder(int field) { return QString::fromLatin1(kPlaceholders[field]); }

bool isPlaceholder(int field, const QString& text) { return text == QLatin1String(kPlaceholders[field]); }

QStringList unstorableCharacters(const QString& text)
{
    QStringList out;
    const QString stored = platform::fromAnsi(platform::toAnsi(text));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            addOnce(out, text.mid(i, 2));
            ++i;
        } else if (stored[i] != c || breaksTheFile(c.unicode())) {
            addOnce(out, QString(c));
        }
    }
    return out;
}

QStringList unstorableCharacters(const Fields& fields)
{
    QStringList out;
    for (const QString& f : fields)
        for (const QString& c : unstorableCharacters(f))
            addOnce(out, c);
    return out;
}

QString nameCharacters(const QStringList& characters)
{
    QStringList named;
    for (const QString& c : characters) {
        if (c == u"\r" || c == u"\n")
            addOnce(named, QStringLiteral("line break"));
        else if (c == QChar(0x1A))
            addOnce(named, QStringLiteral("Ctrl-Z"));
        else
            named.append(u'"' + c + u'"');
    }
    return named.join(QStringLiteral(", "));
}

QLocale listCollationLocale()
{
    // The collation locale is LC_COLLATE where the user set that apart.
    QLocale locale = QLocale().collation();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QCollator listCollator()
{
    QCollator collator(listCollationLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool startsWithCollated(const QCollator& collator, const QString& text, const QString& prefix)
{
    return !prefix.isEmpty() && collator.compare(QStringView(text).left(prefix.size()), prefix) == 0;
}

} // namespace contacta
