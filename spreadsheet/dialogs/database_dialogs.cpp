// The database dialogs and the QtDatabaseDialogs that brings them.
#include "dialogs/database_dialogs.h"

#include "platform/file_icons.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace sheet::dialogs {

using Kind = database::DatabaseDialogs::SourceChoice::Kind;

ConnectDialog::ConnectDialog(const std::vector<database::DataSource>& sources, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Connect to Database"));
    auto* grid = new QGridLayout(this);
    kinds_ = new QButtonGroup(this);
    auto* byName = new QRadioButton(QStringLiteral("&Data source:"), this);
    auto* byFile = new QRadioButton(QStringLiteral("&SQLite database file:"), this);
    auto* byString = new QRadioButton(QStringLiteral("C&onnection string:"), this);
    kinds_->addButton(byName, 0);
    kinds_->addButton(byFile, 1);
    kinds_->addButton(byString, 2);

    sources_ = new QListWidget(this);
    sources_->setObjectName(QStringLiteral("sources"));
    for (const database::DataSource& s : sources) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (%2, %3)")
                .arg(s.name, s.description, s.system ? QStringLiteral("system") : QStringLiteral("user")),
            sources_);
        item->setData(Qt::UserRole, s.name);
    }
    if (sources_->count() > 0)
        sources_->setCurrentRow(0);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("file"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    string_ = new QLineEdit(this);
    string_->setObjectName(QStringLiteral("connectionString"));
    string_->setPlaceholderText(QStringLiteral("DRIVER={PostgreSQL Unicode};Servername=localhost;Database=..."));

    grid->addWidget(byName, 0, 0, 1, 2);
    grid->addWidget(sources_, 1, 0, 1, 2);
    grid->addWidget(byFile, 2, 0, 1, 2);
    grid->addWidget(file_, 3, 0);
    grid->addWidget(browse, 3, 1);
    grid->addWidget(byString, 4, 0, 1, 2);
    grid->addWidget(string_, 5, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 6, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &ConnectDialog::browse);
    // Typing or picking in a part chooses that part.
    connect(sources_, &QListWidget::itemClicked, this, [this] { choose(0); });
    connect(sources_, &QListWidget::itemDoubleClicked, this, [this] {
        choose(0);
        accept();
    });
    connect(file_, &QLineEdit::textEdited, this, [this] { choose(1); });
    connect(string_, &QLineEdit::textEdited, this, [this] { choose(2); });
    connect(kinds_, &QButtonGroup::idClicked, this, [this] { updateOk(); });
    connect(file_, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(string_, &QLineEdit::textChanged, this, [this] { updateOk(); });
    // Without a data source the SQLite file is what works on any machine.
    choose(sources_->count() > 0 ? 0 : 1);
    resize(480, 380);
}

void ConnectDialog::choose(int kind)
{
    kinds_->button(kind)->setChecked(true);
    updateOk();
}

void ConnectDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The chosen part takes the keys, so that a path can be typed at once.
    const int kind = kinds_->checkedId();
    (kind == 0 ? static_cast<QWidget*>(sources_) : kind == 1 ? file_ : string_)->setFocus();
}

void ConnectDialog::updateOk()
{
    auto* box = findChild<QDialogButtonBox*>();
    if (!box)
        return;
    const int kind = kinds_->checkedId();
    const bool ready = kind == 0   ? sources_->currentItem() != nullptr
                       : kind == 1 ? !file_->text().trimmed().isEmpty()
                                   : !string_->text().trimmed().isEmpty();
    box->button(QDialogButtonBox::Ok)->setEnabled(ready);
}

void ConnectDialog::browse()
{
    QFileDialog dialog(this, QStringLiteral("Open SQLite Database"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&platform::nameOnlyIconProvider());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("SQLite databases (*.sqlite *.sqlite3 *.db *.db3)"), QStringLiteral("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    file_->setText(dialog.selectedFiles().front());
    choose(1);
}

database::DatabaseDialogs::SourceChoice ConnectDialog::choice() const
{
    switch (kinds_->checkedId()) {
    case 0:
        return {Kind::DataSource,
                sources_->currentItem() ? sources_->currentItem()->data(Qt::UserRole).toString() : QString()};
    case 1: return {Kind::SqliteFile, file_->text().trimmed()};
    default: return {Kind::ConnectionString, string_->text().trimmed()};
    }
}

LoginDialog::LoginDialog(const QString& source, const QString& user, const QString& message, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Log In"));
    auto* grid = new QGridLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("%1 asks for a user name and a password.").arg(source.toHtmlEscaped()), this);
    auto* said = new QLabel(message, this);
    said->setTextFormat(Qt::PlainText);
    said->setWordWrap(true);
    user_ = new QLineEdit(user, this);
    user_->setObjectName(QStringLiteral("user"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(said, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("&User name:"), this), 2, 0);
    grid->addWidget(user_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("&Password:"), this), 3, 0);
    grid->addWidget(password_, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 4, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (user.isEmpty() ? user_ : password_)->setFocus();
}

// The typed password goes with the dialog, its characters overwritten.
LoginDialog::~LoginDialog()
{
    QString typed = password_->text();
    typed.fill(u'\0');
    password_->clear();
}

QString quotedName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QueryDialog::QueryDialog(const QString& source, database::Catalog& catalog, const QString& lastStatement,
                         QWidget* parent)
    : QDialog(parent), catalog_(catalog)
{
    setWindowTitle(QStringLiteral("Database Query"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Connected to %1. Double-click a table or column to insert its name.")
                                     .arg(source.isEmpty() ? QStringLiteral("the database") : source.toHtmlEscaped()),
                                 this));
    auto* split = new QSplitter(this);
    tables_ = new QTreeWidget(split);
    tables_->setObjectName(QStringLiteral("tables"));
    tables_->setHeaderLabel(QStringLiteral("Tables and columns"));
    editor_ = new QPlainTextEdit(split);
    editor_->setObjectName(QStringLiteral("statement"));
    editor_->setPlaceholderText(QStringLiteral("SELECT ... FROM ..."));
    // Tab leaves for the buttons; statements need no tab characters.
    editor_->setTabChangesFocus(true);
    editor_->setPlainText(lastStatement);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(QStringLiteral("&Run"), QDialogButtonBox::AcceptRole)->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    tableList_ = catalog_.tables();
    for (std::size_t i = 0; i < tableList_.size(); ++i) {
        const database::Table& t = tableList_[i];
        auto* item = new QTreeWidgetItem(
            tables_, {t.schema.isEmpty() || t.schema == QLatin1String("public") ? t.name : t.schema + u'.' + t.name});
        item->setData(0, Qt::UserRole, int(i));
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // Columns are asked for when a table opens: a server may hold many.
    connect(tables_, &QTreeWidget::itemExpanded, this, &QueryDialog::fillColumns);
    connect(tables_, &QTreeWidget::itemDoubleClicked, this, &QueryDialog::insertName);
    resize(640, 420);
    editor_->setFocus();
}

void QueryDialog::fillColumns(QTreeWidgetItem* item)
{
    if (item->parent() || item->childCount() > 0)
        return;
    const database::Table& t = tableList_[std::size_t(item->data(0, Qt::UserRole).toInt())];
    QStringList columns;
    try {
        columns = catalog_.columns(t);
    } catch (const database::DatabaseError&) {
        // The list is a help for writing; the statement is what counts.
    }
    for (const QString& c : columns)
        new QTreeWidgetItem(item, {c});
    if (columns.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void QueryDialog::insertName(QTreeWidgetItem* item)
{
    QString name;
    if (item->parent()) {
        name = quotedName(item->text(0));
    } else {
        const database::Table& t = tableList_[std::size_t(item->data(0, Qt::UserRole).toInt())];
        name = t.schema.isEmpty() || t.schema == QLatin1String("public")
                   ? quotedName(t.name)
                   : quotedName(t.schema) + u'.' + quotedName(t.name);
    }
    editor_->insertPlainText(name);
    editor_->setFocus();
}

QString QueryDialog::statement() const { return editor_->toPlainText().trimmed(); }

QtDatabaseDialogs::~QtDatabaseDialogs() { delete progress_; }

std::optional<database::DatabaseDialogs::SourceChoice>
QtDatabaseDialogs::chooseSource(const std::vector<database::DataSource>& sources)
{
    ConnectDialog dialog(sources, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

std::optional<database::DatabaseDialogs::Credentials>
QtDatabaseDialogs::askCredentials(const QString& source, const QString& user, const QString& message)
{
    LoginDialog dialog(source, user, message, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Credentials{dialog.userEdit()->text(), dialog.passwordEdit()->text()};
}

std::optional<QString> QtDatabaseDialogs::askStatement(const QString& source, database::Catalog& catalog)
{
    QueryDialog dialog(source, catalog, lastStatement_, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    lastStatement_ = dialog.statement();
    return lastStatement_;
}

void QtDatabaseDialogs::beginFetch()
{
    delete progress_;
    progress_ = new QProgressDialog(QStringLiteral("Fetching rows..."), QStringLiteral("Cancel"), 0, 0, parent_);
    progress_->setWindowTitle(QStringLiteral("Database Query"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // The window shows itself only for values past the first, which a fetch
    // of unknown length never has: it is shown here after half a second.
    progress_->setMinimumDuration(std::numeric_limits<int>::max());
    progress_->hide();
    fetchClock_.start();
}

bool QtDatabaseDialogs::fetchProgress(std::int64_t rows)
{
    if (!progress_)
        return true;
    if (!progress_->isVisible()) {
        if (fetchClock_.elapsed() < 500)
            return true;
        progress_->show();
    }
    progress_->setLabelText(QStringLiteral("%L1 rows fetched...").arg(rows));
    // Lets the window paint, move its bar and take the click on Cancel.
    QCoreApplication::processEvents();
    return !progress_->wasCanceled();
}

void QtDatabaseDialogs::endFetch()
{
    delete progress_;
    progress_ = nullptr;
}

namespace {

QWidget* openNotice(const QString& text, QWidget* parent)
{
    auto* box =
        new QMessageBox(QMessageBox::Information, QStringLiteral("Database Query"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace

void QtDatabaseDialogs::rowsChanged(std::int64_t rows)
{
    const QString text = rows < 0    ? QStringLiteral("The statement ran.")
                         : rows == 1 ? QStringLiteral("The statement changed 1 row.")
                                     : QStringLiteral("The statement changed %L1 rows.").arg(rows);
    if (notice_)
        notice_->close();
    notice_ = openNotice(text, parent_);
}

void QtDatabaseDialogs::resultCut(int rowsPlaced, int columnsPlaced, bool rowsCut, bool columnsCut)
{
    QStringList cut;
    if (rowsCut)
        cut << QStringLiteral("the rows after the first %L1").arg(rowsPlaced);
    if (columnsCut)
        cut << QStringLiteral("the columns after the first %L1").arg(columnsPlaced);
    if (notice_)
        notice_->close();
    notice_ = openNotice(QStringLiteral("The result is larger than the sheet has room for from that cell: %1 "
                                        "were left out.")
                             .arg(cut.join(QStringLiteral(" and "))),
                         parent_);
}

} // namespace sheet::dialogs
