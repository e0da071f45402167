// The calculation dialog (calculation_dialog.h).
#include "dialogs/calculation_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sheet::dialogs {

CalculationDialog::CalculationDialog(const CalcSettings& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calculation"));
    auto* layout = new QVBoxLayout(this);
    auto* modeBox = new QGroupBox(QStringLiteral("Calculation"), this);
    auto* mode = new QVBoxLayout(modeBox);
    automatic_ = new QRadioButton(QStringLiteral("&Automatic"), modeBox);
    manual_ = new QRadioButton(QStringLiteral("&Manual (F9 calculates)"), modeBox);
    mode->addWidget(automatic_);
    mode->addWidget(manual_);
    (current.manual ? manual_ : automatic_)->setChecked(true);
    layout->addWidget(modeBox);

    auto* iterationBox = new QGroupBox(QStringLiteral("Circular references"), this);
    auto* form = new QFormLayout(iterationBox);
    iterate_ = new QCheckBox(QStringLiteral("&Iterate"), iterationBox);
    count_ = new QSpinBox(iterationBox);
    count_->setRange(1, 32767);
    change_ = new QDoubleSpinBox(iterationBox);
    change_->setDecimals(6);
    change_->setRange(0, 1e9);
    change_->setSingleStep(0.001);
    iterate_->setChecked(current.iterate);
    count_->setValue(current.maxIterations);
    change_->setValue(current.maxChange);
    form->addRow(iterate_);
    form->addRow(QStringLiteral("Maximum &iterations:"), count_);
    form->addRow(QStringLiteral("Maximum &change:"), change_);
    const auto follow = [this] {
        count_->setEnabled(iterate_->isChecked());
        change_->setEnabled(iterate_->isChecked());
    };
    connect(iterate_, &QCheckBox::toggled, this, follow);
    follow();
    layout->addWidget(iterationBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CalcSettings CalculationDialog::settings() const
{
    return {manual_->isChecked(), iterate_->isChecked(), count_->value(), change_->value()};
}

} // namespace sheet::dialogs
