// The border dialog's boxes and its choice.
#include "dialogs/border_dialog.h"

#include "dialogs/color_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace sheet::dialogs {

BorderDialog::BorderDialog(QWidget* parent)
    : QDialog(parent), outline_(new QCheckBox(tr("&Outline"), this)), line_(new QComboBox(this)),
      color_(new ColorButton(tr("&Colour..."), this))
{
    setWindowTitle(tr("Border"));
    auto* box = new QGroupBox(tr("Border"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(outline_);
    const QString names[] = {tr("&Left"), tr("&Right"), tr("&Top"), tr("&Bottom")};
    for (int i = 0; i < 4; ++i) {
        sides_[std::size_t(i)] = new QCheckBox(names[i], box);
        boxLayout->addWidget(sides_[std::size_t(i)]);
    }
    const QString lines[] = {tr("None"),   tr("Thin"),  tr("Medium"), tr("Dashed"),
                             tr("Dotted"), tr("Thick"), tr("Double"), tr("Hair")};
    for (int i = 0; i <= kLastBorderLine; ++i)
        line_->addItem(lines[i], i);
    line_->setCurrentIndex(kBorderThin);
    auto* form = new QFormLayout;
    form->addRow(tr("&Style:"), line_);
    form->addRow(tr("Colour:"), color_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void BorderDialog::setBorders(const std::array<CellBorder, 4>& current)
{
    for (const CellBorder& b : current) {
        if (b.line != kBorderNone) {
            line_->setCurrentIndex(b.line);
            color_->setColor(b.color);
            break;
        }
    }
}

dispatch::BorderChoice BorderDialog::choice() const
{
    dispatch::BorderChoice c;
    const CellBorder border{std::uint8_t(line_->currentData().toInt()), color_->color()};
    if (outline_->isChecked())
        c.outline = border;
    for (int i = 0; i < 4; ++i)
        if (sides_[std::size_t(i)]->isChecked())
            c.sides[std::size_t(i)] = border;
    return c;
}

} // namespace sheet::dialogs
