// The grid's view properties, sheet tabs and the replacement of its
// workbook.
#include "grid_fixture.h"

#include <QPainter>
#include <QTabBar>

namespace sheet::view::test {
namespace {

using ViewPropertiesTest = GridFixture;

TEST_F(ViewPropertiesTest, SettersAndGettersWithTheZoomHeldToItsRange)
{
    EXPECT_TRUE(grid->showEditBar());
    EXPECT_TRUE(grid->showGridLines());
    EXPECT_FALSE(grid->showFormulas());
    EXPECT_FALSE(grid->showTypeMarkers());
    EXPECT_TRUE(grid->showRowHeading());
    EXPECT_TRUE(grid->showColHeading());
    EXPECT_EQ(grid->viewScale(), 100);
    EXPECT_EQ(grid->showTabs(), 1);
    struct
    {
        int put, got;
    } scales[] = {{10, 10}, {400, 400}, {9, 10}, {401, 400}, {-5, 10}, {155, 155}};
    for (auto s : scales) {
        grid->setViewScale(s.put);
        EXPECT_EQ(grid->viewScale(), s.got) << s.put;
    }
    grid->setBackColor(QColor(255, 255, 200));
    EXPECT_EQ(grid->backColor(), QColor(255, 255, 200));
}

TEST_F(ViewPropertiesTest, ZoomScalesRowsColumnsAndHeadings)
{
    const QRect at100 = grid->cellArea()->cellRect(0, 0);
    EXPECT_EQ(at100.width(), twipsToPixels(kDefaultColumnWidth, 100));
    EXPECT_EQ(at100.height(), twipsToPixels(kDefaultRowHeight, 100));
    grid->setViewScale(200);
    const QRect at200 = grid->cellArea()->cellRect(0, 0);
    EXPECT_EQ(at200.width(), twipsToPixels(kDefaultColumnWidth, 200));
    EXPECT_EQ(at200.height(), twipsToPixels(kDefaultRowHeight, 200));
    EXPECT_GT(at200.left(), at100.left()); // wider row headings
    EXPECT_GT(at200.top(), at100.top());
    grid->setViewScale(10);
    EXPECT_GE(grid->cellArea()->cellRect(0, 0).height(), 1);
}

TEST_F(ViewPropertiesTest, EachSheetKeepsItsOwnViewAndZoomKeepsTheActiveCellInSight)
{
    book.insertSheets(1, 1);
    grid->setViewScale(150);
    grid->setShowGridLines(false);
    grid->setBackColor(QColor(200, 220, 240));
    EXPECT_EQ(book.sheet(0).view().zoom, 150);
    EXPECT_EQ(book.sheet(0).view().backColor, 0xf0dcc8u);
    grid->setActiveSheet(1);
    EXPECT_EQ(grid->viewScale(), 100);
    EXPECT_TRUE(grid->showGridLines());
    grid->setShowTabs(2);
    grid->setActiveSheet(0);
    EXPECT_EQ(grid->viewScale(), 150);
    EXPECT_FALSE(grid->showGridLines());
    EXPECT_EQ(grid->backColor(), QColor(200, 220, 240));
    EXPECT_EQ(grid->showTabs(), 2); // the tabs belong to the workbook
    EXPECT_EQ(book.sheetTabs(), TabsPosition::Top);

    grid->setViewScale(100);
    grid->setActiveCell(30, 10);
    grid->setViewScale(400);
    const QRect cell = grid->cellArea()->cellRect(30, 10);
    EXPECT_TRUE(grid->cellArea()->rect().contains(cell.center()));
}

TEST_F(ViewPropertiesTest, HeadingsOffGiveTheirSpaceToCells)
{
    grid->setShowRowHeading(false);
    EXPECT_EQ(grid->cellArea()->cellRect(0, 0).left(), 0);
    EXPECT_GT(grid->cellArea()->cellRect(0, 0).top(), 0);
    grid->setShowColHeading(false);
    EXPECT_EQ(grid->cellArea()->cellRect(0, 0).topLeft(), QPoint(0, 0));
    // The sizes the preview measures are those of the headings when shown.
    EXPECT_GT(grid->headerWidthTwips(), 0);
    EXPECT_EQ(grid->headerHeightTwips(), pixelsToTwips(twipsToPixels(kDefaultRowHeight, 100), 100));
}

TEST_F(ViewPropertiesTest, EditBarAndTabsShowAndHide)
{
    EXPECT_TRUE(grid->editBar()->isVisible());
    grid->setShowEditBar(false);
    EXPECT_FALSE(grid->editBar()->isVisible());
    EXPECT_FALSE(grid->showEditBar());
    EXPECT_TRUE(grid->sheetTabs()->isVisible());
    EXPECT_GT(grid->sheetTabs()->y(), grid->cellArea()->geometry().bottom() - 1);
    grid->setShowTabs(2);
    QApplication::processEvents();
    EXPECT_LT(grid->sheetTabs()->geometry().center().y(), grid->cellArea()->geometry().top() + 1);
    grid->setShowTabs(0);
    EXPECT_FALSE(grid->sheetTabs()->isVisible());
    grid->setShowTabs(7);
    EXPECT_EQ(grid->showTabs(), 2);
}

TEST_F(ViewPropertiesTest, TabsSwitchSheetsAndEachKeepsItsCell)
{
    book.insertSheets(1, 2);
    ASSERT_EQ(grid->sheetTabs()->count(), 3);
    EXPECT_EQ(grid->sheetTabs()->tabText(2), book.sheet(2).name());
    grid->setActiveCell(4, 4);
    const int before = selectionChanges;
    grid->sheetTabs()->setCurrentIndex(1);
    EXPECT_EQ(book.activeSheet(), 1);
    EXPECT_EQ(active(), (CellAddress{0, 0, 0}));
    EXPECT_EQ(selectionChanges, before + 1);
    key(Qt::Key_Down);
    type(QStringLiteral("on two"));
    key(Qt::Key_Return);
    EXPECT_EQ(book.editText({1, 1, 0}), QStringLiteral("on two"));
    grid->sheetTabs()->setCurrentIndex(0);
    EXPECT_EQ(active(), (CellAddress{0, 4, 4}));
    book.renameSheet(2, QStringLiteral("Budget"));
    EXPECT_EQ(grid->sheetTabs()->tabText(2), QStringLiteral("Budget"));
    book.deleteSheet(2);
    EXPECT_EQ(grid->sheetTabs()->count(), 2);
}

TEST_F(ViewPropertiesTest, CtrlPageKeysSwitchSheets)
{
    book.insertSheets(1, 1);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(book.activeSheet(), 1);
    EXPECT_EQ(grid->sheetTabs()->currentIndex(), 1);
    key(Qt::Key_PageDown, Qt::ControlModifier); // the last sheet already
    EXPECT_EQ(book.activeSheet(), 1);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(book.activeSheet(), 0);
}

TEST_F(ViewPropertiesTest, PropertiesReachTheScreen)
{
    set(0, 1, QStringLiteral("=1+1"));
    auto shot = [&] { return grid->cellArea()->grab().toImage(); };
    const QRect d1 = grid->cellArea()->cellRect(0, 3); // away from the active cell's frame
    const QRect b1 = grid->cellArea()->cellRect(0, 1);
    auto inkedLeft = [&](const QImage& img) {
        int n = 0;
        for (int x = b1.left() + 1; x < b1.center().x(); ++x)
            for (int y = b1.top() + 1; y < b1.bottom() - 1; ++y)
                n += qGray(img.pixel(x, y)) < 140;
        return n;
    };
    QImage img = shot();
    EXPECT_EQ(QColor(img.pixel(d1.right(), d1.center().y())), kGridLineColor);
    EXPECT_EQ(inkedLeft(img), 0); // 2 stands right
    grid->setShowGridLines(false);
    grid->setBackColor(QColor(200, 255, 200));
    grid->setShowFormulas(true);
    img = shot();
    EXPECT_EQ(QColor(img.pixel(d1.right(), d1.center().y())), QColor(200, 255, 200));
    EXPECT_GT(inkedLeft(img), 0); // =1+1 stands left
}

TEST_F(ViewPropertiesTest, RenderDrawsABlockOfTheActiveSheetWithGivenOptions)
{
    book.insertSheets(1, 1);
    book.setCellInput({1, 0, 0}, QStringLiteral("888888"));
    grid->setActiveSheet(1);
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    RenderOptions print;
    print.showRowHeading = print.showColHeading = false;
    EXPECT_EQ(grid->render(p, QRect(0, 0, 400, 200), RangeAddress{1, 0, 0, 1, 1}, print), 100);
    p.end();
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(Qt::white)); // no headings asked for
    int ink = 0;
    for (int x = 0; x < 85; ++x)
        for (int y = 0; y < 16; ++y)
            ink += qGray(img.pixel(x, y)) < 140;
    EXPECT_GT(ink, 0);                                           // sheet 2's value in its first cell
    EXPECT_EQ(QColor(img.pixel(300, 100)), QColor(Qt::magenta)); // only the block
    // The view's own options bring the headings.
    QImage withHeadings(400, 200, QImage::Format_RGB32);
    QPainter q(&withHeadings);
    grid->render(q, QRect(0, 0, 400, 200), RangeAddress{1, 0, 0, 1, 1});
    q.end();
    EXPECT_EQ(QColor(withHeadings.pixel(1, 1)), kHeadingColor);
}

TEST_F(ViewPropertiesTest, SwitchingSheetCommitsTheOpenEdit)
{
    book.insertSheets(1, 1);
    type(QStringLiteral("typed"));
    grid->sheetTabs()->setCurrentIndex(1);
    EXPECT_EQ(edit(0, 0), QStringLiteral("typed"));
    EXPECT_FALSE(grid->isEditing());
}

TEST_F(ViewPropertiesTest, AReplacedWorkbookIsShownAndListenedTo)
{
    Workbook other;
    other.setCellInput({0, 2, 2}, QStringLiteral("7"));
    other.sheet(0).setActiveCell(2, 2);
    other.sheet(0).setSelection({RangeAddress{0, 2, 2, 2, 2}});
    grid->setWorkbook(other);
    EXPECT_EQ(active(), (CellAddress{0, 2, 2}));
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(selectionChanges, 1);
    other.setCellInput({0, 2, 2}, QStringLiteral("8"));
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QStringLiteral("8"));
    book.setCellInput({0, 0, 0}, QStringLiteral("not shown"));
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QStringLiteral("8"));
    grid->setWorkbook(book); // back before other goes
}

TEST_F(ViewPropertiesTest, SyncFromModelPicksUpOutsideChanges)
{
    book.sheet(0).setActiveCell(9, 3);
    book.sheet(0).setSelection({RangeAddress{0, 9, 3, 12, 5}});
    grid->syncFromModel();
    EXPECT_EQ(active(), (CellAddress{0, 9, 3}));
    EXPECT_EQ(grid->selection(), std::vector{range(9, 3, 12, 5)});
    EXPECT_EQ(selectionChanges, 1);
    key(Qt::Key_Right, Qt::ShiftModifier); // the moving corner is the far one
    EXPECT_EQ(grid->selection(), std::vector{range(9, 3, 12, 6)});
}

} // namespace
} // namespace sheet::view::test
