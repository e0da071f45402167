// Mouse behaviour of the grid: cell selection by click and drag, Shift and
// Ctrl clicks, whole rows and columns from the headings, the whole sheet
// from the corner, heading-border sizing, double-clicks and the wheel.
#include "grid_fixture.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace sheet::view::test {
namespace {

class MouseTest : public GridFixture
{
protected:
    GridLayout layout() const { return grid->cellArea()->layout(); }
    QWidget* area() const { return grid->cellArea(); }
    QPoint columnHeading(int col) const { return {grid->cellArea()->cellRect(0, col).center().x(), 5}; }
    QPoint rowHeading(int row) const { return {5, grid->cellArea()->cellRect(row, 0).center().y()}; }
    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mousePress(area(), Qt::LeftButton, m, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), area()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         m);
        QApplication::sendEvent(area(), &move);
        QTest::mouseRelease(area(), Qt::LeftButton, m, to);
    }
};

TEST_F(MouseTest, ClickSelectsAndDragExtends)
{
    QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, centreOf(2, 1));
    EXPECT_EQ(active(), (CellAddress{0, 2, 1}));
    drag(centreOf(1, 1), centreOf(4, 3));
    EXPECT_EQ(active(), (CellAddress{0, 1, 1}));
    EXPECT_EQ(grid->selection(), std::vector{range(1, 1, 4, 3)});
}

TEST_F(MouseTest, ADragHeldBelowTheViewKeepsScrolling)
{
    QTest::mousePress(area(), Qt::LeftButton, Qt::NoModifier, centreOf(2, 1));
    const QPoint below(centreOf(2, 1).x(), area()->height() + 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), area()->mapToGlobal(QPointF(below)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area(), &move);
    const int first = grid->topRow();
    // The scrolling runs on a timer; a loaded machine gives it fewer ticks,
    // so wait for the outcome rather than for a fixed time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->topRow() > first + 30; }, 10000));
    QTest::mouseRelease(area(), Qt::LeftButton, Qt::NoModifier, below);
    const int stopped = grid->topRow();
    QTest::qWait(150);
    EXPECT_EQ(grid->topRow(), stopped);
    EXPECT_EQ(active(), (CellAddress{0, 2, 1}));
    ASSERT_EQ(grid->selection().size(), 1u);
    EXPECT_GT(grid->selection()[0].row2, 2 + 30);
    EXPECT_EQ(grid->selection()[0].col2, 1);
    // A column drag along the heading does not scroll the rows.
    grid->scrollTo(0, 0);
    drag(columnHeading(1), QPoint(columnHeading(3).x(), 2));
    EXPECT_EQ(grid->topRow(), 0);
}

TEST_F(MouseTest, ShiftClickExtendsAndCtrlClickAddsRanges)
{
    QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, centreOf(1, 1));
    QTest::mouseClick(area(), Qt::LeftButton, Qt::ShiftModifier, centreOf(3, 2));
    EXPECT_EQ(grid->selection(), std::vector{range(1, 1, 3, 2)});
    drag(centreOf(6, 0), centreOf(7, 1), Qt::ControlModifier);
    EXPECT_EQ(active(), (CellAddress{0, 6, 0}));
    EXPECT_EQ(grid->selection(), (std::vector{range(1, 1, 3, 2), range(6, 0, 7, 1)}));
    EXPECT_EQ(book.sheet(0).selection().size(), 2u);
}

TEST_F(MouseTest, HeadingsSelectWholeColumnsAndRows)
{
    QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, columnHeading(2));
    EXPECT_EQ(grid->selection(), std::vector{range(0, 2, kMaxRows - 1, 2)});
    EXPECT_EQ(active(), (CellAddress{0, 0, 2}));
    drag(columnHeading(1), columnHeading(3));
    EXPECT_EQ(grid->selection(), std::vector{range(0, 1, kMaxRows - 1, 3)});
    QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, rowHeading(4));
    EXPECT_EQ(grid->selection(), std::vector{range(4, 0, 4, kMaxCols - 1)});
    QTest::mouseClick(area(), Qt::LeftButton, Qt::ControlModifier, rowHeading(7));
    EXPECT_EQ(grid->selection(), (std::vector{range(4, 0, 4, kMaxCols - 1), range(7, 0, 7, kMaxCols - 1)}));
    // Whole rows stay whole when Shift with an arrow extends them.
    QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, rowHeading(4));
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->selection(), std::vector{range(4, 0, 5, kMaxCols - 1)});
}

TEST_F(MouseTest, RightClickOutsideTheSelectionMovesThere)
{
    drag(centreOf(1, 1), centreOf(3, 3));
    QTest::mouseClick(area(), Qt::RightButton, Qt::NoModifier, centreOf(2, 2));
    EXPECT_EQ(grid->selection(), std::vector{range(1, 1, 3, 3)}); // inside: kept for the menu
    QTest::mouseClick(area(), Qt::RightButton, Qt::NoModifier, centreOf(6, 0));
    EXPECT_EQ(active(), (CellAddress{0, 6, 0}));
    EXPECT_EQ(grid->selection(), std::vector{range(6, 0, 6, 0)});
}

TEST_F(MouseTest, CornerSelectsTheWholeSheet)
{
    grid->setActiveCell(3, 3);
    QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(grid->selection(), std::vector{range(0, 0, kMaxRows - 1, kMaxCols - 1)});
    EXPECT_EQ(active(), (CellAddress{0, 3, 3}));
}

TEST_F(MouseTest, DraggingAHeadingBorderSizesTheColumnAndRow)
{
    const QRect b = grid->cellArea()->cellRect(0, 1);
    drag(QPoint(b.right() + 1, 5), QPoint(b.right() + 41, 5));
    EXPECT_EQ(book.sheet(0).columnWidth(1), pixelsToTwips(b.width() + 40, 100));
    EXPECT_EQ(grid->cellArea()->cellRect(0, 1).width(), b.width() + 40);
    EXPECT_EQ(active(), (CellAddress{0, 0, 0})); // sizing selects nothing
    const QRect r = grid->cellArea()->cellRect(2, 0);
    drag(QPoint(5, r.bottom() + 1), QPoint(5, r.bottom() + 11));
    EXPECT_EQ(grid->cellArea()->cellRect(2, 0).height(), r.height() + 10);
    // At 200 % the same drag makes half as many twips.
    grid->setViewScale(200);
    const QRect c = grid->cellArea()->cellRect(0, 3);
    drag(QPoint(c.right() + 1, 5), QPoint(c.right() + 1 + 30, 5));
    EXPECT_EQ(book.sheet(0).columnWidth(3), pixelsToTwips(c.width() + 30, 200));
}

TEST_F(MouseTest, DoubleClickOnABorderFitsTheColumn)
{
    set(5, 1, QStringLiteral("a rather long text for one column"));
    set(6, 1, QStringLiteral("short"));
    const QRect b = grid->cellArea()->cellRect(0, 1);
    QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(b.right() + 1, 5));
    const int fitted = grid->cellArea()->cellRect(0, 1).width();
    const QFontMetrics fm(SheetRenderer(book, 0, grid->renderOptions()).cellFont());
    EXPECT_GE(fitted, fm.horizontalAdvance(QStringLiteral("a rather long text for one column")));
    EXPECT_LE(fitted, fm.horizontalAdvance(QStringLiteral("a rather long text for one column")) + 12);
    // An empty column fits back to the default width.
    const QRect c = grid->cellArea()->cellRect(0, 4);
    book.sheet(0).setColumnWidth(4, 300);
    QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(grid->cellArea()->cellRect(0, 4).right() + 1, 5));
    EXPECT_EQ(grid->cellArea()->cellRect(0, 4).width(), c.width());
}

TEST_F(MouseTest, DoubleClickOnACellEditsIt)
{
    set(3, 2, QStringLiteral("=1+1"));
    QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, centreOf(3, 2));
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=1+1"));
    EXPECT_EQ(grid->cellEditor()->geometry().topLeft(), grid->cellArea()->cellRect(3, 2).topLeft());
}

TEST_F(MouseTest, WheelScrollsRowsAndShiftWheelColumns)
{
    auto wheel = [&](QPoint delta, Qt::KeyboardModifiers m) {
        QWheelEvent e(QPointF(100, 100), area()->mapToGlobal(QPointF(100, 100)), QPoint(), delta, Qt::NoButton, m,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(area(), &e);
    };
    wheel({0, -120}, Qt::NoModifier);
    EXPECT_EQ(grid->topRow(), 3);
    wheel({0, -60}, Qt::NoModifier); // half a notch waits for the other half
    EXPECT_EQ(grid->topRow(), 3);
    wheel({0, -60}, Qt::NoModifier);
    EXPECT_EQ(grid->topRow(), 6);
    wheel({0, 720}, Qt::NoModifier);
    EXPECT_EQ(grid->topRow(), 0);
    wheel({0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(grid->leftColumn(), 3);
    EXPECT_EQ(grid->topRow(), 0);
    EXPECT_EQ(active(), (CellAddress{0, 0, 0})); // scrolling moves no cell
}

TEST_F(MouseTest, ScrollBarsScrollByIndexOverTheWholeSheet)
{
    grid->verticalBar()->setValue(kMaxRows - 1);
    EXPECT_EQ(grid->topRow(), kMaxRows - 1);
    const GridLayout l = layout();
    ASSERT_FALSE(l.rows.empty());
    EXPECT_EQ(l.rows.front().index, kMaxRows - 1);
    EXPECT_EQ(l.rows.size(), 1u); // the sheet ends there
    grid->horizontalBar()->setValue(kMaxCols - 1);
    EXPECT_EQ(layout().cols.front().index, kMaxCols - 1);
    // A click down there selects the last cell.
    QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, centreOf(kMaxRows - 1, kMaxCols - 1));
    EXPECT_EQ(active(), (CellAddress{0, kMaxRows - 1, kMaxCols - 1}));
}

} // namespace
} // namespace sheet::view::test
