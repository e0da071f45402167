// The validation rule dialog (validation_dialog.h).
#include "dialogs/validation_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sheet::dialogs {
namespace {

using K = ValidationRule::Kind;
using O = ValidationRule::Operator;

QWidget* settingsPage(QWidget* parent, QFormLayout*& form)
{
    auto* page = new QWidget(parent);
    form = new QFormLayout(page);
    return page;
}

} // namespace

ValidationDialog::ValidationDialog(const ValidationRule& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Validation Rule"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    QFormLayout* form = nullptr;
    tabs->addTab(settingsPage(tabs, form), QStringLiteral("Settings"));
    kind_ = new QComboBox;
    for (const char* k : {"Any value", "Whole number", "Decimal", "List", "Date", "Time", "Text length", "Custom"})
        kind_->addItem(QString::fromLatin1(k));
    op_ = new QComboBox;
    for (const char* o : {"between", "not between", "equal to", "not equal to", "greater than", "less than",
                          "greater than or equal to", "less than or equal to"})
        op_->addItem(QString::fromLatin1(o));
    first_ = new QLineEdit;
    second_ = new QLineEdit;
    firstLabel_ = new QLabel;
    secondLabel_ = new QLabel(QStringLiteral("Ma&ximum:"));
    firstLabel_->setBuddy(first_);
    secondLabel_->setBuddy(second_);
    blank_ = new QCheckBox(QStringLiteral("Ignore &blank"));
    dropDown_ = new QCheckBox(QStringLiteral("In-cell &drop-down"));
    auto* kindLabel = new QLabel(QStringLiteral("&Allow:"));
    kindLabel->setBuddy(kind_);
    auto* opLabel = new QLabel(QStringLiteral("D&ata:"));
    opLabel->setBuddy(op_);
    form->addRow(kindLabel, kind_);
    form->addRow(opLabel, op_);
    form->addRow(firstLabel_, first_);
    form->addRow(secondLabel_, second_);
    form->addRow(blank_);
    form->addRow(dropDown_);

    tabs->addTab(settingsPage(tabs, form), QStringLiteral("Input Message"));
    showInput_ = new QCheckBox(QStringLiteral("&Show the message when the cell is selected"));
    inputTitle_ = new QLineEdit;
    inputMessage_ = new QPlainTextEdit;
    form->addRow(showInput_);
    form->addRow(QStringLiteral("Title:"), inputTitle_);
    form->addRow(QStringLiteral("Message:"), inputMessage_);

    tabs->addTab(settingsPage(tabs, form), QStringLiteral("Error Alert"));
    showError_ = new QCheckBox(QStringLiteral("Show an &error alert after invalid data is entered"));
    alert_ = new QComboBox;
    alert_->addItems({QStringLiteral("Stop"), QStringLiteral("Warning"), QStringLiteral("Information")});
    errorTitle_ = new QLineEdit;
    errorMessage_ = new QPlainTextEdit;
    form->addRow(showError_);
    form->addRow(QStringLiteral("Style:"), alert_);
    form->addRow(QStringLiteral("Title:"), errorTitle_);
    form->addRow(QStringLiteral("Message:"), errorMessage_);

    kind_->setCurrentIndex(int(current.kind));
    op_->setCurrentIndex(int(current.op));
    first_->setText(current.formula1);
    second_->setText(current.formula2);
    blank_->setChecked(current.allowBlank);
    dropDown_->setChecked(current.dropDown);
    showInput_->setChecked(current.showInput);
    inputTitle_->setText(current.inputTitle);
    inputMessage_->setPlainText(current.inputMessage);
    showError_->setChecked(current.showError);
    alert_->setCurrentIndex(int(current.alert));
    errorTitle_->setText(current.errorTitle);
    errorMessage_->setPlainText(current.errorMessage);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* clear = buttons->addButton(QStringLiteral("C&lear All"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        kind_->setCurrentIndex(0);
        first_->clear();
        second_->clear();
        inputTitle_->clear();
        inputMessage_->clear();
        errorTitle_->clear();
        errorMessage_->clear();
    });
    connect(kind_, &QComboBox::currentIndexChanged, this, &ValidationDialog::follow);
    connect(op_, &QComboBox::currentIndexChanged, this, &ValidationDialog::follow);
    follow();
}

// Only the fields the chosen kind and comparison use are shown.
void ValidationDialog::follow()
{
    const K k = K(kind_->currentIndex());
    const bool compared = k != K::Any && k != K::List && k != K::Custom;
    const bool two = compared && (O(op_->currentIndex()) == O::Between || O(op_->currentIndex()) == O::NotBetween);
    op_->setEnabled(compared);
    first_->setEnabled(k != K::Any);
    firstLabel_->setText(k == K::List     ? QStringLiteral("&Source:")
                         : k == K::Custom ? QStringLiteral("&Formula:")
                         : two            ? QStringLiteral("&Minimum:")
                                          : QStringLiteral("&Value:"));
    second_->setVisible(two);
    secondLabel_->setVisible(two);
    dropDown_->setEnabled(k == K::List);
}

ValidationRule ValidationDialog::rule() const
{
    ValidationRule r;
    r.kind = K(kind_->currentIndex());
    r.op = O(op_->currentIndex());
    auto formula = [](const QLineEdit* e) {
        QString t = e->text().trimmed();
        return t.startsWith(u'=') ? t.mid(1) : t;
    };
    r.formula1 = r.kind == K::Any ? QString() : formula(first_);
    r.formula2 = !second_->isHidden() ? formula(second_) : QString();
    r.allowBlank = blank_->isChecked();
    r.dropDown = dropDown_->isChecked();
    r.showInput = showInput_->isChecked();
    r.inputTitle = inputTitle_->text();
    r.inputMessage = inputMessage_->toPlainText();
    r.showError = showError_->isChecked();
    r.alert = ValidationRule::Alert(alert_->currentIndex());
    r.errorTitle = errorTitle_->text();
    r.errorMessage = errorMessage_->toPlainText();
    return r;
}

} // namespace sheet::dialogs
