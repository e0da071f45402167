// Queries into the sheet over the SQLite ODBC driver, on database files the
// tests make: the shared table of cases, and what only a file database
// shows (a missing file, a result too wide or too long to keep in one piece).
#include "case_name.h"
#include "odbc_fixture.h"
#include "query_cases.h"

#include <QTemporaryDir>

namespace sheet::database::test {
namespace {

class SqliteTest : public QueryTest
{
protected:
    void SetUp() override
    {
        registerDrivers();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("data.sqlite"));
        makeSqlite(path, kindsTable("REAL", "BIT", "BLOB", "x'000102'", "1"));
        QString cs = sqliteFileConnection(path, driverNames()).value();
        ASSERT_EQ(link.connect(cs, false), Outcome::Done);
    }

    QTemporaryDir dir;
    QString path;
};

class SqliteCases : public SqliteTest, public QueryCases
{};

TEST_P(SqliteCases, LandInTheSheetTyped) { expectLanded(run(QString::fromUtf8(GetParam().sql)), book); }

INSTANTIATE_TEST_SUITE_P(Queries, SqliteCases, ::testing::ValuesIn(queryCases()),
                         [](const auto& info) { return velmora::test::caseName(info.index, info.param.name); });

TEST_F(SqliteTest, BooleanColumnsAreBooleans)
{
    run(QStringLiteral("SELECT flag FROM kinds WHERE id <= 2 ORDER BY id"));
    EXPECT_EQ(renderRows(book, 3, 1), (QStringList{"t:flag", "b:TRUE", "-"}));
}

TEST_F(SqliteTest, FailingStatementGivesTheDriversMessageAndChangesNothing)
{
    book.setText({0, 0, 0}, QStringLiteral("kept"));
    try {
        run(QStringLiteral("SELECT x FROM missing_table"));
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing_table"))) << e.message().toStdString();
    }
    EXPECT_EQ(renderRows(book, 1, 2), QStringList{"t:kept|-"});
    EXPECT_TRUE(link.isConnected());
}

TEST_F(SqliteTest, UpdateReportsItsRowCountAndLeavesTheSheet)
{
    const auto report = run(QStringLiteral("UPDATE kinds SET label = 'x' WHERE id <= 2"));
    EXPECT_FALSE(report.returnedRows);
    EXPECT_EQ(report.changedRows, 2);
    EXPECT_EQ(dialogs.changed, 2);
    EXPECT_EQ(book.sheet(0).cells().lastRow(), -1);
    run(QStringLiteral("SELECT count(*) AS n FROM kinds WHERE label = 'x'"));
    EXPECT_EQ(renderRows(book, 2, 1), (QStringList{"t:n", "n:2"}));
}

TEST_F(SqliteTest, WideAndLongResults)
{
    QStringList columns;
    for (int i = 1; i <= 300; ++i)
        columns << QStringLiteral("%1 AS c%1").arg(i);
    run(QStringLiteral("SELECT ") + columns.join(u','));
    EXPECT_EQ(render(book, {0, 0, 299}), QStringLiteral("t:c300"));
    EXPECT_EQ(render(book, {0, 1, 299}), QStringLiteral("n:300"));

    Workbook tall;
    QString sql = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 50000) "
                                 "SELECT x, 'row ' || x AS label FROM n");
    const auto report = link.query(sql, tall, 0, 0, {});
    EXPECT_TRUE(report.fitted);
    EXPECT_EQ(tall.sheet(0).cells().lastRow(), 50000);
    EXPECT_EQ(render(tall, {0, 50000, 1}), QStringLiteral("t:row 50000"));
    EXPECT_EQ(dialogs.fetches, 2);
    EXPECT_FALSE(dialogs.fetchOpen);
}

// A result that runs past the sheet's last row keeps the rows that fit and
// says it was cut.
TEST_F(SqliteTest, ResultPastTheSheetsEdgeIsCut)
{
    QString sql = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 10) "
                                 "SELECT x FROM n");
    const auto report = link.query(sql, book, kMaxRows - 4, 0, {});
    EXPECT_FALSE(report.fitted);
    EXPECT_TRUE(dialogs.cut);
    EXPECT_EQ(render(book, {0, kMaxRows - 4, 0}), QStringLiteral("t:x"));
    EXPECT_EQ(render(book, {0, kMaxRows - 1, 0}), QStringLiteral("n:3"));
}

TEST_F(SqliteTest, CancelledFetchLeavesTheSheetAsItWas)
{
    book.setNumber({0, 1, 0}, 99);
    dialogs.cancelAfter = 1000;
    QString sql = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) "
                                 "SELECT x FROM n");
    const auto report = link.query(sql, book, 0, 0, {});
    EXPECT_EQ(report.outcome, Outcome::Cancelled);
    EXPECT_EQ(renderRows(book, 3, 1), (QStringList{"-", "n:99", "-"}));
    EXPECT_FALSE(dialogs.fetchOpen);
}

// A second result over a first clears what the first left where the second
// has NULLs or no rows, and the whole of it is one undo step.
TEST_F(SqliteTest, ResultReplacesTheCellsItCoversInOneUndoStep)
{
    run(QStringLiteral("SELECT id, label FROM kinds WHERE id = 1"));
    run(QStringLiteral("SELECT id, label FROM kinds WHERE id = 2"));
    EXPECT_EQ(renderRows(book, 2, 2), (QStringList{"t:id|t:label", "n:2|-"}));
    book.undo();
    EXPECT_EQ(renderRows(book, 2, 2), (QStringList{"t:id|t:label", "n:1|t:Rent"}));
    book.undo();
    EXPECT_EQ(renderRows(book, 2, 2), (QStringList{"-|-", "-|-"}));
}

TEST_F(SqliteTest, StatementDialogListsTablesAndColumns)
{
    dialogs.statement = QStringLiteral("SELECT label FROM kinds WHERE id = 1");
    QString sql;
    const auto report = link.query(sql, book, 0, 0, {});
    EXPECT_EQ(report.outcome, Outcome::Done);
    EXPECT_EQ(sql, *dialogs.statement);
    ASSERT_EQ(dialogs.tablesSeen.size(), 1u);
    EXPECT_EQ(dialogs.tablesSeen[0].name, QStringLiteral("kinds"));
    EXPECT_EQ(dialogs.columnsSeen.size(), 10);
    EXPECT_EQ(dialogs.columnsSeen.value(3), QStringLiteral("label"));

    dialogs.statement.reset();
    sql.clear();
    EXPECT_EQ(link.query(sql, book, 0, 0, {}).outcome, Outcome::Cancelled);
}

TEST_F(SqliteTest, MissingFileGivesTheDriversMessageAndKeepsTheConnection)
{
    const QString missing = dir.filePath(QStringLiteral("missing.sqlite"));
    dialogs.source = DatabaseDialogs::SourceChoice{DatabaseDialogs::SourceChoice::Kind::SqliteFile, missing};
    QString cs;
    EXPECT_THROW(
        {
            try {
                link.connect(cs, true);
            } catch (const DatabaseError& e) {
                EXPECT_FALSE(e.message().isEmpty());
                EXPECT_TRUE(e.message().contains(QStringLiteral("missing.sqlite\" does not exist")));
                EXPECT_TRUE(e.message().contains(QStringLiteral("[SQLite]"))) << e.message().toStdString();
                throw;
            }
        },
        DatabaseError);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(link.isConnected());
    EXPECT_EQ(run(QStringLiteral("SELECT 1")).outcome, Outcome::Done);
}

// A path opens that very file, whatever it holds; one with a semicolon,
// which the driver would read as the end of the path and the start of an
// attribute of the path's choosing, is refused before the driver sees it.
TEST_F(SqliteTest, FilePathOpensThatFileAndNoOther)
{
    const QString odd = dir.filePath(QStringLiteral("a {x}=1 b.sqlite"));
    makeSqlite(odd, {QStringLiteral("CREATE TABLE t(v INTEGER)"), QStringLiteral("INSERT INTO t VALUES(7)")});
    dialogs.source = DatabaseDialogs::SourceChoice{DatabaseDialogs::SourceChoice::Kind::SqliteFile, odd};
    QString cs;
    ASSERT_EQ(link.connect(cs, true), Outcome::Done);
    run(QStringLiteral("SELECT v FROM t"));
    EXPECT_EQ(renderRows(book, 2, 1), (QStringList{"t:v", "n:7"}));

    dialogs.source->text = dir.filePath(QStringLiteral("x;NoCreat=0;y.sqlite"));
    EXPECT_THROW(link.connect(cs, true), DatabaseError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(link.isConnected());
}

TEST_F(SqliteTest, CancelledSourceDialogKeepsTheOpenConnection)
{
    QString cs;
    EXPECT_EQ(link.connect(cs, true), Outcome::Cancelled);
    EXPECT_EQ(dialogs.asked, QStringList{"source"});
    EXPECT_TRUE(link.isConnected());
    link.disconnect();
    EXPECT_FALSE(link.isConnected());
    link.disconnect();
    QString sql = QStringLiteral("SELECT 1");
    EXPECT_THROW(link.query(sql, book, 0, 0, {}), DatabaseError);
}

} // namespace
} // namespace sheet::database::test
