// The help books as built and the viewer that shows them: each language on
// each tab, file names matched without regard to case, a missing book
// reported, the index and search, and a page in both books for every
// command of the main menu.
#include "window_fixture.h"

#include "calcora/shell/menu_table.h"
#include "platform/help.h"
#include "platform/help_viewer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

using platform::HelpViewer;

class HelpBooksTest : public CalcoraWindowTest
{
protected:
    HelpViewer* viewer() const { return HelpViewer::instance(); }
};

TEST_F(HelpBooksTest, EachBookOpensOnEachTab)
{
    start();
    const struct
    {
        const char* file;
        const char* title;
        const char* contentsTab;
        const char* indexTab;
    } books[] = {
        {"EngHelps.hlp", "Help Topics: Calcora One Help", "Contents", "Index"},
        // The start's name differs in case from the book's file.
        {"Enghelps.hlp", "Help Topics: Calcora One Help", "Contents", "Index"},
        {"Afrhelp.hlp", "Hulponderwerpe: Calcora One-hulp", "Inhoud", "Indeks"},
    };
    const struct
    {
        unsigned command;
        std::intptr_t data;
        int tab;
    } commands[] = {
        {platform::HELP_TAB, platform::kHelpTabIndex, HelpViewer::Index},
        {platform::HELP_TAB, platform::kHelpTabContents, HelpViewer::Contents},
        {platform::HELP_TAB, platform::kHelpTabFind, HelpViewer::Find},
        // The finder opens on the tab last used.
        {platform::HELP_FINDER, 0, HelpViewer::Find},
    };
    for (const auto& b : books) {
        for (const auto& c : commands) {
            ASSERT_TRUE(platform::WinHelp(form.get(), QString::fromLatin1(b.file), c.command, c.data)) << b.file;
            ASSERT_TRUE(viewer() && viewer()->isVisible());
            EXPECT_EQ(viewer()->windowTitle(), QString::fromUtf8(b.title));
            EXPECT_EQ(viewer()->tabs()->currentIndex(), c.tab) << b.file << " command " << c.command;
            EXPECT_EQ(viewer()->tabs()->tabText(HelpViewer::Contents), QString::fromUtf8(b.contentsTab));
            EXPECT_EQ(viewer()->tabs()->tabText(HelpViewer::Index), QString::fromUtf8(b.indexTab));
            EXPECT_FALSE(viewer()->page()->toPlainText().isEmpty()) << "a page is shown";
        }
    }
    EXPECT_TRUE(shown.empty()) << questions().join('|').toStdString();
}

TEST_F(HelpBooksTest, AMissingBookIsReportedByTheViewer)
{
    start();
    EXPECT_FALSE(platform::WinHelp(form.get(), QStringLiteral("Frahelp.hlp"), platform::HELP_FINDER, 0));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(shown[0].text.contains("Cannot find the help file Frahelp.hlp")) << shown[0].text.toStdString();
    EXPECT_TRUE(!viewer() || !viewer()->isVisible());
}

TEST_F(HelpBooksTest, IndexAndFindLeadToThePage)
{
    start();
    const struct
    {
        const char* file;
        const char* term;
        const char* words;
        const char* pageTitle;
    } cases[] = {
        {"EngHelps.hlp", "AutoSum", "adds the numbers", "The Insert menu"},
        {"Afrhelp.hlp", "AutoSum", "getalle optel", "Die Insert-kieslys (Voeg in)"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            platform::WinHelp(form.get(), QString::fromLatin1(c.file), platform::HELP_TAB, platform::kHelpTabIndex));
        viewer()->indexEdit()->setText(QString::fromLatin1(c.term));
        QListWidgetItem* first = nullptr;
        for (int i = 0; i < viewer()->indexList()->count() && !first; ++i)
            if (!viewer()->indexList()->item(i)->isHidden())
                first = viewer()->indexList()->item(i);
        ASSERT_TRUE(first) << c.term;
        viewer()->indexList()->setCurrentItem(first);
        EXPECT_EQ(viewer()->page()->documentTitle(), QString::fromUtf8(c.pageTitle));

        viewer()->findEdit()->setText(QString::fromUtf8(c.words));
        QMetaObject::invokeMethod(viewer()->findEdit(), "returnPressed");
        ASSERT_GE(viewer()->findList()->count(), 1) << c.words;
        EXPECT_EQ(viewer()->findList()->item(0)->text(), QString::fromUtf8(c.pageTitle));
        EXPECT_GT(viewer()->contentsTree()->topLevelItemCount(), 3);
    }
}

QString plainCaption(const char* caption)
{
    QString text = QString::fromLatin1(caption).remove(u'&');
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

TEST_F(HelpBooksTest, EveryMenuCommandHasItsPageInBothBooks)
{
    start();
    for (const char* file : {"EngHelps.hlp", "Afrhelp.hlp"}) {
        ASSERT_TRUE(platform::WinHelp(form.get(), QString::fromLatin1(file), platform::HELP_FINDER, 0));
        const platform::HelpBook& book = viewer()->book();
        int depth = 0;
        QString menuPage;
        int checked = 0;
        for (const MenuEntry& e : mainMenuTable()) {
            if (e.kind == MenuEntry::Kind::Submenu && depth++ == 0)
                menuPage = plainCaption(e.caption).toLower() + QStringLiteral("_menu.html");
            if (e.kind == MenuEntry::Kind::End)
                --depth;
            if (e.kind != MenuEntry::Kind::Command && !(e.kind == MenuEntry::Kind::Submenu && depth > 1))
                continue;
            const QString text = book.pageText(menuPage);
            ASSERT_FALSE(text.isEmpty()) << file << ": no page " << menuPage.toStdString();
            EXPECT_TRUE(text.contains(plainCaption(e.caption)))
                << file << ": " << menuPage.toStdString() << " says nothing of " << e.caption;
            ++checked;
        }
        EXPECT_GT(checked, 20);
    }
}

} // namespace
