// Composing and reading ODBC connection strings.
#include "database/connection_string.h"

#include <QFileInfo>

namespace sheet::database {
namespace {

bool isSecret(const QString& key)
{
    return key.compare(u"PWD", Qt::CaseInsensitive) == 0 || key.compare(u"PASSWORD", Qt::CaseInsensitive) == 0;
}

bool isUser(const QString& key)
{
    return key.compare(u"UID", Qt::CaseInsensitive) == 0 || key.compare(u"USER", Qt::CaseInsensitive) == 0
           || key.compare(u"USERNAME", Qt::CaseInsensitive) == 0;
}

QString joined(const std::vector<Attribute>& pairs)
{
    QStringList parts;
    for (const auto& [key, value] : pairs)
        parts << attribute(key, value);
    return parts.join(u';');
}

} // namespace

QString attribute(const QString& key, const QString& value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && !value.contains(u'=')
                       && value.trimmed() == value;
    if (plain)
        return key + u'=' + value;
    QString braced = value;
    braced.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return key + QStringLiteral("={") + braced + u'}';
}

std::vector<Attribute> attributes(const QString& connectionString)
{
    std::vector<Attribute> out;
    const QString& s = connectionString;
    qsizetype pos = 0;
    while (pos < s.size()) {
        const qsizetype equals = s.indexOf(u'=', pos);
        if (equals < 0)
            break;
        const QString key = s.mid(pos, equals - pos).trimmed();
        pos = equals + 1;
        QString value;
        if (pos < s.size() && s[pos] == u'{') {
            ++pos;
            bool closed = false;
            while (pos < s.size()) {
                if (s[pos] == u'}') {
                    if (pos + 1 < s.size() && s[pos + 1] == u'}') {
                        value += u'}';
                        pos += 2;
                        continue;
                    }
                    closed = true;
                    ++pos;
                    break;
                }
                value += s[pos++];
            }
            if (!closed)
                break;
            const qsizetype semicolon = s.indexOf(u';', pos);
            pos = semicolon < 0 ? s.size() : semicolon + 1;
        } else {
            const qsizetype semicolon = s.indexOf(u';', pos);
            const qsizetype end = semicolon < 0 ? s.size() : semicolon;
            value = s.mid(pos, end - pos).trimmed();
            pos = end + 1;
        }
        if (!key.isEmpty())
            out.emplace_back(key, value);
        while (pos < s.size() && (s[pos] == u';' || s[pos].isSpace()))
            ++pos;
    }
    return out;
}

QString attributeValue(const QString& connectionString, const QString& key)
{
    for (const auto& [k, v] : attributes(connectionString))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool hasAttribute(const QString& connectionString, const QString& key)
{
    for (const auto& [k, v] : attributes(connectionString))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString withoutSecrets(const QString& connectionString)
{
    std::vector<Attribute> kept;
    for (auto& pair : attributes(connectionString))
        if (!isSecret(pair.first))
            kept.push_back(std::move(pair));
    return joined(kept);
}

std::optional<QString> sqliteFileConnection(const QString& path, const QStringList& driverNames)
{
    if (path.contains(u';'))
        return std::nullopt;
    QString driver;
    for (const QString& name : driverNames)
        if (name.contains(QStringLiteral("SQLite3"), Qt::CaseInsensitive))
            driver = name;
    if (driver.isEmpty()) {
        // A fresh machine may have the driver without its registration.
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc",
                                "/usr/lib64", "/usr/lib"}) {
            const QString library = QLatin1String(dir) + QStringLiteral("/libsqlite3odbc.so");
            if (QFileInfo::exists(library)) {
                driver = library;
                break;
            }
        }
    }
    if (driver.isEmpty())
        driver = QStringLiteral("SQLite3");
    return attribute(QStringLiteral("DRIVER"), driver) + QStringLiteral(";Database=") + path
           + QStringLiteral(";NoCreat=1");
}

QString dataSourceConnection(const QString& name) { return attribute(QStringLiteral("DSN"), name); }

QString withCredentials(const QString& connectionString, const QString& user, const QString& password)
{
    std::vector<Attribute> kept;
    for (auto& pair : attributes(connectionString))
        if (!isSecret(pair.first) && !isUser(pair.first))
            kept.push_back(std::move(pair));
    kept.emplace_back(QStringLiteral("UID"), user);
    kept.emplace_back(QStringLiteral("PWD"), password);
    return joined(kept);
}

} // namespace sheet::database
