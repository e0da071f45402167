// What the vCard and CSV readers share: the text of the file, the cleaning of
// a value for a line of the contact file, and the rule for a usable contact.
#include "contacta/contact_import.h"

#include "platform/ansi.h"

#include <QLocale>
#include <QStringDecoder>

namespace contacta {

namespace {

QString grouped(qsizetype n)
{
    QLocale english(QLocale::English);
    return english.toString(qlonglong(n));
}

} // namespace

QString decodeImportText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString text = utf16.decode(bytes.mid(2));
        return text;
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return platform::fromAnsi(body);
}

QString cleanFieldValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
            out += QStringLiteral(", ");
        } else if (c < 0x20 || c == 0x7F) {
            out += u' ';
        } else if (c == 0xFEFF) {
            // A byte-order mark inside a value carries nothing, and a decoder
            // drops it where it begins a value: keep it nowhere, so that a
            // contact reads back the same after it is written.
        } else {
            out += QChar(c);
        }
    }
    out = out.trimmed();
    // A value that ended in a line break leaves a separator behind.
    while (out.endsWith(u','))
        out = out.chopped(1).trimmed();
    while (out.startsWith(u','))
        out = out.mid(1).trimmed();
    return out;
}

void failTooManyContacts()
{
    throw ImportError(QStringLiteral("the file holds more than %1 contacts").arg(grouped(kMaxImportContacts)));
}

bool keepContact(ImportResult& result, ImportedContact contact)
{
    bool any = false;
    for (QString& f : contact.fields) {
        f = cleanFieldValue(f);
        any = any || !f.isEmpty();
    }
    const QString who = contact.fields[Name].isEmpty() ? contact.origin : contact.fields[Name];
    if (!any) {
        result.skipped.push_back({who, QStringLiteral("it holds no name, e-mail, telephone, address or birthday")});
        return false;
    }
    for (const QString& f : contact.fields)
        if (f.size() > kMaxFieldLength) {
            result.skipped.push_back(
                {who.left(80), QStringLiteral("a field is longer than %1 characters").arg(grouped(kMaxFieldLength))});
            return false;
        }
    if (result.contacts.size() >= size_t(kMaxImportContacts))
        failTooManyContacts();
    result.contacts.push_back(std::move(contact));
    return true;
}

bool looksLikeVCard(const QByteArray& bytes)
{
    const QString start = decodeImportText(bytes.left(4096)).trimmed();
    return start.startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
}

} // namespace contacta
