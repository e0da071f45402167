// The control's database dialogs: choosing the data source (a data source
// the driver manager knows, an SQLite file, or a connection string), the
// login a source asks for, and the SQL statement beside the connection's
// tables and columns; and, around a query, the progress window with Cancel
// and the notices of changed rows and of a result cut at the sheet's edge.
// A password typed here lives in the dialog only until it closes.
#pragma once

#include "database/database_link.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressDialog;
class QTreeWidget;
class QTreeWidgetItem;

namespace sheet::dialogs {

class ConnectDialog : public QDialog
{
    Q_OBJECT
public:
    ConnectDialog(const std::vector<database::DataSource>& sources, QWidget* parent = nullptr);
    database::DatabaseDialogs::SourceChoice choice() const;

    // The parts, for tests: the source list, the file's path, the string,
    // and the three choices (0 source, 1 file, 2 string).
    QListWidget* sourceList() const { return sources_; }
    QLineEdit* fileEdit() const { return file_; }
    QLineEdit* stringEdit() const { return string_; }
    void choose(int kind);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void browse();
    void updateOk();

    QListWidget* sources_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLineEdit* string_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
};

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    LoginDialog(const QString& source, const QString& user, const QString& message, QWidget* parent = nullptr);
    ~LoginDialog() override;
    QLineEdit* userEdit() const { return user_; }
    QLineEdit* passwordEdit() const { return password_; }

private:
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
};

class QueryDialog : public QDialog
{
    Q_OBJECT
public:
    QueryDialog(const QString& source, database::Catalog& catalog, const QString& lastStatement,
                QWidget* parent = nullptr);
    QString statement() const;
    QTreeWidget* tableTree() const { return tables_; }
    QPlainTextEdit* editor() const { return editor_; }

private:
    void fillColumns(QTreeWidgetItem* item);
    void insertName(QTreeWidgetItem* item);

    database::Catalog& catalog_;
    std::vector<database::Table> tableList_;
    QTreeWidget* tables_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
};

class QtDatabaseDialogs : public database::DatabaseDialogs
{
public:
    explicit QtDatabaseDialogs(QWidget* parent) : parent_(parent) {}
    ~QtDatabaseDialogs() override;

    std::optional<SourceChoice> chooseSource(const std::vector<database::DataSource>& sources) override;
    std::optional<Credentials> askCredentials(const QString& source, const QString& user,
                                              const QString& message) override;
    std::optional<QString> askStatement(const QString& source, database::Catalog& catalog) override;
    void beginFetch() override;
    bool fetchProgress(std::int64_t rows) override;
    void endFetch() override;
    void rowsChanged(std::int64_t rows) override;
    void resultCut(int rowsPlaced, int columnsPlaced, bool rowsCut, bool columnsCut) override;

    // For tests: the progress window while a fetch runs, the last notice.
    QProgressDialog* progressWindow() const { return progress_; }
    QWidget* notice() const { return notice_; }

private:
    QWidget* parent_;
    QProgressDialog* progress_ = nullptr;
    QElapsedTimer fetchClock_;
    QPointer<QWidget> notice_;
    QString lastStatement_;
};

// A name as SQL writes it: plain when it is a plain identifier, else in
// double quotes with its own quotes doubled.
QString quotedName(const QString& name);

} // namespace sheet::dialogs
