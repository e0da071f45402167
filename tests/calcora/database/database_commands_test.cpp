// The Database menu's commands on the real window and the recording
// control: the calls and their arguments, and the enabled state of Query,
// Disconnect and the Query button, which always change together.
#include "window_fixture.h"

#include <QMenuBar>
#include <QToolBar>

namespace {

namespace did = sheet::dispatch::id;
using sheet::dispatch::InvokeKind;

class DatabaseCommandsTest : public CalcoraWindowTest
{
protected:
    // The enabled state of Query1, Disconnect1 and btnQuery, as "QDB" with
    // a dot for each that is disabled.
    QString queryState() const
    {
        return QString(form->Query1->isEnabled() ? u'Q' : u'.') + (form->Disconnect1->isEnabled() ? u'D' : u'.')
               + (form->btnQuery->isEnabled() ? u'B' : u'.');
    }
    void trigger(const char* name) { form->action(QLatin1String(name))->trigger(); }
};

TEST_F(DatabaseCommandsTest, EnabledStatesFollowConnectNewAndDisconnect)
{
    start();
    EXPECT_EQ(queryState(), QStringLiteral("..."));
    EXPECT_TRUE(form->action(QStringLiteral("Connect1"))->isEnabled());
    EXPECT_TRUE(form->action(QStringLiteral("ToolButton40"))->isEnabled());

    trigger("Connect1");
    EXPECT_EQ(queryState(), QStringLiteral("QDB"));
    trigger("New1");
    EXPECT_EQ(queryState(), QStringLiteral("..."));
    trigger("ToolButton40");
    EXPECT_EQ(queryState(), QStringLiteral("QDB"));
    trigger("Connect1"); // again while connected: the control is asked again
    EXPECT_EQ(queryState(), QStringLiteral("QDB"));
    trigger("Disconnect1");
    EXPECT_EQ(queryState(), QStringLiteral("..."));

    QStringList database;
    for (const QString& call : book->log())
        if (call.contains(QStringLiteral("Database")))
            database << call;
    EXPECT_EQ(database, (QStringList{"call ConnectDatabase(&WideString \"\", WordBool -1, &Smallint 0)",
                                     "call ConnectDatabase(&WideString \"\", WordBool -1, &Smallint 0)",
                                     "call ConnectDatabase(&WideString \"\", WordBool -1, &Smallint 0)",
                                     "call DisconnectDatabase"}));
    EXPECT_TRUE(shown.empty());
}

// A cancelled or refused connection that the control reports only in its
// result code still enables querying.
TEST_F(DatabaseCommandsTest, ResultCodeIsNotRead)
{
    start();
    book->onCall(did::ConnectDatabase).fill(2, sheet::dispatch::Variant::int16(1));
    trigger("Connect1");
    EXPECT_EQ(queryState(), QStringLiteral("QDB"));
}

TEST_F(DatabaseCommandsTest, QueryPassesTheFirstCellAndFourTrueFlags)
{
    start();
    trigger("Connect1");
    book->clearLog();
    trigger("btnQuery");
    trigger("Query1");
    const QString expected =
        QStringLiteral("call RunDatabaseQuery(&WideString \"\", Integer 1, Integer 1, WordBool -1, "
                       "&WordBool -1, &WordBool -1, &WordBool -1, &WordBool -1, &Smallint 0)");
    EXPECT_EQ(book->log(), (QStringList{expected, expected}));
    EXPECT_EQ(queryState(), QStringLiteral("QDB"));
}

// A failing call reaches the default error box and changes no state.
TEST_F(DatabaseCommandsTest, FailuresShowTheControlsMessageAndKeepTheState)
{
    start();
    book->once(did::ConnectDatabase, InvokeKind::Method).fails(QStringLiteral("[SQLite]connect failed"));
    trigger("Connect1");
    EXPECT_EQ(queryState(), QStringLiteral("..."));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("[SQLite]connect failed."));

    trigger("Connect1");
    book->once(did::DisconnectDatabase, InvokeKind::Method).fails(QStringLiteral("gone"));
    trigger("Disconnect1");
    EXPECT_EQ(queryState(), QStringLiteral("QDB"));
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(DatabaseCommandsTest, MenuItemsButtonsAndHints)
{
    start();
    QMenu* menu = form->findChild<QMenu*>(QStringLiteral("Database1"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* a : menu->actions())
        items << a->objectName() + u'=' + a->text() + u'=' + a->statusTip();
    EXPECT_EQ(items, (QStringList{"Connect1=Connect...=Connect to an ODBC Database Source File.",
                                  "Query1=Query...=Query the Connected ODBC Database in SQL.",
                                  "Disconnect1=Disconnect=Disconnect from Database."}));
    QAction* connect = form->action(QStringLiteral("ToolButton40"));
    EXPECT_EQ(connect->toolTip(), QStringLiteral("Connect to Database"));
    EXPECT_EQ(connect->statusTip(), QStringLiteral("Make a Connection to a Database."));
    EXPECT_EQ(form->btnQuery->toolTip(), QStringLiteral("Query"));
    EXPECT_EQ(form->btnQuery->statusTip(), QStringLiteral("Make a Query to the Connected Database."));
    const QList<QAction*> bar = form->ToolBar1->actions();
    const qsizetype at = bar.indexOf(connect);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, bar.size());
    EXPECT_EQ(bar[at + 1], form->btnQuery);
    // Disconnect is on the menu only.
    EXPECT_FALSE(bar.contains(form->Disconnect1));
    EXPECT_FALSE(form->btnQuery->icon().isNull());
}

} // namespace
