// The colour button and the colour conversions.
#include "dialogs/color_button.h"

#include <QColorDialog>
#include <QPixmap>

namespace sheet::dialogs {

QColor toQColor(std::uint32_t bgr) { return QColor(int(bgr & 0xff), int(bgr >> 8 & 0xff), int(bgr >> 16 & 0xff)); }

std::uint32_t fromQColor(const QColor& c)
{
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

ColorButton::ColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    connect(this, &QPushButton::clicked, this, &ColorButton::choose);
    setColor(0);
}

void ColorButton::setColor(std::uint32_t bgr)
{
    color_ = bgr;
    QPixmap swatch(16, 16);
    swatch.fill(toQColor(bgr));
    setIcon(QIcon(swatch));
    emit colorChanged();
}

void ColorButton::choose()
{
    const QColor c = QColorDialog::getColor(toQColor(color_), this, text().remove(QLatin1Char('&')),
                                            QColorDialog::DontUseNativeDialog);
    if (c.isValid())
        setColor(fromQColor(c));
}

} // namespace sheet::dialogs
