// The defined-names dialog (names_dialog.h).
#include "dialogs/names_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sheet::dialogs {

NamesDialog::NamesDialog(const dispatch::NameEditing& editing, QWidget* parent) : QDialog(parent), editing_(editing)
{
    setWindowTitle(QStringLiteral("Defined Names"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    layout->addWidget(list_);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    formula_ = new QLineEdit(editing.suggested, this);
    scope_ = new QComboBox(this);
    scope_->addItems(editing.scopes);
    scope_->setCurrentIndex(editing.currentScope + 1);
    form->addRow(QStringLiteral("&Name:"), name_);
    form->addRow(QStringLiteral("&Refers to:"), formula_);
    form->addRow(QStringLiteral("&Scope:"), scope_);
    layout->addLayout(form);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(message_);
    auto* row = new QHBoxLayout;
    define_ = new QPushButton(QStringLiteral("&Add / Change"), this);
    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    row->addWidget(define_);
    row->addWidget(delete_);
    row->addStretch();
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    row->addWidget(close);
    layout->addLayout(row);
    define_->setDefault(true);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(define_, &QPushButton::clicked, this, &NamesDialog::defineName);
    connect(delete_, &QPushButton::clicked, this, &NamesDialog::deleteName);
    connect(list_, &QListWidget::currentRowChanged, this, &NamesDialog::showChosen);
    refresh();
    // The list, given the focus, would make its first name current and so
    // replace the suggested reference before the user chose anything.
    name_->setFocus();
}

void NamesDialog::refresh(const QString& select, int selectScope)
{
    names_ = editing_.names();
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const DefinedName& n : names_) {
        const QString scope = editing_.scopes.value(n.scope + 1);
        list_->addItem(QStringLiteral("%1 (%2)  =%3").arg(n.name, scope, n.formula));
        if (n.scope == selectScope && n.name.compare(select, Qt::CaseInsensitive) == 0)
            list_->setCurrentRow(list_->count() - 1);
    }
    delete_->setEnabled(list_->currentRow() >= 0);
}

void NamesDialog::showChosen()
{
    const int row = list_->currentRow();
    delete_->setEnabled(row >= 0);
    if (row < 0 || std::size_t(row) >= names_.size())
        return;
    const DefinedName& n = names_[std::size_t(row)];
    name_->setText(n.name);
    formula_->setText(n.formula);
    scope_->setCurrentIndex(n.scope + 1);
    message_->clear();
}

void NamesDialog::defineName()
{
    const QString name = name_->text().trimmed();
    const int scope = scope_->currentIndex() - 1;
    const QString error = editing_.define(name, formula_->text(), scope);
    message_->setText(error);
    if (error.isEmpty())
        refresh(name, scope);
}

void NamesDialog::deleteName()
{
    const int row = list_->currentRow();
    if (row < 0 || std::size_t(row) >= names_.size())
        return;
    const DefinedName n = names_[std::size_t(row)];
    message_->setText(editing_.remove(n.name, n.scope));
    refresh();
}

} // namespace sheet::dialogs
