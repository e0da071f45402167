// An edit box with its label standing above it, a few pixels away, the label
// moving with the box. Labels may draw their text over a shadow.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>

namespace platform {

class TShadowLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setShadow(const QColor& c)
    {
        shadow_ = c;
        update();
    }
    void setTextColor(const QColor& c)
    {
        color_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor shadow_;
    QColor color_ = Qt::black;
};

class TLabeledEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget* parent);
    TShadowLabel* EditLabel() const { return label_; }
    // Places the box and its label above it.
    void place(int left, int top, int width, int height);

protected:
    void moveEvent(QMoveEvent* e) override;

private:
    void placeLabel();
    TShadowLabel* label_;
    int spacing_ = 3;
};

} // namespace platform
