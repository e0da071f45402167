#include "platform/widgets/glyph_button.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

TGlyphButton::TGlyphButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TGlyphButton::enterEvent(QEnterEvent*)
{
    hover_ = true;
    update();
}

void TGlyphButton::leaveEvent(QEvent*)
{
    hover_ = false;
    update();
}

void TGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    const bool pressed = isDown();
    const QColor top =
        pressed ? QColor(200, 200, 196) : (hover_ && isEnabled() ? QColor(255, 255, 250) : QColor(246, 245, 240));
    const QColor bottom = pressed ? QColor(236, 235, 230) : QColor(214, 210, 198);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(r, fill);
    p.setPen(isEnabled() ? QColor(90, 90, 90) : QColor(160, 160, 160));
    p.drawRect(r);
    QRect textRect = rect();
    if (pressed)
        textRect.translate(1, 1);
    p.setFont(font());
    const QColor textColor = isEnabled() ? textColor_ : QColor(150, 150, 150);
    p.setPen(textColor);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

TSmallToolButton::TSmallToolButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), glyph_(glyph)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(glyph == Glyph::Close ? QStringLiteral("Close") : QStringLiteral("Minimize"));
}

void TSmallToolButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isDown())
        p.fillRect(r, color_.darker(300));
    p.setPen(QPen(color_, 1));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QPen(color_, 1.6, Qt::SolidLine, Qt::RoundCap));
    const qreal m = r.width() * 0.28;
    const QRectF g = r.adjusted(m, m, -m, -m);
    if (glyph_ == Glyph::Close) {
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
    } else {
        p.drawLine(QPointF(g.left(), g.bottom()), QPointF(g.right(), g.bottom()));
    }
}

} // namespace platform
