// A kept layout measures what the font's metrics measure and draws the
// pixels that drawing the text itself draws, for texts of every kind and in
// the fonts of several zoom steps; a text that looks like markup stays
// plain text.
#include "view/text_layouts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace sheet::view {
namespace {

QImage drawn(const QString& text, const QFont& font, bool kept)
{
    QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font);
    const int baseline = 5 + fm.ascent();
    if (kept)
        TextLayouts::draw(p, 3, baseline, fm.ascent(), TextLayouts::of(text, font, TextLayouts::fontKey(p, font)));
    else
        p.drawText(QPoint(3, baseline), text);
    return image;
}

TEST(TextLayouts, MeasureAndDrawAsTheTextItself)
{
    const QStringList texts = {QStringLiteral("Item 1234"),   QStringLiteral("-1,234.5678"),
                               QStringLiteral("WWWWiiii"),    QStringLiteral("<b>not bold</b> & more"),
                               QStringLiteral("Größe ÆØÅ é"), QStringLiteral("  leading and trailing  "),
                               QStringLiteral("#DIV/0!")};
    for (const int pixels : {7, 11, 13, 17, 26}) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(pixels);
        for (const QString& text : texts) {
            QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            const TextLayouts::Laid& laid = TextLayouts::of(text, font, TextLayouts::fontKey(p, font));
            EXPECT_EQ(laid.width, QFontMetrics(font).horizontalAdvance(text)) << pixels << " " << text.toStdString();
            p.end();
            // Twice: the second time comes from the cache.
            for (int round = 0; round < 2; ++round)
                EXPECT_EQ(drawn(text, font, true), drawn(text, font, false))
                    << pixels << " " << text.toStdString() << " round " << round;
        }
    }
}

} // namespace
} // namespace sheet::view
