#include "platform/widgets/labeled_edit.h"

#include <QPainter>

namespace platform {

void TShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const int flags = int(alignment()) | Qt::TextShowMnemonic;
    if (shadow_.isValid()) {
        p.setPen(shadow_);
        p.drawText(rect().translated(1, 1), flags, text());
    }
    p.setPen(color_);
    p.drawText(rect(), flags, text());
}

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new TShadowLabel(parent))
{
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setBuddy(this);
}

void TLabeledEdit::place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    placeLabel();
}

void TLabeledEdit::moveEvent(QMoveEvent* e)
{
    QLineEdit::moveEvent(e);
    placeLabel();
}

void TLabeledEdit::placeLabel()
{
    const int h = label_->fontMetrics().height();
    const int w = std::max(label_->fontMetrics().horizontalAdvance(label_->text()) + 2, 10);
    label_->setGeometry(x(), y() - spacing_ - h, w, h);
}

} // namespace platform
