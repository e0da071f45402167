// The ODBC calls behind Connection and Statement. Values are fetched as
// characters and parsed here, not converted by the driver: a driver that
// types columns loosely (SQLite's declared types are only hints) still gives
// a text it holds in a number column as that text, never as a failure.
#include "database/odbc.h"

#include "database/field_text.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <array>

namespace sheet::database {
namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16");

const SQLWCHAR* wide(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

// At most chars characters, and none past a terminating zero: a driver
// without wide calls counts its names in bytes, which the driver manager
// hands on as a count of characters.
QString fromWide(const SQLWCHAR* s, qsizetype chars)
{
    qsizetype n = 0;
    while (n < chars && s[n] != 0)
        ++n;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s), n);
}

QString fromWide(const SQLWCHAR* s) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(s)); }

// Every diagnostic record of the handle, one per line, as the driver wrote it.
DatabaseError diagnostics(SQLSMALLINT type, SQLHANDLE handle, const QString& fallback)
{
    QStringList lines;
    QString firstState;
    for (SQLSMALLINT i = 1; i < 20; ++i) {
        std::array<SQLWCHAR, 6> state{};
        std::array<SQLWCHAR, 1024> text{};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN r =
            SQLGetDiagRecW(type, handle, i, state.data(), &native, text.data(), SQLSMALLINT(text.size()), &length);
        if (!SQL_SUCCEEDED(r))
            break;
        const QString line = fromWide(text.data(), std::min<qsizetype>(length, text.size() - 1)).trimmed();
        if (firstState.isEmpty())
            firstState = fromWide(state.data(), 5);
        if (!line.isEmpty() && !lines.contains(line))
            lines << line;
    }
    return DatabaseError(lines.isEmpty() ? fallback : lines.join(u'\n'), firstState);
}

void check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE handle, const char* what)
{
    if (!SQL_SUCCEEDED(r))
        throw diagnostics(type, handle, QStringLiteral("The database driver refused %1").arg(QLatin1String(what)));
}

SQLHENV newEnvironment()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw DatabaseError(QStringLiteral("The ODBC driver manager could not start"), QString());
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return env;
}

struct EnvironmentHandle
{
    SQLHENV env = newEnvironment();
    EnvironmentHandle() = default;
    EnvironmentHandle(const EnvironmentHandle&) = delete;
    EnvironmentHandle& operator=(const EnvironmentHandle&) = delete;
    ~EnvironmentHandle() { SQLFreeHandle(SQL_HANDLE_ENV, env); }
};

ColumnKind kindOf(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return ColumnKind::Number;
    case SQL_TYPE_DATE:
    case SQL_DATE: return ColumnKind::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return ColumnKind::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return ColumnKind::Timestamp;
    case SQL_BIT: return ColumnKind::Boolean;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return ColumnKind::Binary;
    default: return ColumnKind::Text;
    }
}

class OdbcStatement : public Statement
{
public:
    explicit OdbcStatement(SQLHSTMT stmt) : stmt_(stmt) { describe(); }
    ~OdbcStatement() override { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

    int columnCount() const override { return int(columns_.size()); }
    const Column& column(int index) const override { return columns_[std::size_t(index)]; }
    std::int64_t changedRows() const override
    {
        SQLLEN rows = -1;
        if (!SQL_SUCCEEDED(SQLRowCount(stmt_, &rows)))
            return -1;
        return rows;
    }
    bool fetch() override
    {
        const SQLRETURN r = SQLFetch(stmt_);
        if (r == SQL_NO_DATA)
            return false;
        check(r, SQL_HANDLE_STMT, stmt_, "to fetch a row");
        return true;
    }
    void read(int index, Field& out) override;

private:
    void describe();
    // The column's data in pieces, at most limit bytes of it; false for NULL.
    bool getData(int index, SQLSMALLINT cType, QByteArray& out, qsizetype limit, std::int64_t* total = nullptr);

    SQLHSTMT stmt_;
    std::vector<Column> columns_;
    QByteArray buffer_;
};

void OdbcStatement::describe()
{
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(stmt_, &count), SQL_HANDLE_STMT, stmt_, "to describe the result");
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
        std::array<SQLWCHAR, 512> name{};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeColW(stmt_, i, name.data(), SQLSMALLINT(name.size()), &nameLength, &type, &size, &digits,
                              &nullable),
              SQL_HANDLE_STMT, stmt_, "to describe a column");
        columns_.push_back({fromWide(name.data(), std::min<qsizetype>(nameLength, name.size() - 1)), kindOf(type)});
    }
}

bool OdbcStatement::getData(int index, SQLSMALLINT cType, QByteArray& out, qsizetype limit, std::int64_t* total)
{
    out.clear();
    const qsizetype terminator = cType == SQL_C_WCHAR ? 2 : cType == SQL_C_CHAR ? 1 : 0;
    std::array<char, 8192> chunk;
    if (total)
        *total = 0;
    for (bool first = true;; first = false) {
        SQLLEN indicator = 0;
        const SQLRETURN r =
            SQLGetData(stmt_, SQLUSMALLINT(index + 1), cType, chunk.data(), SQLLEN(chunk.size()), &indicator);
        if (r == SQL_NO_DATA)
            return !first;
        check(r, SQL_HANDLE_STMT, stmt_, "to read a value");
        if (indicator == SQL_NULL_DATA)
            return false;
        const qsizetype room = qsizetype(chunk.size()) - terminator;
        const bool whole = indicator != SQL_NO_TOTAL && indicator <= room;
        const qsizetype got = whole ? qsizetype(indicator) : room;
        if (total) {
            // The first answer usually names the whole length: no need to
            // read a large value only to count it.
            if (first && indicator != SQL_NO_TOTAL) {
                *total = indicator;
                return true;
            }
            *total += got;
        }
        if (out.size() < limit)
            out.append(chunk.data(), std::min(got, limit - out.size()));
        if (whole || (!total && out.size() >= limit))
            return true;
    }
}

void OdbcStatement::read(int index, Field& out)
{
    const ColumnKind kind = columns_[std::size_t(index)].kind;
    out.text.clear();
    if (kind == ColumnKind::Binary) {
        std::int64_t length = 0;
        out.kind = getData(index, SQL_C_BINARY, buffer_, 0, &length) ? Field::Kind::Binary : Field::Kind::Null;
        out.number = double(length);
        return;
    }
    if (kind == ColumnKind::Text) {
        if (!getData(index, SQL_C_WCHAR, buffer_, kMaxCellText * 2)) {
            out.kind = Field::Kind::Null;
            return;
        }
        out.kind = Field::Kind::Text;
        out.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer_.constData()), buffer_.size() / 2);
        return;
    }
    if (!getData(index, SQL_C_CHAR, buffer_, kMaxCellText)) {
        out.kind = Field::Kind::Null;
        return;
    }
    parseField(kind, buffer_, out);
}

} // namespace

std::vector<DataSource> dataSources()
{
    EnvironmentHandle e;
    std::vector<DataSource> out;
    for (const SQLUSMALLINT first : {SQLUSMALLINT(SQL_FETCH_FIRST_USER), SQLUSMALLINT(SQL_FETCH_FIRST_SYSTEM)}) {
        SQLUSMALLINT direction = first;
        for (;;) {
            std::array<SQLWCHAR, 256> name{};
            std::array<SQLWCHAR, 512> description{};
            SQLSMALLINT nameLength = 0, descriptionLength = 0;
            if (!SQL_SUCCEEDED(SQLDataSourcesW(e.env, direction, name.data(), SQLSMALLINT(name.size()), &nameLength,
                                               description.data(), SQLSMALLINT(description.size()),
                                               &descriptionLength)))
                break;
            out.push_back({fromWide(name.data()), fromWide(description.data()), first == SQL_FETCH_FIRST_SYSTEM});
            direction = SQL_FETCH_NEXT;
        }
    }
    return out;
}

QStringList driverNames()
{
    EnvironmentHandle e;
    QStringList out;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        std::array<SQLWCHAR, 256> name{};
        std::array<SQLWCHAR, 1024> attributes{};
        SQLSMALLINT nameLength = 0, attributesLength = 0;
        if (!SQL_SUCCEEDED(SQLDriversW(e.env, direction, name.data(), SQLSMALLINT(name.size()), &nameLength,
                                       attributes.data(), SQLSMALLINT(attributes.size()), &attributesLength)))
            break;
        out << fromWide(name.data());
        direction = SQL_FETCH_NEXT;
    }
    return out;
}

struct Connection::Handles
{
    EnvironmentHandle environment;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool open = false;
};

Connection::Connection() : h_(std::make_unique<Handles>()) {}

Connection::~Connection() { close(); }

void Connection::open(const QString& connectionString)
{
    close();
    check(SQLAllocHandle(SQL_HANDLE_DBC, h_->environment.env, &h_->dbc), SQL_HANDLE_ENV, h_->environment.env,
          "a connection");
    // A server that does not answer must not hang the window for good.
    SQLSetConnectAttrW(h_->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(15)), 0);
    std::array<SQLWCHAR, 2048> completed{};
    SQLSMALLINT completedLength = 0;
    const SQLRETURN r =
        SQLDriverConnectW(h_->dbc, nullptr, const_cast<SQLWCHAR*>(wide(connectionString)), SQL_NTS, completed.data(),
                          SQLSMALLINT(completed.size()), &completedLength, SQL_DRIVER_NOPROMPT);
    // The completed text may hold the password; it is never kept.
    completed.fill(0);
    if (!SQL_SUCCEEDED(r)) {
        DatabaseError error =
            diagnostics(SQL_HANDLE_DBC, h_->dbc, QStringLiteral("The data source refused the connection"));
        SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
        h_->dbc = SQL_NULL_HDBC;
        throw error;
    }
    h_->open = true;
}

bool Connection::isOpen() const { return h_->open; }

void Connection::close()
{
    if (h_->open)
        SQLDisconnect(h_->dbc);
    if (h_->dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
    h_->dbc = SQL_NULL_HDBC;
    h_->open = false;
}

QString Connection::sourceName() const
{
    if (!h_->open)
        return {};
    std::array<SQLWCHAR, 512> name{};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(h_->dbc, SQL_DATA_SOURCE_NAME, name.data(), SQLSMALLINT(sizeof name), &length)))
        return {};
    QString source = fromWide(name.data());
    if (source.isEmpty()
        && SQL_SUCCEEDED(SQLGetInfoW(h_->dbc, SQL_DATABASE_NAME, name.data(), SQLSMALLINT(sizeof name), &length)))
        source = fromWide(name.data());
    return source;
}

namespace {

// A statement handle that goes with its scope, for catalog calls.
struct CatalogStatement
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    explicit CatalogStatement(SQLHDBC dbc)
    {
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "a statement");
    }
    CatalogStatement(const CatalogStatement&) = delete;
    CatalogStatement& operator=(const CatalogStatement&) = delete;
    ~CatalogStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt); }

    QString text(SQLUSMALLINT column)
    {
        std::array<SQLWCHAR, 512> value{};
        SQLLEN indicator = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_WCHAR, value.data(), SQLLEN(sizeof value), &indicator))
            || indicator == SQL_NULL_DATA)
            return {};
        return fromWide(value.data());
    }
};

} // namespace

std::vector<Table> Connection::tables()
{
    if (!h_->open)
        return {};
    CatalogStatement s(h_->dbc);
    const QString types = QStringLiteral("TABLE,VIEW");
    check(SQLTablesW(s.stmt, nullptr, 0, nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(wide(types)), SQL_NTS),
          SQL_HANDLE_STMT, s.stmt, "to list the tables");
    std::vector<Table> out;
    while (SQL_SUCCEEDED(SQLFetch(s.stmt)))
        out.push_back({s.text(2), s.text(3), s.text(4)});
    return out;
}

QStringList Connection::columns(const Table& table)
{
    if (!h_->open)
        return {};
    CatalogStatement s(h_->dbc);
    // The names are search patterns to the driver, so an underscore
    // matches any character: the exact name is kept from what comes back.
    check(SQLColumnsW(s.stmt, nullptr, 0, table.schema.isEmpty() ? nullptr : const_cast<SQLWCHAR*>(wide(table.schema)),
                      table.schema.isEmpty() ? 0 : SQL_NTS, const_cast<SQLWCHAR*>(wide(table.name)), SQL_NTS, nullptr,
                      0),
          SQL_HANDLE_STMT, s.stmt, "to list the columns");
    QStringList out;
    while (SQL_SUCCEEDED(SQLFetch(s.stmt)))
        if (s.text(3) == table.name)
            out << s.text(4);
    return out;
}

std::unique_ptr<Statement> Connection::execute(const QString& sql)
{
    if (!h_->open)
        throw DatabaseError(QStringLiteral("No database is connected"), QString());
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, h_->dbc, &stmt), SQL_HANDLE_DBC, h_->dbc, "a statement");
    const SQLRETURN r = SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS);
    // An UPDATE that matched no row answers "no data", which is no failure.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
        DatabaseError error = diagnostics(SQL_HANDLE_STMT, stmt, QStringLiteral("The database refused the statement"));
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw error;
    }
    try {
        return std::make_unique<OdbcStatement>(stmt);
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw;
    }
}

} // namespace sheet::database
