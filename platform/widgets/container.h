// Painted stand-ins for the window furniture of the programs: a plain
// container with a border, a rounded panel with an optional caption, a glyph
// command button and the small close and minimise buttons of a borderless
// window. A press on a container or a panel is reported, so that the window
// can let the system move it as if by its title bar.
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// Hands the mouse to the window system, which then drags the window.
void startWindowMove(QWidget* anyWidgetOfWindow);

class TContainer : public QWidget
{
    Q_OBJECT
public:
    explicit TContainer(QWidget* parent = nullptr);
    void setBackground(const QColor& c);
    void setBorder(const QColor& c, int width);

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor background_ = Qt::white;
    QColor border_ = Qt::black;
    int borderWidth_ = 1;
};

class TRoundPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TRoundPanel(QWidget* parent = nullptr);

    void setCaption(const QString& text)
    {
        caption_ = text;
        update();
    }
    const QString& caption() const { return caption_; }
    void setCaptionFont(const QFont& f)
    {
        captionFont_ = f;
        update();
    }
    void setCaptionColor(const QColor& c)
    {
        captionColor_ = c;
        update();
    }
    void setBackground(const QColor& c)
    {
        background_ = c;
        update();
    }
    void setOuterColor(const QColor& c)
    {
        outer_ = c;
        update();
    }
    void setBorder(const QColor& c, int width)
    {
        border_ = c;
        borderWidth_ = width;
        update();
    }
    void setCornerWidth(int w)
    {
        cornerWidth_ = w;
        update();
    }
    void setAntialiased(bool on)
    {
        antialiased_ = on;
        update();
    }
    // Labels inside the panel draw their text over a shadow of this colour;
    // an invalid colour means no shadow.
    void setTextShadow(const QColor& c) { shadow_ = c; }
    const QColor& textShadow() const { return shadow_; }

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString caption_;
    QFont captionFont_;
    QColor captionColor_ = Qt::black;
    QColor background_ = QColor(239, 235, 222);
    QColor outer_ = Qt::white;
    QColor border_ = Qt::black;
    QColor shadow_;
    int borderWidth_ = 1;
    int cornerWidth_ = 20;
    bool antialiased_ = true;
};

} // namespace platform
