// The ODBC link through unixODBC's driver manager: an open connection to one
// data source, the catalog of its tables and columns, and statements whose
// result columns are read value by value. Everything reads through the
// driver manager's wide (UTF-16) calls, so texts in any language survive;
// every failure carries the driver's own diagnostics as its message.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sheet::database {

// A refused call: the driver's messages, one per line, and the SQLSTATE of
// the first of them ("28000", "08001", "42S02").
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(QString message, QString state)
        : std::runtime_error(message.toStdString()), message_(std::move(message)), state_(std::move(state))
    {
    }
    const QString& message() const { return message_; }
    const QString& state() const { return state_; }

private:
    QString message_;
    QString state_;
};

struct DataSource
{
    QString name;
    QString description; // the driver's name as the data source file gives it
    bool system = false;
};

// User and system data sources that the driver manager knows, each group
// in its own order.
std::vector<DataSource> dataSources();
// The installed drivers' names, as DRIVER= names them.
QStringList driverNames();

// How a result column's values are read and placed.
enum class ColumnKind : std::uint8_t
{
    Number,    // integers, decimals and floats
    Text,      // characters, and every type the sheet has no better form for
    Date,      // a day
    Time,      // a time of day
    Timestamp, // a day and a time
    Boolean,
    Binary,
};

struct Column
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
};

// One value as read. Dates and times come as serial numbers of the sheet's
// calendar; a date the calendar cannot hold (before 1900) comes as text.
struct Field
{
    enum class Kind : std::uint8_t
    {
        Null,
        Number,
        Text,
        Boolean,
        Binary, // number holds the length in bytes
    };
    Kind kind = Kind::Null;
    double number = 0;
    QString text;
};

class Statement
{
public:
    virtual ~Statement() = default;
    // Zero for a statement that returns no rows.
    virtual int columnCount() const = 0;
    virtual const Column& column(int index) const = 0;
    // Moves to the next row; false after the last.
    virtual bool fetch() = 0;
    // A column of the current row, each at most once and in order.
    virtual void read(int index, Field& out) = 0;
    // Rows an UPDATE, INSERT or DELETE changed; -1 when the driver cannot say.
    virtual std::int64_t changedRows() const = 0;
};

struct Table
{
    QString schema;
    QString name;
    QString type; // "TABLE", "VIEW"
};

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects without the driver asking anything itself: this program asks
    // the user. Throws DatabaseError.
    void open(const QString& connectionString);
    bool isOpen() const;
    void close();
    // The data source's name as the driver reports it, for dialogs.
    QString sourceName() const;

    std::vector<Table> tables();
    QStringList columns(const Table& table);
    // Runs the statement as written. Throws DatabaseError.
    std::unique_ptr<Statement> execute(const QString& sql);

private:
    struct Handles;
    std::unique_ptr<Handles> h_;
};

} // namespace sheet::database
