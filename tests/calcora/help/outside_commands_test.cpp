// The commands that reach outside: the companion programs started by their
// bare names with no arguments, the new mail message and its error, and the
// about box loaded, shown and unloaded for each showing, absent, without its
// export, and never taken from the working folder.
#include "window_fixture.h"

#include "modal_answer.h"
#include "platform/library.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>

#include <dlfcn.h>

namespace {

class OutsideCommandsTest : public CalcoraWindowTest
{
protected:
    QTemporaryDir bin;
    QByteArray oldPath;
    void SetUp() override
    {
        CalcoraWindowTest::SetUp();
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        platform::setLibraryFoldersForTesting({});
        CalcoraWindowTest::TearDown();
    }
    // A stand-in program that records its name and arguments, one a line,
    // and ends with the given status.
    void fakeProgram(const QString& name, int status = 0)
    {
        QFile script(bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            QStringLiteral("#!/bin/sh\n{ echo \"%1\"; for a in \"$@\"; do echo \"[$a]\"; done; } >> '%2'\nexit %3\n")
                .arg(name, record(), QString::number(status))
                .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString record() const { return bin.filePath(QStringLiteral("started.txt")); }
    QString started(int lines)
    {
        QElapsedTimer waited;
        waited.start();
        QString text;
        while (waited.elapsed() < 20000) {
            text = QString::fromUtf8(readBytes(record()));
            if (text != "<missing>" && text.count(u'\n') >= lines)
                break;
            QThread::msleep(20);
        }
        QFile::remove(record());
        return text;
    }
};

TEST_F(OutsideCommandsTest, CompanionsStartByNameWithNoArguments)
{
    for (const char* name : {"Quillon2.exe", "Voyara.exe", "MyPostilla.exe", "WinPopUp.exe"})
        fakeProgram(QString::fromLatin1(name));
    start();
    const struct
    {
        const char* action;
        const char* program;
        const char* shortcut;
    } cases[] = {
        {"WordForm1", "Quillon2.exe", nullptr},
        {"Browser1", "Voyara.exe", nullptr},
        {"EMail1", "MyPostilla.exe", "Ctrl+E"},
        {"MessagebyLAN1", "WinPopUp.exe", "Ctrl+L"},
    };
    for (const auto& c : cases) {
        QAction* a = form->action(QString::fromLatin1(c.action));
        ASSERT_TRUE(a) << c.action;
        if (c.shortcut) {
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
        }
        a->trigger();
        EXPECT_EQ(started(1), QString::fromLatin1(c.program) + u'\n') << c.action;
    }
    EXPECT_TRUE(shown.empty()) << questions().join('|').toStdString();
    EXPECT_TRUE(calls().isEmpty()) << "nothing of the workbook is passed";
}

TEST_F(OutsideCommandsTest, SendMailOpensANewMessageOrSaysItCannot)
{
    start();
    QAction* sendMail = form->action(QStringLiteral("SendMail1"));
    ASSERT_TRUE(sendMail);
    EXPECT_EQ(sendMail->text(), "MS E-Mail...");
    EXPECT_EQ(sendMail->statusTip(), "Send email");
    const struct
    {
        const char* name;
        int status; // -1: no xdg-email at all
        bool error;
    } cases[] = {{"composer opens", 0, false}, {"no mail program set up", 3, true}, {"missing", -1, true}};
    for (const auto& c : cases) {
        QFile::remove(bin.filePath(QStringLiteral("xdg-email")));
        if (c.status >= 0)
            fakeProgram(QStringLiteral("xdg-email"), c.status);
        shown.clear();
        sendMail->trigger();
        EXPECT_TRUE(form->isEnabled()) << c.name;
        if (c.status >= 0) {
            EXPECT_EQ(started(1), "xdg-email\n") << c.name << ": a new, empty message";
        }
        EXPECT_EQ(questions(), c.error ? QStringList{"Error: Error sending mail"} : QStringList{}) << c.name;
    }
}

bool loaded(const QString& path)
{
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

TEST_F(OutsideCommandsTest, AboutBoxIsLoadedShownAndUnloadedEachTime)
{
    // The about box names the program by the name it gives itself.
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("calcora"));
    start();
    const QString library = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libInfopane.so"));
    ASSERT_TRUE(QFile::exists(library));
    for (int showing = 1; showing <= 2; ++showing) {
        QStringList seen;
        velmora::test::answerNextModal<QDialog>([&](QDialog* box) {
            seen << box->windowTitle();
            for (const char* label : {"programName", "suiteName", "buildDate"})
                if (auto* l = box->findChild<QLabel*>(QLatin1String(label)))
                    seen << l->text();
            seen << QString::number(loaded(library));
            box->accept();
        });
        form->action(QStringLiteral("AboutCalcora11"))->trigger();
        ASSERT_EQ(seen.size(), 5) << showing;
        EXPECT_EQ(seen[0], "About Calcora One");
        EXPECT_TRUE(seen[1].contains("Calcora One"));
        EXPECT_EQ(seen[2], "Part of Velmora Personal");
        EXPECT_TRUE(seen[3].startsWith("Built 20")) << seen[3].toStdString();
        EXPECT_EQ(seen[4], "1") << "loaded while shown";
        EXPECT_FALSE(loaded(library)) << "unloaded after showing " << showing;
    }
    QCoreApplication::setApplicationName(testName);
    EXPECT_TRUE(shown.empty()) << questions().join('|').toStdString();
}

TEST_F(OutsideCommandsTest, AboutBoxMissingOrWithoutItsExport)
{
    QTemporaryDir empty;
    const struct
    {
        QString folder;
        const char* message;
    } cases[] = {
        {empty.path(), "Error: Unable to load Brenholt Software DLL."},
        {QStringLiteral(NOEXPORT_DIR), "Error: Unable to locate DLL."},
    };
    start();
    for (const auto& c : cases) {
        platform::setLibraryFoldersForTesting({c.folder});
        shown.clear();
        form->AboutCalcora11Click();
        EXPECT_EQ(questions(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(loaded(QStringLiteral(NOEXPORT_DIR "/libInfopane.so")));
    }
}

TEST_F(OutsideCommandsTest, AboutLibraryInTheWorkingFolderIsNeverLoaded)
{
    QTemporaryDir empty;
    QTemporaryDir work;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(MARKER_DIR "/libInfopane.so"), work.filePath(QStringLiteral("libInfopane.so"))));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(MARKER_DIR "/libInfopane.so"), work.filePath(QStringLiteral("Infopane.dll"))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    platform::setLibraryFoldersForTesting({empty.path()});
    start();
    form->AboutCalcora11Click();
    QDir::setCurrent(before);
    EXPECT_EQ(questions(), QStringList{"Error: Unable to load Brenholt Software DLL."});
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("infopane-was-loaded"))));
    // The same file in a folder of the program's is loaded: the mark proves
    // the library would have been noticed.
    platform::setLibraryFoldersForTesting({work.path()});
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    shown.clear();
    form->AboutCalcora11Click();
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("infopane-was-loaded"))));
    EXPECT_TRUE(shown.empty());
}

} // namespace
