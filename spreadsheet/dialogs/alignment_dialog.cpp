// The alignment dialog's groups; each button's id is its alignment code.
#include "dialogs/alignment_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sheet::dialogs {

AlignmentDialog::AlignmentDialog(QWidget* parent)
    : QDialog(parent), horizontal_(new QButtonGroup(this)), vertical_(new QButtonGroup(this)),
      wrap_(new QCheckBox(tr("&Wrap Text"), this))
{
    setWindowTitle(tr("Alignment"));
    auto* hBox = new QGroupBox(tr("Horizontal"), this);
    auto* hLayout = new QVBoxLayout(hBox);
    const std::pair<int, QString> horizontal[] = {
        {kAlignGeneral, tr("&General")},
        {kAlignLeft, tr("&Left")},
        {kAlignCenter, tr("&Center")},
        {kAlignRight, tr("&Right")},
        {kAlignFill, tr("&Fill")},
        {kAlignJustify, tr("&Justify")},
        {kAlignCenterAcross, tr("Center &across selection")},
    };
    for (const auto& [code, text] : horizontal) {
        auto* b = new QRadioButton(text, hBox);
        horizontal_->addButton(b, code);
        hLayout->addWidget(b);
    }
    auto* vBox = new QGroupBox(tr("Vertical"), this);
    auto* vLayout = new QVBoxLayout(vBox);
    const std::pair<int, QString> vertical[] = {
        {kAlignTop, tr("&Top")}, {kAlignMiddle, tr("Cent&er")}, {kAlignBottom, tr("&Bottom")}};
    for (const auto& [code, text] : vertical) {
        auto* b = new QRadioButton(text, vBox);
        vertical_->addButton(b, code);
        vLayout->addWidget(b);
    }
    vLayout->addStretch();
    vLayout->addWidget(wrap_);
    auto* groups = new QHBoxLayout;
    groups->addWidget(hBox);
    groups->addWidget(vBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    setAlignment(CellAlignment{});
}

void AlignmentDialog::setAlignment(const CellAlignment& a)
{
    if (QAbstractButton* b = horizontal_->button(a.horizontal))
        b->setChecked(true);
    if (QAbstractButton* b = vertical_->button(a.vertical))
        b->setChecked(true);
    wrap_->setChecked(a.wrap);
    orientation_ = a.orientation;
}

CellAlignment AlignmentDialog::alignment() const
{
    return CellAlignment{
        std::int16_t(horizontal_->checkedId() > 0 ? horizontal_->checkedId() : kAlignGeneral), wrap_->isChecked(),
        std::int16_t(vertical_->checkedId() > 0 ? vertical_->checkedId() : kAlignBottom), orientation_};
}

} // namespace sheet::dialogs
