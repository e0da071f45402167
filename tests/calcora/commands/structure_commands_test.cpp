// The structure commands on the recording control: the calls each item and
// button makes, the new sheet's position, the guard of the last sheet, the
// breaks at the active cell, the hide and unhide boxes with their answers,
// protection, and where the commands stand in the menus with their keys.
#include "format_fixture.h"

#include "platform/input_box.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

using sheet::dispatch::InvokeKind;

class StructureTest : public FormatTest
{
protected:
    std::deque<std::optional<QString>> inputAnswers;
    std::vector<platform::InputRequest> asked;

    void SetUp() override
    {
        FormatTest::SetUp();
        platform::setInputAnswerer([this](const platform::InputRequest& r) -> std::optional<QString> {
            asked.push_back(r);
            if (inputAnswers.empty())
                return std::nullopt;
            auto a = inputAnswers.front();
            inputAnswers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        platform::setInputAnswerer(nullptr);
        FormatTest::TearDown();
    }
    void activeCell(int row, int col)
    {
        book->onCall(did::GetActiveCell).fill(0, Variant::int32(row)).fill(1, Variant::int32(col));
    }
    // The items of a menu as "name caption shortcut", "-" for a separator.
    static QStringList itemsOf(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator()
                        ? QStringLiteral("-")
                        : (a->objectName() + u' ' + a->text() + u' ' + a->shortcut().toString()).trimmed());
        return out;
    }
    QMenu* submenu(const char* name) const { return form->findChild<QMenu*>(QLatin1String(name)); }
};

TEST_F(StructureTest, EachCommandMakesItsCalls)
{
    const QString getActive = QStringLiteral("call GetActiveCell(&Integer 0, &Integer 0)");
    const struct
    {
        const char* sender;
        QStringList calls;
    } cases[] = {
        {"Rows1", {"call InsertCells(Smallint 3)"}},
        {"Row2", {"call InsertCells(Smallint 3)"}},
        {"Columns1", {"call InsertCells(Smallint 4)"}},
        {"Column2", {"call InsertCells(Smallint 4)"}},
        {"Rows2", {"call DeleteCells(Smallint 3)"}},
        {"Columns2", {"call DeleteCells(Smallint 4)"}},
        {"Insert2", {"call InsertPageBreak"}},
        {"Delete1", {"call RemovePageBreak"}},
        // The selection's extent plays no part: the active cell places them.
        {"InsertRowBreak1", {getActive, "call InsertRowBreak(Integer 12)"}},
        {"InsertColumnBreak1", {getActive, "call InsertColBreak(Integer 3)"}},
        {"DeleteRowBreak1", {getActive, "call RemoveRowBreak(Integer 12)"}},
        {"ColumnBreak1", {getActive, "call RemoveColBreak(Integer 3)"}},
        {"Height1", {"call ShowRowHeightDialog"}},
        {"Width1", {"call ShowColWidthDialog"}},
        {"Worksheet4", {"put EnableProtection(WordBool -1)"}},
        {"ToolButton41", {"put EnableProtection(WordBool -1)"}},
        {"Unprotect1", {"put EnableProtection(WordBool 0)"}},
        {"ToolButton42", {"put EnableProtection(WordBool 0)"}},
        // Protection Status ends with protection on, even when it was off.
        {"ProtectionStatus1", {"call ShowProtectionDialog", "put EnableProtection(WordBool -1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        start();
        book->setProperty(did::EnableProtection, Variant::wordBool(false));
        activeCell(12, 3);
        book->clearLog();
        trigger(c.sender);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(StructureTest, InsertSheetGoesAfterTheActiveSheet)
{
    for (const char* sender : {"Worksheet1", "Worksheet2"}) {
        start();
        book->setProperty(did::Sheet, Variant::int32(3));
        book->clearLog();
        trigger(sender);
        EXPECT_EQ(calls(), (QStringList{"put ColWidthUnits(Smallint 0)", "get Sheet",
                                        "call InsertSheets(Integer 4, Integer 1)"}));
    }
}

TEST_F(StructureTest, DeleteSheetRefusesTheLastSheet)
{
    for (const char* sender : {"DelWorksheet1", "Worksheet3"}) {
        SCOPED_TRACE(sender);
        start();
        book->setProperty(did::NumSheets, Variant::int32(1));
        book->clearLog();
        trigger(sender);
        EXPECT_EQ(calls(), QStringList{"get NumSheets"});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(questions(), QStringList{"Error: Cannot delete last Sheet!"});
        EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
        EXPECT_EQ(shown[0].buttons, std::vector<MsgButton>{MsgButton::OK});

        shown.clear();
        book->setProperty(did::NumSheets, Variant::int32(2));
        book->clearLog();
        trigger(sender);
        EXPECT_EQ(calls(), (QStringList{"get NumSheets", "call DeleteActiveSheet"}));
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(StructureTest, HideBoxesPassTheNumberAsTyped)
{
    const struct
    {
        const char* sender;
        const char* title;
        const char* prompt;
        const char* member;
        const char* flag;
    } boxes[] = {
        {"Hide2", "Hiding a Row", "Enter a Row Number eg.1 or 2", "HiddenRow", "-1"},
        {"Unhide2", "Unhiding a Row", "Enter a Row Number eg.1 or 2", "HiddenRow", "0"},
        {"Hide1", "Hiding a Column", "Enter a Column Number eg.1 or 2", "HiddenColumn", "-1"},
        {"Unhide1", "Unhiding a Column", "Enter a Column Number eg.1 or 2", "HiddenColumn", "0"},
    };
    const struct
    {
        std::optional<QString> answer;
        const char* passed; // the number passed, nullptr for no call
        const char* error;  // the default error box's text
    } answers[] = {
        {QStringLiteral("3"), "3", nullptr},
        {QStringLiteral("0"), "0", nullptr},
        {QStringLiteral("2000000"), "2000000", nullptr},
        {QStringLiteral("-4"), "-4", nullptr},
        {QStringLiteral("abc"), nullptr, "'abc' is not a valid integer value."},
        {QStringLiteral("3.5"), nullptr, "'3.5' is not a valid integer value."},
        {QStringLiteral("99999999999"), nullptr, "'99999999999' is not a valid integer value."},
        {QStringLiteral(""), nullptr, nullptr},
        {std::nullopt, nullptr, nullptr}, // Cancel
    };
    for (const auto& b : boxes) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(b.sender) + " " + a.answer.value_or(QStringLiteral("<Cancel>")).toStdString());
            start();
            asked.clear();
            inputAnswers = {a.answer};
            trigger(b.sender);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].caption, QLatin1String(b.title));
            EXPECT_EQ(asked[0].prompt, QLatin1String(b.prompt));
            EXPECT_EQ(asked[0].defaultText, QString());
            const QStringList expected =
                a.passed
                    ? QStringList{QStringLiteral("put %1(Integer %2, WordBool %3)")
                                      .arg(QLatin1String(b.member), QLatin1String(a.passed), QLatin1String(b.flag))}
                    : QStringList{};
            EXPECT_EQ(calls(), expected);
            EXPECT_EQ(questions(),
                      a.error ? QStringList{QStringLiteral("Calcora One: ") + QLatin1String(a.error)} : QStringList{});
        }
    }
}

TEST_F(StructureTest, ControlErrorsReachTheDefaultErrorBox)
{
    start();
    book->on(did::HiddenRow, InvokeKind::PropertyPut)
        .fails(QStringLiteral("HiddenRow: Row 0 is outside the sheet; it has rows from 1 to 1048576"));
    inputAnswers = {QStringLiteral("0")};
    trigger("Hide2");
    EXPECT_EQ(questions(),
              QStringList{"Calcora One: HiddenRow: Row 0 is outside the sheet; it has rows from 1 to 1048576."});
}

TEST_F(StructureTest, MenusHoldTheCommandsInOrderWithTheirKeys)
{
    start();
    const QStringList insert = itemsOf(submenu("Insert1"));
    ASSERT_GE(insert.size(), 6);
    EXPECT_EQ(insert.mid(0, 6), (QStringList{"Rows1 &Rows F2", "Columns1 &Columns F3", "Page Break", "-",
                                             "Worksheet1 &Insert Sheet F4", "DelWorksheet1 D&elete Sheet F5"}));
    EXPECT_EQ(itemsOf(submenu("Insert3")),
              (QStringList{"Insert2 Page Break", "InsertRowBreak1 Row Break", "InsertColumnBreak1 Column Break"}));
    EXPECT_EQ(itemsOf(submenu("Delete3")),
              (QStringList{"Delete1 Page Break", "DeleteRowBreak1 Row Break", "ColumnBreak1 Column Break"}));
    EXPECT_EQ(itemsOf(submenu("Row1")).mid(0, 3),
              (QStringList{"Height1 H&eight...", "Hide2 Hide...", "Unhide2 Unhide..."}));
    EXPECT_EQ(itemsOf(submenu("Column1")).mid(0, 3),
              (QStringList{"Width1 &Width...", "Hide1 Hide...", "Unhide1 Unhide..."}));
    const QStringList format = itemsOf(submenu("Format1"));
    EXPECT_TRUE(format.contains(QStringLiteral("Worksheet4 &Protect Worksheet")));
    EXPECT_TRUE(format.contains(QStringLiteral("Unprotect1 &Unprotect Worksheet")));
    EXPECT_TRUE(format.contains(QStringLiteral("ProtectionStatus1 Protection &Status...")));
    EXPECT_EQ(itemsOf(submenu("Insert4")).mid(0, 3),
              (QStringList{"Row2 Rows F2", "Column2 Columns F3", "Worksheet2 Worksheet F4"}));
    EXPECT_EQ(itemsOf(submenu("Delete4")),
              (QStringList{"Rows2 Rows Shift+F2", "Columns2 Columns Shift+F3", "Worksheet3 Worksheet F5"}));
    // Deleting rows and columns is on the grid's context menu only.
    for (const QAction* a : form->menuBar()->actions())
        for (const QString& item : itemsOf(a->menu()))
            EXPECT_FALSE(item.startsWith(QLatin1String("Rows2")) || item.startsWith(QLatin1String("Columns2")));

    const struct
    {
        const char* name;
        const char* tip;
        const char* status;
    } buttons[] = {
        {"ToolButton41", "Protect Worksheet", "Protect the Currently Active Worksheet."},
        {"ToolButton42", "Unprotect Worksheet", "Unprotect the Currently Active Worksheet."},
    };
    for (const auto& b : buttons) {
        const QAction* a = form->action(QLatin1String(b.name));
        ASSERT_NE(a, nullptr) << b.name;
        EXPECT_EQ(a->toolTip(), QLatin1String(b.tip));
        EXPECT_EQ(a->statusTip(), QLatin1String(b.status));
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_TRUE(form->ToolBar2->actions().contains(const_cast<QAction*>(a)));
    }
}

// The keys work from the grid, the context menu's own ones included.
TEST_F(StructureTest, KeysRunTheirCommandsFromTheGrid)
{
    start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* grid = form->findChild<QWidget*>(QStringLiteral("FBook1"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    book->setProperty(did::NumSheets, Variant::int32(2));
    book->setProperty(did::Sheet, Variant::int32(1));
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString call;
    } keys[] = {
        {Qt::Key_F2, Qt::NoModifier, "call InsertCells(Smallint 3)"},
        {Qt::Key_F3, Qt::NoModifier, "call InsertCells(Smallint 4)"},
        {Qt::Key_F2, Qt::ShiftModifier, "call DeleteCells(Smallint 3)"},
        {Qt::Key_F3, Qt::ShiftModifier, "call DeleteCells(Smallint 4)"},
        {Qt::Key_F4, Qt::NoModifier, "call InsertSheets(Integer 2, Integer 1)"},
        {Qt::Key_F5, Qt::NoModifier, "call DeleteActiveSheet"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.call.toStdString());
        book->clearLog();
        QTest::keyClick(grid, k.key, k.modifiers);
        ASSERT_FALSE(calls().isEmpty());
        EXPECT_EQ(calls().back(), k.call);
    }
    EXPECT_TRUE(shown.empty());
}

} // namespace
