#include "platform/widgets/container.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace platform {

void startWindowMove(QWidget* anyWidgetOfWindow)
{
    QWidget* top = anyWidgetOfWindow->window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* handle = top->windowHandle())
        handle->startSystemMove();
}

TContainer::TContainer(QWidget* parent) : QWidget(parent) {}

void TContainer::setBackground(const QColor& c)
{
    background_ = c;
    update();
}

void TContainer::setBorder(const QColor& c, int width)
{
    border_ = c;
    borderWidth_ = width;
    update();
}

void TContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), border_);
    p.fillRect(rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_), background_);
}

void TContainer::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    emit mouseDown(e->button());
}

TRoundPanel::TRoundPanel(QWidget* parent) : QWidget(parent) {}

void TRoundPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), outer_);
    p.setRenderHint(QPainter::Antialiasing, antialiased_);
    const qreal half = borderWidth_ / 2.0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    const qreal radius = cornerWidth_ / 2.0;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, background_);
    if (borderWidth_ > 0) {
        p.setPen(QPen(border_, borderWidth_));
        p.drawPath(path);
    }
    if (!caption_.isEmpty()) {
        p.setFont(captionFont_);
        p.setPen(captionColor_);
        p.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

void TRoundPanel::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    emit mouseDown(e->button());
}

} // namespace platform
