// The Clear dialog: three choices, All first and chosen, OK and Cancel.
#include "dialogs/clear_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sheet::dialogs {

ClearDialog::ClearDialog(QWidget* parent) : QDialog(parent), group_(new QButtonGroup(this))
{
    setWindowTitle(tr("Clear"));
    auto* box = new QGroupBox(tr("Clear"), this);
    auto* inner = new QVBoxLayout(box);
    const std::pair<ClearWhat, QString> choices[] = {
        {ClearWhat::All, tr("&All")}, {ClearWhat::Formats, tr("&Formats")}, {ClearWhat::Contents, tr("&Contents")}};
    for (const auto& [what, text] : choices) {
        auto* b = new QRadioButton(text, box);
        b->setObjectName(QStringLiteral("clear%1").arg(int(what)));
        group_->addButton(b, int(what));
        inner->addWidget(b);
    }
    group_->button(int(ClearWhat::All))->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
}

ClearWhat ClearDialog::choice() const { return ClearWhat(group_->checkedId()); }

void ClearDialog::setChoice(ClearWhat what) { group_->button(int(what))->setChecked(true); }

} // namespace sheet::dialogs
