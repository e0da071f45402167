// Painting of the status bar's panels, each with a sunken line around it.
#include "calcora/shell/status_bar.h"

#include <QPainter>

TStatusBar::TStatusBar(const QVector<int>& panelWidths, QWidget* parent) : QWidget(parent), widths_(panelWidths)
{
    for (int i = 0; i < widths_.size(); ++i)
        texts_ << QString();
    setAutoFillBackground(false);
}

void TStatusBar::setPanelText(int index, const QString& text)
{
    if (texts_.at(index) == text)
        return;
    texts_[index] = text;
    update();
}

void TStatusBar::setSimplePanel(bool on)
{
    if (simple_ == on)
        return;
    simple_ = on;
    update();
}

void TStatusBar::setSimpleText(const QString& text)
{
    simpleText_ = text;
    update();
}

QSize TStatusBar::sizeHint() const { return {200, fontMetrics().height() + 8}; }

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    auto drawPanel = [&](const QRect& r, const QString& text) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    };
    const int top = 2;
    const int height = this->height() - 3;
    if (simple_) {
        drawPanel(QRect(1, top, width() - 2, height), simpleText_);
        return;
    }
    int left = 1;
    for (int i = 0; i < widths_.size(); ++i) {
        drawPanel(QRect(left, top, widths_[i] - 2, height), texts_[i]);
        left += widths_[i];
    }
}
