// Queries into the sheet over psqlODBC and a real PostgreSQL server that
// this program starts: the shared table of cases, and the failures only a
// server shows (a wrong password, a login asked for, a server that is down).
#include "case_name.h"
#include "postgres_server.h"
#include "query_cases.h"

namespace sheet::database::test {
namespace {

class PostgresTest : public QueryTest
{
protected:
    static void SetUpTestSuite()
    {
        registerDrivers();
        if (!postgres().server().running())
            return;
        // The table is made once; every test reads it as it was made.
        Connection c;
        c.open(postgres().server().connection());
        c.execute(QStringLiteral("DROP TABLE IF EXISTS kinds"));
        for (const QString& s : kindsTable("DOUBLE PRECISION", "BOOLEAN", "BYTEA", "decode('000102', 'hex')", "TRUE"))
            c.execute(s);
    }

    void SetUp() override
    {
        if (!postgres().server().running())
            GTEST_SKIP() << "the PostgreSQL server did not start: " << postgres().failure().toStdString();
        QString cs = postgres().server().connection();
        ASSERT_EQ(link.connect(cs, false), Outcome::Done);
        EXPECT_FALSE(cs.contains(postgres().server().password));
    }
};

class PostgresCases : public PostgresTest, public QueryCases
{};

TEST_P(PostgresCases, LandInTheSheetTyped) { expectLanded(run(QString::fromUtf8(GetParam().sql)), book); }

INSTANTIATE_TEST_SUITE_P(Queries, PostgresCases, ::testing::ValuesIn(queryCases()),
                         [](const auto& info) { return velmora::test::caseName(info.index, info.param.name); });

TEST_F(PostgresTest, StatementsErrorsAndLargeResults)
{
    try {
        run(QStringLiteral("SELECT x FROM missing_table"));
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing_table"))) << e.message().toStdString();
    }
    EXPECT_EQ(book.sheet(0).cells().lastRow(), -1);

    const auto update = run(QStringLiteral("UPDATE kinds SET ratio = ratio WHERE id <= 2"));
    EXPECT_FALSE(update.returnedRows);
    EXPECT_EQ(update.changedRows, 2);
    EXPECT_EQ(dialogs.changed, 2);

    QStringList columns;
    for (int i = 1; i <= 300; ++i)
        columns << QStringLiteral("%1 AS c%1").arg(i);
    run(QStringLiteral("SELECT ") + columns.join(u','));
    EXPECT_EQ(render(book, {0, 1, 299}), QStringLiteral("n:300"));

    Workbook tall;
    QString sql = QStringLiteral("SELECT x, 'row ' || x AS label FROM generate_series(1, 50000) AS x");
    EXPECT_TRUE(link.query(sql, tall, 0, 0, {}).fitted);
    EXPECT_EQ(tall.sheet(0).cells().lastRow(), 50000);
    EXPECT_EQ(render(tall, {0, 50000, 1}), QStringLiteral("t:row 50000"));
}

TEST_F(PostgresTest, BooleansLandAsTheDriverGivesThem)
{
    run(QStringLiteral("SELECT flag FROM kinds WHERE id <= 2 ORDER BY id"));
    const QString shown = render(book, {0, 1, 0});
    // psqlODBC gives booleans as characters unless told otherwise.
    EXPECT_TRUE(shown == QStringLiteral("b:TRUE") || shown == QStringLiteral("t:1")) << shown.toStdString();
    EXPECT_EQ(render(book, {0, 2, 0}), QStringLiteral("-"));
}

// Each failure gives the driver's own message and leaves the open
// connection as it was.
TEST_F(PostgresTest, RefusedConnectionsGiveTheDriversMessage)
{
    const PostgresServer& s = postgres().server();
    QString wrong = s.connection(false) + QStringLiteral(";PWD=wrong");
    try {
        link.connect(wrong, true);
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("password authentication failed")))
            << e.message().toStdString();
    }
    // A string with a password is not asked about again.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(link.isConnected());
    EXPECT_EQ(run(QStringLiteral("SELECT 1 AS one")).outcome, Outcome::Done);

    PostgresServer down = s;
    down.port = QStringLiteral("1");
    QString unreachable = down.connection();
    try {
        link.connect(unreachable, true);
        ADD_FAILURE() << "connected to a server that is down";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_TRUE(link.isConnected());
}

// Without a password the user is asked for one; the password never comes
// back in the connection text.
TEST_F(PostgresTest, LoginIsAskedWhenTheServerWantsIt)
{
    const PostgresServer& s = postgres().server();
    QString cs = s.connection(false);
    EXPECT_EQ(link.connect(cs, true), Outcome::Cancelled);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].startsWith(QStringLiteral("login:127.0.0.1:velmora:")))
        << dialogs.asked[0].toStdString();
    EXPECT_TRUE(dialogs.asked[0].contains(QStringLiteral("password"))) << dialogs.asked[0].toStdString();

    dialogs.credentials = DatabaseDialogs::Credentials{s.user, QStringLiteral("wrong")};
    EXPECT_THROW(link.connect(cs, true), DatabaseError);

    dialogs.credentials = DatabaseDialogs::Credentials{s.user, s.password};
    ASSERT_EQ(link.connect(cs, true), Outcome::Done);
    EXPECT_FALSE(cs.contains(s.password));
    EXPECT_TRUE(cs.contains(QStringLiteral("UID=velmora")));
    EXPECT_EQ(run(QStringLiteral("SELECT current_user AS who")).outcome, Outcome::Done);
    EXPECT_EQ(render(book, {0, 1, 0}), QStringLiteral("t:velmora"));
}

TEST_F(PostgresTest, StatementDialogListsTheServersTables)
{
    dialogs.statement = QStringLiteral("SELECT count(*) AS n FROM kinds");
    QString sql;
    link.query(sql, book, 0, 0, {});
    bool found = false;
    for (const Table& t : dialogs.tablesSeen)
        found = found || t.name == QLatin1String("kinds");
    EXPECT_TRUE(found);
    EXPECT_EQ(dialogs.columnsSeen.value(0), QStringLiteral("id"));
    EXPECT_EQ(render(book, {0, 1, 0}), QStringLiteral("n:3"));
}

} // namespace
} // namespace sheet::database::test
