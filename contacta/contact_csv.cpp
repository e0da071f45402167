// Contacts as CSV: a first row of column names, then one contact a row. The
// reader knows the column names that mail programs (Thunderbird, Outlook),
// Google Contacts and other address books write, takes commas, semicolons or
// tabs as the separator, and quoted values over several lines. The writer
// gives the seven fields under names those programs know.
#include "contacta/contact_import.h"

#include <QLocale>
#include <QRegularExpression>

namespace contacta {

namespace {

// Column names, lower case without blanks, dashes or underscores; for each
// field the first non-empty column of its list wins.
const std::vector<std::vector<const char*>> kColumns = {
    /* Name */ {"name", "displayname", "fullname", "formattedname"},
    /* Email */
    {"emailaddress", "primaryemail", "email", "email1value", "email1address", "emailhome", "homeemail",
     "secondaryemail", "email2address", "email2value", "workemail"},
    /* Tele */
    {"primaryphone", "mobilephone", "mobilenumber", "mobile", "cellphone", "homephone", "phone", "telephone",
     "phonenumber", "phone1value", "businessphone", "workphone", "otherphone"},
    /* Street */
    {"homestreet", "homeaddress", "street", "address", "address1street", "streetaddress", "businessstreet",
     "workaddress"},
    /* Town */ {"homecity", "city", "town", "address1city", "businesscity", "workcity"},
    /* Code */
    {"homepostalcode", "homezipcode", "postalcode", "postcode", "zip", "zipcode", "address1postalcode",
     "businesspostalcode", "workzipcode", "workpostalcode"},
    /* Birth */ {"birthday", "birthdate", "dateofbirth"},
};
// A name made of its parts, where the file has no whole name.
const std::vector<const char*> kGivenColumns = {"firstname", "givenname"};
const std::vector<const char*> kMiddleColumns = {"middlename", "additionalname"};
const std::vector<const char*> kFamilyColumns = {"lastname", "familyname", "surname"};
// "File As" often reads "Family, Given", and a comma cuts the name by which
// the window finds a contact, so it comes after the parts.
const std::vector<const char*> kFileAsColumns = {"fileas"};
const std::vector<const char*> kOrganisationColumns = {"organization", "organisation", "company", "organizationname",
                                                       "organization1name"};

QString columnKey(const QString& header)
{
    QString key;
    for (const QChar c : header.toLower())
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

// The separator is the one of comma, semicolon and tab that the first row
// holds most of outside quotes.
QChar detectSeparator(const QString& text)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\n')
            break;
        else if (c == u',')
            ++comma;
        else if (c == u';')
            ++semicolon;
        else if (c == u'\t')
            ++tab;
    }
    if (tab > comma && tab >= semicolon)
        return u'\t';
    return semicolon > comma ? u';' : u',';
}

struct Row
{
    QStringList cells;
    int line = 0;
};

// RFC 4180 rows; a quote that is never closed makes the file malformed.
std::vector<Row> splitRows(const QString& text, QChar separator)
{
    std::vector<Row> rows;
    Row row{{}, 1};
    QString cell;
    bool quoted = false, wasQuoted = false;
    int line = 1, quoteLine = 0;
    const auto endCell = [&] {
        row.cells.append(wasQuoted ? cell : cell.trimmed());
        cell.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                cell += c;
            }
        } else if (c == u'"' && cell.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            quoteLine = line;
            cell.clear();
        } else if (c == separator) {
            endCell();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endCell();
            rows.push_back(std::move(row));
            row = Row{{}, ++line};
        } else {
            cell += c;
        }
        if (rows.size() > size_t(kMaxImportContacts) + 1)
            failTooManyContacts();
    }
    if (quoted)
        throw ImportError(QStringLiteral("line %1: a quoted value is never closed").arg(quoteLine));
    if (!cell.isEmpty() || !row.cells.isEmpty() || wasQuoted) {
        endCell();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Where each listed column stands in the header, in the order of the list.
std::vector<qsizetype> columnsOf(const QStringList& keys, const std::vector<const char*>& names)
{
    std::vector<qsizetype> at;
    for (const char* n : names)
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (keys[i] == QLatin1String(n))
                at.push_back(i);
    return at;
}

// Google writes several values in one cell, separated by " ::: ".
QString firstValue(const Row& row, const std::vector<qsizetype>& columns)
{
    for (qsizetype c : columns) {
        const QString v = row.cells.value(c).section(QStringLiteral(" ::: "), 0, 0).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

// Thunderbird keeps the birthday in three columns.
QString splitBirthday(const Row& row, const QStringList& keys)
{
    const QString year = firstValue(row, columnsOf(keys, {"birthyear"}));
    const QString month = firstValue(row, columnsOf(keys, {"birthmonth"}));
    const QString day = firstValue(row, columnsOf(keys, {"birthday"}));
    bool monthOk = false, dayOk = false;
    const int m = month.toInt(&monthOk), d = day.toInt(&dayOk);
    if (!monthOk || !dayOk)
        return QString();
    const QString md = QStringLiteral("%1-%2").arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
    return year.isEmpty() ? QStringLiteral("--") + md : year + u'-' + md;
}

} // namespace

ImportResult readContactCsv(const QByteArray& bytes)
{
    if (bytes.size() > kMaxImportBytes)
        throw ImportError(QStringLiteral("the file is larger than %1 MB").arg(kMaxImportBytes >> 20));
    const QString text = decodeImportText(bytes);
    const std::vector<Row> rows = splitRows(text, detectSeparator(text));
    if (rows.empty())
        throw ImportError(QStringLiteral("the file is empty"));
    QStringList keys;
    for (const QString& h : rows.front().cells)
        keys.append(columnKey(h));

    std::vector<std::vector<qsizetype>> columns;
    bool known = false;
    for (const auto& names : kColumns) {
        columns.push_back(columnsOf(keys, names));
        known = known || !columns.back().empty();
    }
    const auto given = columnsOf(keys, kGivenColumns), middle = columnsOf(keys, kMiddleColumns),
               family = columnsOf(keys, kFamilyColumns), fileAs = columnsOf(keys, kFileAsColumns),
               organisation = columnsOf(keys, kOrganisationColumns);
    const bool splitDate = !columnsOf(keys, {"birthmonth"}).empty();
    if (splitDate)
        columns[Birth].clear(); // "Birth Day" is the day of the month there
    known = known || !given.empty() || !family.empty() || splitDate;
    if (!known)
        throw ImportError(QStringLiteral("line 1 names no column the address book knows, such as Name, "
                                         "E-mail Address or Phone"));

    ImportResult result;
    for (size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (row.cells.join(QString()).trimmed().isEmpty())
            continue;
        ImportedContact contact;
        contact.origin = QStringLiteral("the row on line %1").arg(row.line);
        for (int f = 0; f < kFieldCount; ++f)
            contact.fields[f] = firstValue(row, columns[f]);
        if (contact.fields[Name].isEmpty()) {
            QStringList parts;
            for (const auto* part : {&given, &middle, &family})
                if (const QString v = firstValue(row, *part); !v.isEmpty())
                    parts.append(v);
            contact.fields[Name] = !parts.isEmpty() ? parts.join(u' ') : firstValue(row, fileAs);
            if (contact.fields[Name].isEmpty())
                contact.fields[Name] = firstValue(row, organisation);
        }
        if (splitDate)
            contact.fields[Birth] = splitBirthday(row, keys);
        // Outlook writes "0/0/00" for a contact without a birthday.
        static const QRegularExpression noDate(QStringLiteral("^0+[/.-]0+[/.-]0+$"));
        if (noDate.match(contact.fields[Birth]).hasMatch())
            contact.fields[Birth].clear();
        keepContact(result, std::move(contact));
    }
    return result;
}

namespace {

QString csvCell(const QString& value)
{
    const bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r')
                       || value.contains(u';') || value != value.trimmed();
    if (!quote)
        return value;
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

} // namespace

QByteArray writeContactCsv(const std::vector<Fields>& contacts)
{
    // The byte-order mark tells spreadsheets that the file is UTF-8.
    QString out = QStringLiteral("\uFEFFName,E-mail Address,Primary Phone,Home Street,Home City,Home Postal Code,"
                                 "Birthday\r\n");
    for (const Fields& f : contacts) {
        QStringList cells;
        for (int i = 0; i < kFieldCount; ++i)
            cells.append(csvCell(isPlaceholder(i, f[i]) && i != Name ? QString() : f[i]));
        out += cells.join(u',') + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

} // namespace contacta
