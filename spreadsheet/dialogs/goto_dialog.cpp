// The go-to dialog (goto_dialog.h).
#include "dialogs/goto_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace sheet::dialogs {

GotoDialog::GotoDialog(const QStringList& names, std::function<QString(const QString&)> check, QWidget* parent)
    : QDialog(parent), check_(std::move(check))
{
    setWindowTitle(QStringLiteral("Go To"));
    auto* layout = new QVBoxLayout(this);
    auto* listLabel = new QLabel(QStringLiteral("&Go to:"), this);
    list_ = new QListWidget(this);
    list_->addItems(names);
    listLabel->setBuddy(list_);
    auto* referenceLabel = new QLabel(QStringLiteral("&Reference:"), this);
    reference_ = new QLineEdit(this);
    referenceLabel->setBuddy(reference_);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    for (QWidget* w :
         {static_cast<QWidget*>(listLabel), static_cast<QWidget*>(list_), static_cast<QWidget*>(referenceLabel),
          static_cast<QWidget*>(reference_), static_cast<QWidget*>(message_), static_cast<QWidget*>(buttons)})
        layout->addWidget(w);
    connect(buttons, &QDialogButtonBox::accepted, this, &GotoDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentTextChanged, reference_, &QLineEdit::setText);
    connect(list_, &QListWidget::itemDoubleClicked, this, &GotoDialog::accept);
    reference_->setFocus();
}

QString GotoDialog::reference() const { return reference_->text().trimmed(); }

void GotoDialog::accept()
{
    const QString error = check_(reference());
    if (!error.isEmpty()) {
        message_->setText(error);
        reference_->selectAll();
        reference_->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace sheet::dialogs
