// The edit bar's two boxes.
#include "view/edit_bar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace sheet::view {

EditBar::EditBar(QWidget* parent)
    : QWidget(parent), name_(new QLineEdit(this)), content_(new QLineEdit(this)),
      pending_(new QLabel(QStringLiteral("Calculate"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    name_->setFixedWidth(90);
    name_->setObjectName(QStringLiteral("nameBox"));
    content_->setObjectName(QStringLiteral("contentEdit"));
    row->addWidget(name_);
    row->addWidget(content_, 1);
    pending_->setObjectName(QStringLiteral("calculatePending"));
    pending_->setToolTip(QStringLiteral("Formulas wait to be calculated: press F9"));
    pending_->hide();
    row->addWidget(pending_);
}

void EditBar::showCalculationPending(bool pending) { pending_->setVisible(pending); }

void EditBar::display(const QString& reference, const QString& content)
{
    name_->setText(reference);
    if (content_->text() != content) // keeps the caret of an unchanged text
        content_->setText(content);
}

} // namespace sheet::view
