// The control's one database connection and the three things done with it:
// connect (asking the user for the data source, and for a user name and
// password when the source wants them), run a statement into the sheet, and
// disconnect. The connection lives here only, never in the workbook; a
// password is held only for the call that connects and is never handed back.
// The questions go through DatabaseDialogs, which the control's window
// brings; without it nothing is asked.
#pragma once

#include "database/odbc.h"
#include "database/query_result.h"
#include "database/result_import.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace sheet {
class Workbook;
}

namespace sheet::database {

// The tables of the open connection, their columns fetched when asked for.
class Catalog
{
public:
    virtual ~Catalog() = default;
    virtual std::vector<Table> tables() = 0;
    virtual QStringList columns(const Table& table) = 0;
};

class DatabaseDialogs
{
public:
    virtual ~DatabaseDialogs() = default;

    struct SourceChoice
    {
        enum class Kind
        {
            DataSource,      // text is a data source's name
            SqliteFile,      // text is a database file's path
            ConnectionString // text is a connection string as typed
        };
        Kind kind = Kind::DataSource;
        QString text;
    };
    // Nothing when the user cancels.
    virtual std::optional<SourceChoice> chooseSource(const std::vector<DataSource>& sources) = 0;

    struct Credentials
    {
        QString user;
        QString password;
    };
    // Asked when the source refused to connect without them; message is the
    // driver's. Nothing when the user cancels.
    virtual std::optional<Credentials> askCredentials(const QString& source, const QString& user,
                                                      const QString& message) = 0;

    // The statement to run; nothing when the user cancels.
    virtual std::optional<QString> askStatement(const QString& source, Catalog& catalog) = 0;

    // Around a fetch: rows so far, false when the user pressed Cancel.
    virtual void beginFetch() = 0;
    virtual bool fetchProgress(std::int64_t rows) = 0;
    virtual void endFetch() = 0;

    // After a statement that returns no rows: how many rows it changed
    // (-1 when the driver cannot say).
    virtual void rowsChanged(std::int64_t rows) = 0;
    // After a result larger than the sheet's room: what was placed.
    virtual void resultCut(int rowsPlaced, int columnsPlaced, bool rowsCut, bool columnsCut) = 0;
};

// What a connect or query call ended with, as the result code says it.
enum class Outcome : std::int16_t
{
    Done = 0,
    Cancelled = 1,
};

class DatabaseLink
{
public:
    DatabaseLink();
    ~DatabaseLink();

    void setDialogs(DatabaseDialogs* dialogs) { dialogs_ = dialogs; }

    // Connects to connectionString, or with an empty one (and ask) to the
    // source the user chooses. A new connection replaces the open one only
    // once it is made. connectionString comes back without its password.
    // Throws DatabaseError with the driver's message, or a plain refusal.
    Outcome connect(QString& connectionString, bool ask);
    void disconnect();
    bool isConnected() const;

    struct QueryOptions
    {
        bool ask = true;
        PlaceOptions place;
        bool tellChangedRows = true;
    };
    struct QueryReport
    {
        Outcome outcome = Outcome::Done;
        bool returnedRows = false;
        bool fitted = true;
        std::int64_t changedRows = -1;
        RangeAddress placed;
    };
    // Runs sql (or, empty and asked, the statement the user writes) and
    // places its rows at (row, col) of the active sheet, 0-based.
    QueryReport query(QString& sql, Workbook& book, int row, int col, const QueryOptions& options);

private:
    Outcome connectFile(const QString& path, QString& connectionString);
    std::unique_ptr<Connection> open(const QString& target, bool ask, bool& cancelled, QString& shown);

    DatabaseDialogs* dialogs_ = nullptr;
    std::unique_ptr<Connection> connection_;
    QString shown_; // the open connection's string without its password
};

// A refusal that is this program's own, not a driver's.
DatabaseError refusal(const QString& message);

} // namespace sheet::database
