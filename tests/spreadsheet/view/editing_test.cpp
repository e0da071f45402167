// Editing in the cell and in the edit bar, clearing, and undo and redo.
#include "grid_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace sheet::view::test {
namespace {

using EditingTest = GridFixture;

TEST_F(EditingTest, TypingReplacesAndEnterCommitsAndMovesDown)
{
    set(0, 0, QStringLiteral("old"));
    type(QStringLiteral("42"));
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("42"));
    EXPECT_EQ(edit(0, 0), QStringLiteral("old")); // nothing written before the commit
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(book.value({0, 0, 0}), Value::number(42));
    EXPECT_EQ(active().row, 1);
}

struct CommitCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    CellAddress after;
};

class CommitKeys : public GridFixture, public ::testing::WithParamInterface<CommitCase>
{};

TEST_P(CommitKeys, CommitAndMove)
{
    grid->setActiveCell(3, 3);
    type(QStringLiteral("x"));
    key(GetParam().key, GetParam().mods);
    EXPECT_EQ(edit(3, 3), QStringLiteral("x"));
    EXPECT_EQ(active(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Keys, CommitKeys,
                         ::testing::Values(CommitCase{"Enter", Qt::Key_Return, Qt::NoModifier, {0, 4, 3}},
                                           CommitCase{"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier, {0, 2, 3}},
                                           CommitCase{"Tab", Qt::Key_Tab, Qt::NoModifier, {0, 3, 4}},
                                           CommitCase{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, {0, 3, 2}},
                                           CommitCase{"ArrowWhileTyping", Qt::Key_Up, Qt::NoModifier, {0, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, EnterAndTabWalkThroughASelectedBlock)
{
    grid->setActiveCell(1, 1);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier); // B2:C3
    for (const char* v : {"1", "2", "3", "4"}) {
        type(QString::fromLatin1(v));
        key(Qt::Key_Return);
    }
    EXPECT_EQ(edit(1, 1), QStringLiteral("1"));
    EXPECT_EQ(edit(2, 1), QStringLiteral("2"));
    EXPECT_EQ(edit(1, 2), QStringLiteral("3"));
    EXPECT_EQ(edit(2, 2), QStringLiteral("4"));
    EXPECT_EQ(active(), (CellAddress{0, 1, 1})); // round and back to the start
    EXPECT_EQ(grid->selection(), std::vector{range(1, 1, 2, 2)});
    key(Qt::Key_Tab);
    EXPECT_EQ(active(), (CellAddress{0, 1, 2}));
    key(Qt::Key_Tab);
    EXPECT_EQ(active(), (CellAddress{0, 2, 1})); // on to the next row
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(active(), (CellAddress{0, 1, 2}));
    EXPECT_EQ(grid->selection(), std::vector{range(1, 1, 2, 2)});
}

TEST_F(EditingTest, ArrowsAndClicksPointAtCellsForAFormula)
{
    set(2, 0, QStringLiteral("5"));
    set(0, 1, QStringLiteral("7"));
    type(QStringLiteral("="));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=A3"));
    EXPECT_TRUE(grid->isPointing());
    EXPECT_EQ(active(), (CellAddress{0, 0, 0})); // the cell being edited stays active
    type(QStringLiteral("+"));
    EXPECT_FALSE(grid->isPointing());
    key(Qt::Key_Right); // from the edited cell again
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=A3+B1"));
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QStringLiteral("=A3+B1"));
    key(Qt::Key_Return);
    EXPECT_EQ(edit(0, 0), QStringLiteral("=A3+B1"));
    EXPECT_EQ(book.value({0, 0, 0}), Value::number(12));
    EXPECT_EQ(active(), (CellAddress{0, 1, 0}));

    type(QStringLiteral("=2*"));
    QTest::mouseClick(grid->cellArea(), Qt::LeftButton, Qt::NoModifier, centreOf(2, 0));
    QTest::mouseClick(grid->cellArea(), Qt::LeftButton, Qt::NoModifier, centreOf(0, 1)); // replaces A3
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=2*B1"));
    key(Qt::Key_Return);
    EXPECT_EQ(book.value({0, 1, 0}), Value::number(14));

    // Inside a function's parentheses too, where Shift and a drag make a
    // range.
    grid->setActiveCell(5, 3);
    type(QStringLiteral("=SUM("));
    key(Qt::Key_Left);
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=SUM(C4:C6"));
    EXPECT_EQ(grid->pointedRange(), (RangeAddress{0, 3, 2, 5, 2}));
    key(Qt::Key_Left); // a plain arrow starts over from the moving end
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=SUM(B4"));
    QTest::mousePress(grid->cellArea(), Qt::LeftButton, Qt::NoModifier, centreOf(0, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(centreOf(2, 1)), grid->cellArea()->mapToGlobal(QPointF(centreOf(2, 1))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->cellArea(), &move);
    QTest::mouseRelease(grid->cellArea(), Qt::LeftButton, Qt::NoModifier, centreOf(2, 1));
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=SUM(A1:B3"));
    type(QStringLiteral(")"));
    key(Qt::Key_Return);
    EXPECT_EQ(edit(5, 3), QStringLiteral("=SUM(A1:B3)"));
    EXPECT_EQ(book.value({0, 5, 3}), Value::number(12 + 7 + 14 + 5)); // A1, B1, A2, A3

    // Where no operand is due, an arrow finishes the entry.
    grid->setActiveCell(10, 0);
    type(QStringLiteral("=1+2"));
    key(Qt::Key_Down);
    EXPECT_EQ(book.value({0, 10, 0}), Value::number(3));
    EXPECT_EQ(active(), (CellAddress{0, 11, 0}));
}

TEST_F(EditingTest, EscapeCancelsAndKeepsTheCell)
{
    set(0, 0, QStringLiteral("keep"));
    type(QStringLiteral("gone"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(edit(0, 0), QStringLiteral("keep"));
    EXPECT_EQ(active().row, 0);
}

TEST_F(EditingTest, F2EditsInPlaceWithTheFormulaAndArrowsMoveTheCaret)
{
    set(0, 0, QStringLiteral("2"));
    set(0, 1, QStringLiteral("=A1*3"));
    grid->setActiveCell(0, 1);
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=A1*3"));
    key(Qt::Key_Left);
    EXPECT_TRUE(grid->isEditing()); // the caret moved, the cell did not
    EXPECT_EQ(active().col, 1);
    key(Qt::Key_Delete); // the 3, not the cell
    type(QStringLiteral("4"));
    key(Qt::Key_Return);
    EXPECT_EQ(edit(0, 1), QStringLiteral("=A1*4"));
    EXPECT_EQ(book.value({0, 0, 1}), Value::number(8));
}

TEST_F(EditingTest, UnchangedF2EditRecordsNothing)
{
    set(0, 0, QStringLiteral("5"));
    book.clearUndoHistory();
    book.setModified(false);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_FALSE(book.canUndo());
    EXPECT_FALSE(book.isModified());
}

TEST_F(EditingTest, SyntaxErrorIsShownAndTheEditStaysOpen)
{
    type(QStringLiteral("=1+*2"));
    key(Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=1+*2"));
    EXPECT_EQ(active().row, 0);
    EXPECT_EQ(edit(0, 0), QString());
    // Fixed, it goes in.
    grid->cellEditor()->setText(QStringLiteral("=1+2"));
    key(Qt::Key_Return);
    EXPECT_EQ(book.value({0, 0, 0}), Value::number(3));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(EditingTest, EndEditCommitsForSaving)
{
    type(QStringLiteral("pending"));
    EXPECT_TRUE(grid->endEdit());
    EXPECT_EQ(edit(0, 0), QStringLiteral("pending"));
    EXPECT_EQ(active().row, 0);   // committing for a save moves nothing
    EXPECT_TRUE(grid->endEdit()); // nothing open: nothing to do
}

TEST_F(EditingTest, EditBarShowsReferenceAndContent)
{
    set(2, 1, QStringLiteral("=SUM(A1:A2)"));
    set(3, 1, QStringLiteral("Rent"));
    grid->setActiveCell(2, 1);
    EXPECT_EQ(grid->editBar()->nameBox()->text(), QStringLiteral("B3"));
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QStringLiteral("=SUM(A1:A2)"));
    key(Qt::Key_Down);
    EXPECT_EQ(grid->editBar()->nameBox()->text(), QStringLiteral("B4"));
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QStringLiteral("Rent"));
    type(QStringLiteral("Food"));
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QStringLiteral("Food")); // mirrors the cell editor
}

TEST_F(EditingTest, EditingInTheEditBarCommitsToTheActiveCell)
{
    grid->setActiveCell(1, 1);
    QLineEdit* bar = grid->editBar()->contentEdit();
    QTest::keyClicks(bar, QStringLiteral("=2*21"));
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("=2*21"));
    QTest::keyClick(bar, Qt::Key_Left); // moves the caret in the bar, not the cell
    EXPECT_EQ(active(), (CellAddress{0, 1, 1}));
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_EQ(book.value({0, 1, 1}), Value::number(42));
    EXPECT_EQ(active().row, 2);
    EXPECT_FALSE(grid->isEditing());
    // One typed character is a change too.
    QTest::keyClicks(bar, QStringLiteral("7"));
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_EQ(book.value({0, 2, 1}), Value::number(7));
    // And Escape in the bar gives the cell its content back.
    grid->setActiveCell(2, 1);
    QTest::keyClicks(bar, QStringLiteral("9"));
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(book.value({0, 2, 1}), Value::number(7));
    EXPECT_EQ(bar->text(), QStringLiteral("7"));
}

TEST_F(EditingTest, NameBoxGoesToAReference)
{
    QLineEdit* name = grid->editBar()->nameBox();
    name->setText(QStringLiteral("C250"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(active(), (CellAddress{0, 249, 2}));
    EXPECT_FALSE(grid->cellArea()->cellRect(249, 2).isEmpty());
    name->setText(QStringLiteral("d9:b2"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(active(), (CellAddress{0, 1, 1}));
    EXPECT_EQ(grid->selection(), std::vector{range(1, 1, 8, 3)});
    name->setText(QStringLiteral("not a cell"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(active(), (CellAddress{0, 1, 1}));
    EXPECT_EQ(name->text(), QStringLiteral("B2"));
}

TEST_F(EditingTest, NameBoxGoesToADefinedNameOnItsSheet)
{
    book.insertSheet(1, QStringLiteral("Data"));
    book.defineName(QStringLiteral("Totals"), QStringLiteral("Data!$C$3:$D$4"));
    QLineEdit* name = grid->editBar()->nameBox();
    name->setText(QStringLiteral("totals"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(book.activeSheet(), 1);
    EXPECT_EQ(grid->selection(), std::vector{range(2, 2, 3, 3)});
}

TEST_F(EditingTest, F9CalculatesAWorkbookThatWaitsAndTheBarSaysSo)
{
    set(0, 0, QStringLiteral("2"));
    set(0, 1, QStringLiteral("=A1*3"));
    book.setCalcSettings({true});
    QLabel* pending = grid->editBar()->pendingLabel();
    set(0, 0, QStringLiteral("5"));
    EXPECT_EQ(book.value({0, 0, 1}), Value::number(6));
    EXPECT_FALSE(pending->isHidden());
    key(Qt::Key_F9);
    EXPECT_EQ(book.value({0, 0, 1}), Value::number(15));
    EXPECT_TRUE(pending->isHidden());
}

struct AlertCase
{
    const char* name;
    ValidationRule::Alert alert;
    platform::MsgButton answer;
    bool kept;    // the entry went into the cell
    bool editing; // the editor is open again
};

class EntryAlerts : public GridFixture, public ::testing::WithParamInterface<AlertCase>
{};

TEST_P(EntryAlerts, AnEntryThatBreaksTheRuleAsksFirst)
{
    const AlertCase& c = GetParam();
    ValidationRule r;
    r.kind = ValidationRule::Kind::WholeNumber;
    r.op = ValidationRule::Operator::Less;
    r.formula1 = QStringLiteral("10");
    r.alert = c.alert;
    r.errorMessage = QStringLiteral("Below ten, please");
    book.setValidation(0, {RangeAddress::of({0, 0, 0})}, r);
    set(0, 0, QStringLiteral("3"));
    platform::setMessageAnswerer([this, &c](const platform::MessageRequest& m) {
        messages.push_back(m);
        return c.answer;
    });
    grid->setActiveCell(0, 0);
    QTest::keyClicks(keyTarget(), QStringLiteral("42"));
    key(Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.left(17), QStringLiteral("Below ten, please"));
    EXPECT_EQ(book.value({0, 0, 0}), Value::number(c.kept ? 42 : 3));
    EXPECT_EQ(grid->isEditing(), c.editing);
    messages.clear();
    if (grid->isEditing())
        key(Qt::Key_Escape);
    set(0, 0, QStringLiteral(""));
    grid->setActiveCell(0, 0);
    QTest::keyClicks(keyTarget(), QStringLiteral("5")); // keeps the rule: no question
    key(Qt::Key_Return);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(book.value({0, 0, 0}), Value::number(5));
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, EntryAlerts,
    ::testing::Values(AlertCase{"StopRetry", ValidationRule::Alert::Stop, platform::MsgButton::Retry, false, true},
                      AlertCase{"StopCancel", ValidationRule::Alert::Stop, platform::MsgButton::Cancel, false, false},
                      AlertCase{"WarningYes", ValidationRule::Alert::Warning, platform::MsgButton::Yes, true, false},
                      AlertCase{"WarningNo", ValidationRule::Alert::Warning, platform::MsgButton::No, false, true},
                      AlertCase{"InformationOk", ValidationRule::Alert::Information, platform::MsgButton::OK, true,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, AListRuleShowsItsDropDownAndTheInputMessage)
{
    ValidationRule r;
    r.kind = ValidationRule::Kind::List;
    r.formula1 = QStringLiteral("\"North,South\"");
    r.inputTitle = QStringLiteral("Region");
    r.inputMessage = QStringLiteral("Choose one");
    book.setValidation(0, {RangeAddress::of({0, 1, 1})}, r);
    grid->setActiveCell(1, 1);
    auto* drop = grid->cellArea()->findChild<QToolButton*>(QStringLiteral("listDropDown"));
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(drop->isHidden());
    auto* tip = grid->cellArea()->findChild<QLabel*>(QStringLiteral("inputMessage"));
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isHidden());
    EXPECT_NE(tip->text().indexOf(QStringLiteral("Choose one")), -1);
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        menu->actions()[1]->trigger();
        menu->close();
    });
    drop->click();
    EXPECT_EQ(book.value({0, 1, 1}), Value::text(QStringLiteral("South")));
    grid->setActiveCell(0, 0);
    EXPECT_TRUE(drop->isHidden());
    EXPECT_TRUE(tip->isHidden());
}

TEST_F(EditingTest, DeleteClearsEveryRangeInOneUndoStep)
{
    set(0, 0, QStringLiteral("1"));
    set(1, 0, QStringLiteral("2"));
    set(5, 5, QStringLiteral("3"));
    set(6, 6, QStringLiteral("keep"));
    key(Qt::Key_Down, Qt::ShiftModifier);
    QTest::mouseClick(grid->cellArea(), Qt::LeftButton, Qt::ControlModifier, centreOf(5, 5));
    key(Qt::Key_Delete);
    EXPECT_EQ(edit(0, 0), QString());
    EXPECT_EQ(edit(1, 0), QString());
    EXPECT_EQ(edit(5, 5), QString());
    EXPECT_EQ(edit(6, 6), QStringLiteral("keep"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit(0, 0), QStringLiteral("1"));
    EXPECT_EQ(edit(5, 5), QStringLiteral("3"));
}

TEST_F(EditingTest, UndoAndRedoWithTheKeys)
{
    set(0, 0, QStringLiteral("10"));
    grid->setActiveCell(0, 1);
    type(QStringLiteral("=A1+1"));
    key(Qt::Key_Return);
    ASSERT_EQ(book.value({0, 0, 1}), Value::number(11));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit(0, 1), QString());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit(0, 0), QString());
    key(Qt::Key_Z, Qt::ControlModifier); // nothing left to undo
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(book.value({0, 0, 1}), Value::number(11));
    key(Qt::Key_Y, Qt::ControlModifier); // nothing left to redo
    EXPECT_EQ(book.value({0, 0, 1}), Value::number(11));
    // The edit bar follows what undo did to the active cell.
    grid->setActiveCell(0, 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid->editBar()->contentEdit()->text(), QString());
}

TEST_F(EditingTest, BackspaceStartsAnEmptyEditThatClears)
{
    set(0, 0, QStringLiteral("text"));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), QString());
    key(Qt::Key_Return);
    EXPECT_EQ(edit(0, 0), QString());
}

TEST_F(EditingTest, ClickingAnotherCellCommitsFirst)
{
    type(QStringLiteral("abc"));
    QTest::mouseClick(grid->cellArea(), Qt::LeftButton, Qt::NoModifier, centreOf(4, 2));
    EXPECT_EQ(edit(0, 0), QStringLiteral("abc"));
    EXPECT_EQ(active(), (CellAddress{0, 4, 2}));
}

} // namespace
} // namespace sheet::view::test

namespace sheet::view::test {
namespace {

TEST_F(EditingTest, CtrlShiftEnterEntersOneArrayFormulaOverTheSelection)
{
    set(0, 0, QStringLiteral("2"));
    set(1, 0, QStringLiteral("3"));
    grid->setActiveCell(0, 1);
    key(Qt::Key_Down, Qt::ShiftModifier);
    type(QStringLiteral("=A1:A2*10"));
    key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(book.value({0, 1, 1}), Value::number(30));
    EXPECT_EQ(edit(1, 1), QStringLiteral("{=A1:A2*10}"));
    // Changed in one of its cells, the array's formula goes back over the whole block.
    grid->setActiveCell(1, 1);
    type(QStringLiteral("{=A1:A2*100}"));
    key(Qt::Key_Return);
    EXPECT_EQ(book.value({0, 0, 1}), Value::number(200));
    EXPECT_EQ(book.value({0, 1, 1}), Value::number(300));
}

} // namespace
} // namespace sheet::view::test
