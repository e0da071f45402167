// Running LibreOffice headless as the peer that opens our files: a private
// profile per run (so that runs never share or disturb a user's profile)
// that recalculates xlsx files on loading, and conversion to CSV.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace sheet::xlsx::test {

inline QString sofficePath() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

inline bool runLibreOffice(const QString& folder, bool recalculate, const QStringList& arguments)
{
    const QString profile = folder + QStringLiteral("/lo-profile");
    QDir().mkpath(profile + QStringLiteral("/user"));
    QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write(
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
            "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
            "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"OOXMLRecalcMode\" "
            "oor:op=\"fuse\"><value>")
        + (recalculate ? "0" : "1") + "</value></prop></item></oor:items>\n");
    settings.close();
    QProcess p;
    p.setProgram(sofficePath());
    p.setArguments(QStringList{QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless")}
                   + arguments);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Has LibreOffice open input and save it as xlsx in folder; the new file's
// path, or empty on failure.
inline QString saveWithLibreOffice(const QString& input, const QString& folder)
{
    QDir().mkpath(folder);
    if (!runLibreOffice(
            folder, false,
            {QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder, input}))
        return {};
    const QString out = folder + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QStringLiteral(".xlsx");
    return QFile::exists(out) ? out : QString();
}

// Converts input to CSV in folder; the CSV's path, or empty on failure.
// recalculate makes LibreOffice compute every formula itself instead of
// showing the values stored in the file.
inline QString convertWithLibreOffice(const QString& input, const QString& folder, bool recalculate)
{
    if (!runLibreOffice(folder, recalculate,
                        {QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                         QStringLiteral("--outdir"), folder, input}))
        return {};
    const QString csv = folder + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QStringLiteral(".csv");
    return QFile::exists(csv) ? csv : QString();
}

} // namespace sheet::xlsx::test
