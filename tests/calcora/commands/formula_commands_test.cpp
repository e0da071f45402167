// AutoSum and Random Number on the recording control: the calls AutoSum makes
// in order for a range, what it leaves done when a later call fails, the one
// message every failure gives, and the items and buttons that run them.
#include "format_fixture.h"

#include <QMenu>
#include <QMenuBar>

namespace {

const QString kSelectFirst = QStringLiteral("Select Cells for Summation First.");

QString selectionCall()
{
    return QStringLiteral("call GetSelectionRange(Smallint 0, &Integer 0, &Integer 0, &Integer 0, &Integer 0)");
}
QString refCall(int row, int col)
{
    return QStringLiteral("call CellRefText(Integer %1, Integer %2, WordBool 0)").arg(row).arg(col);
}
QString formulaPut(const char* text)
{
    return QStringLiteral("put Formula(WideString \"%1\")").arg(QLatin1String(text));
}
QString moveCall(int row, int col)
{
    return QStringLiteral("call SetActiveCell(Integer %1, Integer %2)").arg(row).arg(col);
}

TEST_F(FormatTest, AutoSumTotalsTheFirstRangeBelowItsLastCell)
{
    const struct
    {
        const char* what;
        const char* sender;
        int r1, c1, r2, c2;
        const char *firstRef, *lastRef;
        const char* failing; // the call the control refuses, if any
        QStringList tail;    // the calls after the two references
        bool reported;
    } cases[] = {
        {"a column",
         "ToolButton21",
         2,
         2,
         6,
         2,
         "B2",
         "B6",
         nullptr,
         {moveCall(7, 2), formulaPut("SUM(B2:B6)")},
         false},
        {"a row", "Summation1", 2, 2, 2, 4, "B2", "D2", nullptr, {moveCall(3, 4), formulaPut("SUM(B2:D2)")}, false},
        {"a block", "ToolButton21", 2, 2, 6, 4, "B2", "D6", nullptr, {moveCall(7, 4), formulaPut("SUM(B2:D6)")}, false},
        {"one cell", "Summation1", 4, 3, 4, 3, "C4", "C4", nullptr, {moveCall(5, 3), formulaPut("SUM(C4:C4)")}, false},
        // No row below the range: the move fails and nothing is written.
        {"the last row",
         "ToolButton21",
         1048570,
         1,
         1048576,
         1,
         "A1048570",
         "A1048576",
         "SetActiveCell",
         {moveCall(1048577, 1)},
         true},
        // A formula the control refuses after the move: the move stays.
        {"a refused formula",
         "Summation1",
         2,
         2,
         6,
         2,
         "B2",
         "B6",
         "Formula",
         {moveCall(7, 2), formulaPut("SUM(B2:B6)")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        book->onCall(did::GetSelectionRange)
            .fill(1, Variant::int32(c.r1))
            .fill(2, Variant::int32(c.c1))
            .fill(3, Variant::int32(c.r2))
            .fill(4, Variant::int32(c.c2));
        book->once(did::CellRefText, sheet::dispatch::InvokeKind::Method).returns(Variant::string(c.firstRef));
        book->once(did::CellRefText, sheet::dispatch::InvokeKind::Method).returns(Variant::string(c.lastRef));
        if (c.failing == QLatin1String("SetActiveCell"))
            book->onCall(did::SetActiveCell).fails(QStringLiteral("SetActiveCell: row 1048577 is outside the sheet"));
        if (c.failing == QLatin1String("Formula"))
            book->on(did::Formula, sheet::dispatch::InvokeKind::PropertyPut).fails(QStringLiteral("bad formula"));
        trigger(c.sender);
        QStringList expected{selectionCall(), refCall(c.r1, c.c1), refCall(c.r2, c.c2)};
        expected << c.tail;
        EXPECT_EQ(calls(), expected);
        ASSERT_EQ(shown.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(shown[0].text, kSelectFirst);
            EXPECT_EQ(shown[0].buttons, std::vector<MsgButton>{MsgButton::OK});
        }
    }
}

TEST_F(FormatTest, AutoSumWithoutASelectionOnlySaysSo)
{
    start();
    book->onCall(did::GetSelectionRange).fails(QStringLiteral("GetSelectionRange: the selection has no range 0"));
    trigger("ToolButton21");
    EXPECT_EQ(calls(), QStringList{selectionCall()});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kSelectFirst);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Calcora One"));
}

TEST_F(FormatTest, RandomNumberWritesRandIntoTheActiveCellAndNothingElse)
{
    start();
    trigger("Random1");
    EXPECT_EQ(calls(), QStringList{formulaPut("RAND()")});
    // Its failures are not AutoSum's: they reach the default error report.
    book->on(did::Formula, sheet::dispatch::InvokeKind::PropertyPut).fails(QStringLiteral("Formula: sheet protected"));
    trigger("Random1");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text, kSelectFirst);
}

TEST_F(FormatTest, FormulaShortcutsStandLastInTheInsertMenu)
{
    start();
    const QAction* button = form->action(QStringLiteral("ToolButton21"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("AutoSum"));
    EXPECT_EQ(button->statusTip(), QStringLiteral("AutoSum Selected Cells."));
    EXPECT_FALSE(button->icon().isNull());
    const QAction* insert = nullptr;
    for (const QAction* a : form->menuBar()->actions())
        if (a->text() == QLatin1String("&Insert"))
            insert = a;
    ASSERT_NE(insert, nullptr);
    QStringList items;
    for (const QAction* a : insert->menu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(' ') + a->text());
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.mid(items.size() - 2), (QStringList{"Random1 Random Number", "Summation1 AutoSum"}));
}

} // namespace
