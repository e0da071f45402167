// Connection strings as ODBC writes them: KEY=value pairs split by
// semicolons, a value in braces when it holds one of ; { } = or blanks at
// its ends, a closing brace inside braces doubled. Whatever this program
// composes from the user's input (a file's path, a user name, a password)
// goes in as a braced value, so it can never add an attribute of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace sheet::database {

using Attribute = std::pair<QString, QString>;

// "KEY=value" or "KEY={va;lue}".
QString attribute(const QString& key, const QString& value);
// The pairs of a connection string, keys as written; a malformed tail
// (an unclosed brace) is dropped.
std::vector<Attribute> attributes(const QString& connectionString);
// The value of a key, any letter case; empty when absent.
QString attributeValue(const QString& connectionString, const QString& key);
bool hasAttribute(const QString& connectionString, const QString& key);
// The same string without its password, for showing or handing back.
QString withoutSecrets(const QString& connectionString);

// An SQLite database file through the SQLite ODBC driver, which must not
// create the file when it is missing. driverNames are the installed
// drivers' names; without an SQLite one the driver's library is named.
// That driver reads a value up to the next semicolon and knows no braces,
// so a path with a semicolon cannot be named to it: the path comes back
// refused (nothing) rather than cut into attributes.
std::optional<QString> sqliteFileConnection(const QString& path, const QStringList& driverNames);
// A data source by its name.
QString dataSourceConnection(const QString& name);
// connectionString with the user and the password the user gave.
QString withCredentials(const QString& connectionString, const QString& user, const QString& password);

} // namespace sheet::database
