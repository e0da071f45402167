// The help language: the activation step reading "CalHelp.dat", the two
// language commands writing it, their tick marks and the help book each
// opens, the choice kept across runs, and a folder the file cannot be
// written in.
#include "window_fixture.h"

#include "platform/help.h"
#include "platform/help_viewer.h"

#include <QTabWidget>

namespace {

class HelpLanguageTest : public CalcoraWindowTest
{
protected:
    void SetUp() override
    {
        CalcoraWindowTest::SetUp();
        platform::Application::instance().setHelpFile(QStringLiteral("Enghelps.hlp"));
    }
    // A window reading the given language file (none for a null one).
    void startWith(const QByteArray& languageFile)
    {
        if (languageFile.isNull())
            QFile::remove(languagePath);
        else
            writeBytes(languagePath, languageFile);
        start();
        form->FLanguageFile = languagePath;
        if (languageFile.isNull())
            QFile::remove(languagePath);
    }
    QString helpFile() const { return platform::Application::instance().helpFile(); }
    QStringList marks() const
    {
        QStringList out;
        if (form->Help2->isChecked())
            out << QStringLiteral("Afrikaans");
        if (form->HelpinEnglish1->isChecked())
            out << QStringLiteral("English");
        return out;
    }
    QString viewerTitle() const
    {
        platform::HelpViewer* viewer = platform::HelpViewer::instance();
        return viewer && viewer->isVisible() ? viewer->windowTitle() : QStringLiteral("<no viewer>");
    }
};

TEST_F(HelpLanguageTest, ActivationReadsTheFirstLineExactly)
{
    const struct
    {
        const char* name;
        QByteArray file;
        const char* notice;
        const char* helpFile;
        QStringList marks;
    } cases[] = {
        {"first start", QByteArray(), "File not Found!", "Enghelps.hlp", {}},
        {"Afrikaans chosen", "Afrhelp.hlp\r\n", nullptr, "Afrhelp.hlp", {"Afrikaans"}},
        {"only the first line counts", "Afrhelp.hlp\r\nEngHelps.hlp\r\n", nullptr, "Afrhelp.hlp", {"Afrikaans"}},
        {"no line end", "Afrhelp.hlp", nullptr, "Afrhelp.hlp", {"Afrikaans"}},
        {"English chosen", "EngHelps.hlp\r\n", nullptr, "Enghelps.hlp", {"English"}},
        {"other case", "afrhelp.hlp\r\n", nullptr, "Enghelps.hlp", {"English"}},
        {"trailing blank", "Afrhelp.hlp \r\n", nullptr, "Enghelps.hlp", {"English"}},
        {"empty file", "", nullptr, "Enghelps.hlp", {"English"}},
    };
    for (const auto& c : cases) {
        platform::Application::instance().setHelpFile(QStringLiteral("Enghelps.hlp"));
        startWith(c.file);
        form->FormActivate();
        const QStringList expected = c.notice ? QStringList{QStringLiteral("Calcora One: ") + c.notice} : QStringList{};
        EXPECT_EQ(questions(), expected) << c.name;
        EXPECT_EQ(helpFile(), QString::fromLatin1(c.helpFile)) << c.name;
        EXPECT_EQ(marks(), c.marks) << c.name;
    }
}

TEST_F(HelpLanguageTest, LanguageCommandsSwitchTheBookTheMarksAndTheFile)
{
    startWith("EngHelps.hlp\r\n");
    form->FormActivate();
    ASSERT_EQ(marks(), QStringList{"English"});

    form->action("Help2")->trigger();
    EXPECT_EQ(marks(), QStringList{"Afrikaans"});
    EXPECT_EQ(helpFile(), "Afrhelp.hlp");
    EXPECT_EQ(readBytes(languagePath), "Afrhelp.hlp\r\n");
    EXPECT_EQ(viewerTitle(), "Hulponderwerpe: Calcora One-hulp");

    form->action("HelpinEnglish1")->trigger();
    EXPECT_EQ(marks(), QStringList{"English"});
    EXPECT_EQ(helpFile(), "EngHelps.hlp");
    EXPECT_EQ(readBytes(languagePath), "EngHelps.hlp\r\n");
    EXPECT_EQ(viewerTitle(), "Help Topics: Calcora One Help");

    // Choosing the ticked language again keeps its mark.
    form->action("HelpinEnglish1")->trigger();
    EXPECT_EQ(marks(), QStringList{"English"});
    EXPECT_TRUE(shown.empty()) << questions().join('|').toStdString();
}

TEST_F(HelpLanguageTest, TheChoiceIsKeptAcrossRunsAndF1OpensThatBook)
{
    startWith(QByteArray());
    form->Help2Click();
    ASSERT_EQ(readBytes(languagePath), "Afrhelp.hlp\r\n");
    form.reset();
    platform::Application::instance().setHelpFile(QStringLiteral("Enghelps.hlp"));

    start();
    form->FLanguageFile = languagePath;
    form->FormActivate();
    EXPECT_EQ(marks(), QStringList{"Afrikaans"});
    QAction* index = form->action("Contents1");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->shortcut(), QKeySequence(Qt::Key_F1));
    index->trigger();
    EXPECT_EQ(viewerTitle(), "Hulponderwerpe: Calcora One-hulp");
    EXPECT_EQ(platform::HelpViewer::instance()->tabs()->currentIndex(), platform::HelpViewer::Index);
    form->action("HelpContents1")->trigger();
    EXPECT_EQ(platform::HelpViewer::instance()->tabs()->currentIndex(), platform::HelpViewer::Contents);
}

TEST_F(HelpLanguageTest, AnUnwritableFolderEndsTheCommandAfterTheHelpIsOpen)
{
    startWith("EngHelps.hlp\r\n");
    form->FormActivate();
    // A folder that is not there cannot be written, even by the superuser.
    form->FLanguageFile = dir.filePath(QStringLiteral("gone/CalHelp.dat"));
    form->action("Help2")->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Calcora One");
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
    EXPECT_EQ(helpFile(), "Afrhelp.hlp");
    EXPECT_EQ(viewerTitle(), "Hulponderwerpe: Calcora One-hulp");
    EXPECT_EQ(marks(), QStringList{}) << "the English mark is gone and Afrikaans is not ticked";
    EXPECT_FALSE(QFile::exists(form->FLanguageFile));
    EXPECT_EQ(readBytes(languagePath), "EngHelps.hlp\r\n");
}

} // namespace
