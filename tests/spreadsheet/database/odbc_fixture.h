// Real databases for the database tests: the SQLite ODBC driver registered
// for this test's home when the machine has not registered it, SQLite files
// made through the driver itself, and the PostgreSQL server's address when
// the PostgreSQL program has started one.
#pragma once

#include "database/connection_string.h"
#include "database/odbc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <clocale>
#include <cstdlib>

namespace sheet::database::test {

inline QString driverLibrary(const char* file)
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"}) {
        const QString path = QLatin1String(dir) + u'/' + QLatin1String(file);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// Points the driver manager at an odbcinst.ini of the test's own home when
// the system's does not name the SQLite and PostgreSQL drivers.
inline void registerDrivers()
{
    // The driver manager hands texts to drivers without wide calls (SQLite's)
    // in the locale's character set; the programs run with the UTF-8 locale
    // that Qt takes from the environment, and the tests do the same.
    setlocale(LC_CTYPE, "C.UTF-8");
    // The driver manager finds the user's data sources through the account,
    // not HOME: the tests keep theirs in their own home.
    setenv("ODBCINI", QDir::home().filePath(QStringLiteral(".odbc.ini")).toLocal8Bit().constData(), 1);
    const QStringList names = driverNames();
    auto has = [&](const char* part) {
        for (const QString& n : names)
            if (n.contains(QLatin1String(part), Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (has("SQLite3") && has("PostgreSQL Unicode"))
        return;
    const QString dir = QDir::home().filePath(QStringLiteral("odbc-system"));
    QDir().mkpath(dir);
    QFile ini(dir + QStringLiteral("/odbcinst.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&ini);
    out << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << driverLibrary("libsqlite3odbc.so") << "\n\n"
        << "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver (Unicode version)\nDriver="
        << driverLibrary("psqlodbcw.so") << "\n";
    ini.close();
    setenv("ODBCSYSINI", dir.toLocal8Bit().constData(), 1);
}

// A database file made by running statements through the driver, which
// creates it.
inline void makeSqlite(const QString& path, const QStringList& statements)
{
    Connection c;
    QString cs = sqliteFileConnection(path, driverNames()).value();
    cs.replace(QStringLiteral(";NoCreat=1"), QString());
    c.open(cs);
    for (const QString& s : statements)
        c.execute(s);
}

// The PostgreSQL server the test program started: its connection string
// without and with the password, or nothing when none runs.
struct PostgresServer
{
    QString port;
    QString user;
    QString password;
    QString database;
    bool running() const { return !port.isEmpty(); }
    QString connection(bool withPassword = true) const
    {
        // CommLog off: the driver's own log would leave a file in /tmp for
        // every run.
        QString cs =
            QStringLiteral("DRIVER={PostgreSQL Unicode};Servername=127.0.0.1;Port=%1;Database=%2;UID=%3;CommLog=0")
                .arg(port, database, user);
        if (withPassword)
            cs += u';' + attribute(QStringLiteral("PWD"), password);
        return cs;
    }
};

} // namespace sheet::database::test
