// The size and protection dialogs on Qt's widgets.
#include "dialogs/structure_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace sheet::dialogs {

namespace {

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

SizeDialog::SizeDialog(QWidget* parent, const QString& title, const QString& label, double value, double maximum)
    : QDialog(parent), field_(new QDoubleSpinBox(this))
{
    setWindowTitle(title);
    field_->setObjectName(QStringLiteral("size"));
    field_->setDecimals(2);
    field_->setRange(0, maximum);
    field_->setValue(value);
    field_->selectAll();
    auto* form = new QFormLayout;
    form->addRow(label, field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

double SizeDialog::value() const { return field_->value(); }

ProtectionDialog::ProtectionDialog(QWidget* parent, const dispatch::ProtectionChoice& current)
    : QDialog(parent), locked_(new QCheckBox(tr("&Locked"), this)), hidden_(new QCheckBox(tr("&Hidden"), this))
{
    setWindowTitle(tr("Protection"));
    locked_->setObjectName(QStringLiteral("locked"));
    hidden_->setObjectName(QStringLiteral("hidden"));
    locked_->setChecked(current.locked);
    hidden_->setChecked(current.hidden);
    auto* note = new QLabel(tr("Locked cells refuse changes and hidden cells keep their formulas out of the edit bar "
                               "while the sheet is protected."),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(locked_);
    layout->addWidget(hidden_);
    layout->addWidget(note);
    layout->addWidget(okCancel(this));
}

dispatch::ProtectionChoice ProtectionDialog::choice() const { return {locked_->isChecked(), hidden_->isChecked()}; }

std::optional<double> QtStructureDialogs::chooseRowHeight(double points)
{
    SizeDialog d(parent_, QObject::tr("Row Height"), QObject::tr("Row height (points):"), points, 409);
    return d.exec() == QDialog::Accepted ? std::optional<double>(d.value()) : std::nullopt;
}

std::optional<double> QtStructureDialogs::chooseColumnWidth(double characters)
{
    SizeDialog d(parent_, QObject::tr("Column Width"), QObject::tr("Column width (characters):"), characters, 255);
    return d.exec() == QDialog::Accepted ? std::optional<double>(d.value()) : std::nullopt;
}

std::optional<dispatch::ProtectionChoice>
QtStructureDialogs::chooseProtection(const dispatch::ProtectionChoice& current)
{
    ProtectionDialog d(parent_, current);
    return d.exec() == QDialog::Accepted ? std::optional<dispatch::ProtectionChoice>(d.choice()) : std::nullopt;
}

} // namespace sheet::dialogs
