// A push button that shows a colour and lets the user pick another, and
// the conversions between the control's 0x00BBGGRR colours and QColor.
#pragma once

#include <QColor>
#include <QPushButton>
#include <cstdint>

namespace sheet::dialogs {

QColor toQColor(std::uint32_t bgr);
std::uint32_t fromQColor(const QColor& c);

class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorButton(const QString& text, QWidget* parent = nullptr);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t bgr);

signals:
    void colorChanged();

private:
    void choose();
    std::uint32_t color_ = 0;
};

} // namespace sheet::dialogs
