// Command buttons of the borderless windows: a flat glyph button with a
// caption in a colour of its own (the letter after '&' is its access key and
// is drawn underlined), and the small close and minimise buttons.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace platform {

class TGlyphButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TGlyphButton(const QString& caption, QWidget* parent = nullptr);
    void setTextColor(const QColor& c)
    {
        textColor_ = c;
        update();
    }
    const QColor& textColor() const { return textColor_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QColor textColor_ = Qt::black;
    bool hover_ = false;
};

class TSmallToolButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Glyph
    {
        Close,
        Minimize
    };
    TSmallToolButton(Glyph glyph, QWidget* parent = nullptr);
    Glyph glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph glyph_;
    QColor color_ = Qt::white;
};

} // namespace platform
