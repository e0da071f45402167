// The desktop's programs standing in for the suite's companions, the
// desktop-entry command line, the library file names a library name stands
// for, and the new mail message through xdg-email.
#include "platform/desktop_programs.h"
#include "platform/dialogs.h"
#include "platform/library.h"
#include "platform/mail.h"
#include "platform/shell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(ExecLine, SplitsByTheDesktopEntryRulesAndDropsFieldCodes)
{
    const struct
    {
        const char* exec;
        QStringList expected;
    } cases[] = {
        {"libreoffice --writer %U", {"libreoffice", "--writer"}},
        {"firefox %u", {"firefox"}},
        {"\"/opt/My Writer/writer\" --new-document %F", {"/opt/My Writer/writer", "--new-document"}},
        {"sh -c \"echo \\\"a b\\\"\"", {"sh", "-c", "echo \"a b\""}},
        {"tool 100%%", {"tool", "100%"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitExecLine(QString::fromLatin1(c.exec)), c.expected) << c.exec;
}

TEST(LibraryNames, StandForThePlatformsSharedLibraryFile)
{
    EXPECT_EQ(libraryFileNames("Infopane.dll"), (QStringList{"libInfopane.so", "Infopane.so"}));
    EXPECT_EQ(libraryFileNames("Infopane"), (QStringList{"libInfopane.so", "Infopane.so"}));
    EXPECT_EQ(libraryFileNames("INFOPANE.DLL"), (QStringList{"libINFOPANE.so", "INFOPANE.so"}));
    EXPECT_EQ(libraryFileNames("libInfopane.so"), QStringList{"libInfopane.so"});
    EXPECT_EQ(libraryFileNames("../../tmp/Infopane.dll"), (QStringList{"libInfopane.so", "Infopane.so"}))
        << "a folder in the name never widens the search";
    EXPECT_EQ(LoadLibraryA(QStringLiteral("NoSuchLibrary.dll")), nullptr);
}

class Counterparts : public ::testing::Test
{
protected:
    QTemporaryDir bin;
    QByteArray oldPath;
    std::vector<MessageRequest> shown;
    void SetUp() override
    {
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        setMessageAnswerer([this](const MessageRequest& r) {
            shown.push_back(r);
            return MsgButton::OK;
        });
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        setMessageAnswerer(nullptr);
    }
    void program(const QString& name, const QString& body)
    {
        QFile script(bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void recorder(const QString& name, int status = 0)
    {
        program(name, QStringLiteral("{ echo \"%1\"; for a in \"$@\"; do echo \"[$a]\"; done; } >> '%2'\nexit %3")
                          .arg(name, record())
                          .arg(status));
    }
    QString record() const { return bin.filePath(QStringLiteral("started.txt")); }
    QString started()
    {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(record()) && waited.elapsed() < 20000)
            QThread::msleep(20);
        QThread::msleep(50);
        QFile file(record());
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "<nothing>";
        QFile::remove(record());
        return text;
    }
    // The desktop's default program for OpenDocument text, as xdg-mime names it.
    void defaultWriter(const QString& exec)
    {
        program(QStringLiteral("xdg-mime"), QStringLiteral("[ \"$3\" = application/vnd.oasis.opendocument.text ] && "
                                                           "echo fakewriter.desktop"));
        const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QDir().mkpath(apps);
        QFile entry(QDir(apps).filePath(QStringLiteral("fakewriter.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(("[Desktop Entry]\nType=Application\nName=Fake Writer\nExec=" + exec + "\n").toUtf8());
    }
};

TEST_F(Counterparts, TheDesktopsProgramStandsInForAMissingCompanion)
{
    recorder(QStringLiteral("x-www-browser"));
    recorder(QStringLiteral("xdg-email"));
    recorder(QStringLiteral("fakewriter"));
    defaultWriter(QStringLiteral("fakewriter --new %U"));
    QWidget owner;
    const struct
    {
        const char* file;
        const char* parameters;
        const char* expected;
    } cases[] = {
        {"Voyara.exe", "", "x-www-browser\n"},
        {"MyPostilla.exe", "", "xdg-email\n"},
        {"Quillon2.exe", "", "fakewriter\n[--new]\n"},
        // Contacta's reply names an address; it reaches the composer as one
        // mailto: argument that no text of it can turn into an option.
        {"MyPostilla.exe", "reply ann@example.com", "xdg-email\n[mailto:ann@example.com]\n"},
        {"MyPostilla.exe", "reply \"-x --attach /etc/passwd\"",
         "xdg-email\n[mailto:-x%20--attach%20%2Fetc%2Fpasswd]\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShellExecuteA(&owner, "open", c.file, c.parameters, "", SW_SHOW), SE_STARTED) << c.file;
        EXPECT_EQ(started(), QString::fromLatin1(c.expected)) << c.file << " " << c.parameters;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(Counterparts, TheSuitesProgramComesFirst)
{
    recorder(QStringLiteral("Voyara.exe"));
    recorder(QStringLiteral("x-www-browser"));
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "Voyara.exe", "", "", SW_SHOW), SE_STARTED);
    EXPECT_EQ(started(), "Voyara.exe\n");
}

TEST_F(Counterparts, NothingToStartIsToldOnlyForCompanionsWithACounterpart)
{
    QWidget owner;
    for (const char* file : {"Voyara.exe", "Quillon2.exe", "MyPostilla.exe", "WinPopUp.exe", "Other.exe"})
        EXPECT_EQ(ShellExecuteA(&owner, "open", file, "", "", SW_SHOW), SE_ERR_FNF) << file;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].text.startsWith("Cannot start Voyara.exe")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains("OpenDocument text"));
    EXPECT_TRUE(shown[2].text.contains("mail program"));
    shown.clear();
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "Voyara.exe", "", "", SW_SHOW), SE_ERR_FNF);
    EXPECT_TRUE(shown.empty()) << "no owner, no box";
}

TEST_F(Counterparts, MailReportsTheComposersOutcome)
{
    QWidget owner;
    EXPECT_EQ(MAPISendMail(0, &owner, {}, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG), MAPI_E_FAILURE)
        << "no xdg-email";
    recorder(QStringLiteral("xdg-email"));
    EXPECT_EQ(MAPISendMail(0, &owner, {}, MAPI_DIALOG), SUCCESS_SUCCESS);
    EXPECT_EQ(started(), "xdg-email\n");
    EXPECT_EQ(MAPISendMail(0, &owner, {QStringLiteral("Hi"), QStringLiteral("a b")}, MAPI_DIALOG), SUCCESS_SUCCESS);
    EXPECT_EQ(started(), "xdg-email\n[--subject]\n[Hi]\n[--body]\n[a b]\n");
    recorder(QStringLiteral("xdg-email"), 4);
    EXPECT_EQ(MAPISendMail(0, &owner, {}, MAPI_DIALOG), MAPI_E_FAILURE);
    EXPECT_TRUE(owner.isEnabled()) << "the window takes input again";
}

} // namespace
