// The View commands through the real window on the recording control: the
// zoom tracker's steps and limits with their warnings, Normal View, the
// Gridlines mark and caption, the toggles decided by the control, the
// headings, the tab marks and the background colour.
#include "format_fixture.h"

#include <QMenu>

namespace {

TEST_F(FormatTest, ZoomStepsByFiveWithinItsLimitsAndWarnsAtThem)
{
    const struct
    {
        const char* command;
        int from;
        std::optional<int> written; // nothing: the warning instead
        const char* warning;
    } cases[] = {
        {"ZoomIn1", 100, 105, nullptr},
        {"ToolButton1", 385, 390, nullptr},
        {"ZoomIn1", 390, std::nullopt, "Maximum View Scale!"},
        {"ToolButton1", 395, std::nullopt, "Maximum View Scale!"},
        {"ZoomOut1", 15, 10, nullptr},
        {"ToolButton25", 10, std::nullopt, "Minimum View Scale!"},
        {"ZoomOut1", -20, std::nullopt, "Minimum View Scale!"},
        {"ToolButton25", 100, 95, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from " + std::to_string(c.from));
        start();
        shown.clear();
        form->FViewScale = c.from;
        trigger(c.command);
        if (c.written) {
            EXPECT_EQ(calls(), QStringList{QStringLiteral("put ViewScale(Smallint %1)").arg(*c.written)});
            EXPECT_EQ(form->FViewScale, *c.written);
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_TRUE(calls().isEmpty()); // the control's scale is never read
            EXPECT_EQ(form->FViewScale, c.from);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, "Warning");
            EXPECT_EQ(shown[0].text, QString::fromLatin1(c.warning));
        }
    }
}

TEST_F(FormatTest, FiftyEightStepsUpAndEighteenDownFromNormalView)
{
    start();
    form->FViewScale = 250;
    trigger("NormalSize1");
    EXPECT_EQ(calls(), QStringList{"put ViewScale(Smallint 100)"});
    for (int i = 0; i < 58; ++i)
        trigger("ZoomIn1");
    EXPECT_EQ(form->FViewScale, 390);
    EXPECT_TRUE(shown.empty());
    trigger("ZoomIn1");
    EXPECT_EQ(shown.size(), 1u);
    trigger("NormalSize1");
    for (int i = 0; i < 18; ++i)
        trigger("ZoomOut1");
    EXPECT_EQ(form->FViewScale, 10);
    EXPECT_EQ(shown.size(), 1u);
    QAction* normal = form->action(QStringLiteral("NormalSize1"));
    EXPECT_EQ(normal->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_EQ(normal->statusTip(), "View the Current Worksheet in Normal Scale.");
    EXPECT_EQ(form->action(QStringLiteral("ZoomIn1"))->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(form->action(QStringLiteral("ZoomOut1"))->shortcut(), QKeySequence(Qt::Key_F8));
}

TEST_F(FormatTest, GridlinesFollowTheirOwnMarkAndRenameTheItem)
{
    start();
    const QMenu* view = form->findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(view, nullptr);
    QStringList texts;
    for (const QAction* a : view->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{"Zoom In", "Zoom Out", "-", "Normal Vie&w", "-", "Gridlines On", "Show Type Markers",
                                  "Show Formula", "-", "Quillon 2", "My Voyara"}));
    EXPECT_EQ(form->Gridlines->statusTip(), "Display Worksheet Gridlines.");
    QAction* item = form->Gridlines;
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(item->text(), "Gridlines On");
    trigger("Gridlines");
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->text(), "Gridlines Off");
    trigger("Gridlines");
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(item->text(), "Gridlines On");
    EXPECT_EQ(calls(), (QStringList{"put ShowGridLines(WordBool 0)", "put ShowGridLines(WordBool -1)"}));
}

TEST_F(FormatTest, TogglesReadTheControlAndHeadingsFlip)
{
    const struct
    {
        const char* command;
        const char* property;
        bool before;
        const char* written;
        bool marked;
    } cases[] = {
        {"ShowFormule1", "ShowFormulas", true, "WordBool 0", false},
        {"ShowFormule1", "ShowFormulas", false, "WordBool -1", true},
        {"TypeMarkers1", "ShowTypeMarkers", false, "WordBool -1", true},
        {"TypeMarkers1", "ShowTypeMarkers", true, "WordBool 0", false},
        {"Heading1", "ShowRowHeading", true, "WordBool 0", false},
        {"Heading2", "ShowColHeading", false, "WordBool -1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        start();
        const auto* m = sheet::dispatch::findMember(QString::fromLatin1(c.property));
        ASSERT_NE(m, nullptr);
        book->setProperty(m->id, Variant::wordBool(c.before));
        trigger(c.command);
        EXPECT_EQ(calls(),
                  (QStringList{QStringLiteral("get %1").arg(QLatin1String(c.property)),
                               QStringLiteral("put %1(%2)").arg(QLatin1String(c.property), QLatin1String(c.written))}));
        QAction* a = form->action(QString::fromLatin1(c.command));
        EXPECT_EQ(a->isChecked(), c.marked);
    }
}

TEST_F(FormatTest, ExactlyOneTabPositionCarriesTheMark)
{
    start();
    form->FormActivate();
    EXPECT_TRUE(form->Bottom1->isChecked());
    book->clearLog();
    const struct
    {
        const char* command;
        int written;
    } cases[] = {{"OnTop1", 2}, {"OnTop1", 2}, {"Off1", 0}, {"Bottom1", 1}};
    for (const auto& c : cases) {
        trigger(c.command);
        for (QAction* a : {form->OnTop1, form->Bottom1, form->Off1})
            EXPECT_EQ(a->isChecked(), a->objectName() == QLatin1String(c.command)) << c.command;
        EXPECT_EQ(calls().back(), QStringLiteral("put ShowTabs(Smallint %1)").arg(c.written));
    }
}

TEST_F(FormatTest, BackgroundOpensOnTheControlsColourAndCancelKeepsIt)
{
    start();
    book->setProperty(did::BackColor, Variant::color(sheet::dispatch::Color{0x00ccff}));
    colorAnswers = {std::nullopt, TColor::rgb(10, 20, 30)};
    trigger("Backround2");
    trigger("Backround2");
    ASSERT_EQ(colorShown.size(), 2u);
    EXPECT_EQ(colorShown[0].value, 0x00ccffu);
    EXPECT_EQ(calls(), (QStringList{"get BackColor", "get BackColor", "put BackColor(Colour 0x1e140a)"}));
}

} // namespace
