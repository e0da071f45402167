// The sheet tabs: renaming a sheet by double-clicking its tab, with the
// refusals explained and Escape dropping the edit, and moving a sheet by
// dragging its tab, each one undo step, with references following.
#include "grid_fixture.h"

#include "view/sheet_tabs.h"

#include <QTabBar>

namespace sheet::view::test {
namespace {

class SheetTabsTest : public GridFixture
{
protected:
    QTabBar* tabs() const { return grid->sheetTabs(); }
    QLineEdit* editor() const { return grid->sheetTabEditing()->renameEditor(); }
    // The tab bar lays its tabs out once the events of their adding ran.
    QRect tabRect(int index) const
    {
        QApplication::processEvents();
        return tabs()->tabRect(index);
    }
    void doubleClickTab(int index) { QTest::mouseDClick(tabs(), Qt::LeftButton, {}, tabRect(index).center()); }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < book.sheetCount(); ++i)
            out << book.sheet(i).name();
        return out;
    }
};

TEST_F(SheetTabsTest, DoubleClickRenamesTheSheet)
{
    book.insertSheets(1, 1);
    book.setCellInput({0, 0, 0}, QStringLiteral("=Sheet2!A1+1"));
    doubleClickTab(1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("Sheet2"));
    editor()->setText(QStringLiteral("Costs 2027"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(names(), (QStringList{"Sheet1", "Costs 2027"}));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Costs 2027"));
    EXPECT_EQ(book.formulaText({0, 0, 0}), QStringLiteral("'Costs 2027'!A1+1"));
    book.undo();
    EXPECT_EQ(names(), (QStringList{"Sheet1", "Sheet2"}));

    // Refused names are explained and the editor stays to mend them.
    for (const char* bad : {"Sheet1", "a/b", ""}) {
        SCOPED_TRACE(bad);
        messages.clear();
        doubleClickTab(1);
        ASSERT_NE(editor(), nullptr);
        editor()->setText(QLatin1String(bad));
        QTest::keyClick(editor(), Qt::Key_Return);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
        EXPECT_NE(editor(), nullptr);
        QTest::keyClick(editor(), Qt::Key_Escape);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(names(), (QStringList{"Sheet1", "Sheet2"}));
    }
}

TEST_F(SheetTabsTest, DraggingATabMovesItsSheet)
{
    book.insertSheets(1, 2);
    book.setCellInput({2, 0, 0}, QStringLiteral("7"));
    book.setCellInput({0, 0, 0}, QStringLiteral("=Sheet3!A1*2"));
    grid->syncFromModel();
    const QPoint from = tabRect(2).center();
    const QPoint to = tabRect(0).center();
    QTest::mousePress(tabs(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / 4, tabs()->mapToGlobal(from + (to - from) * i / 4),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tabs(), &move);
    }
    QTest::mouseRelease(tabs(), Qt::LeftButton, {}, to);
    EXPECT_EQ(names(), (QStringList{"Sheet3", "Sheet1", "Sheet2"}));
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Sheet3"));
    EXPECT_EQ(book.formulaText({1, 0, 0}), QStringLiteral("Sheet3!A1*2"));
    EXPECT_EQ(book.value({1, 0, 0}).asNumber(), 14);
    book.undo();
    EXPECT_EQ(names(), (QStringList{"Sheet1", "Sheet2", "Sheet3"}));
    EXPECT_EQ(book.formulaText({0, 0, 0}), QStringLiteral("Sheet3!A1*2"));

    // A click without a drag only chooses the sheet.
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabRect(1).center());
    EXPECT_EQ(book.activeSheet(), 1);
    EXPECT_EQ(names(), (QStringList{"Sheet1", "Sheet2", "Sheet3"}));
}

} // namespace
} // namespace sheet::view::test
