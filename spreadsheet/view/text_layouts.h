// Cell texts laid out once and kept between paints. Drawing a cell's text
// used to shape it twice (once to measure it, once to draw it) on every
// paint; a laid-out text is now measured and drawn from the same layout,
// and a view painted again (a repaint, a scroll by a few rows, a selection
// move) draws the texts it showed before without shaping them again.
//
// A layout is kept for its text, its font (family, size, weight, style and
// the rest, as QFont::key names them) and the resolution of the device it
// is drawn on; anything else about a cell (its width, its alignment, its
// colour) only moves or clips the drawn layout, so it is no part of the key.
// A cell whose text changes simply asks for the new text. The cache holds
// a few screens of texts and drops the ones used longest ago.
#pragma once

#include <QFont>
#include <QPainter>
#include <QStaticText>
#include <QString>

namespace sheet::view {

class TextLayouts
{
public:
    struct Laid
    {
        QStaticText text;
        int width = 0; // the advance, as QFontMetrics::horizontalAdvance gives it
    };

    // The painter's current font as the cache keys it (taken once a paint).
    static QString fontKey(const QPainter& p, const QFont& font);
    // The text laid out in font for p's device; valid until the next call.
    static const Laid& of(const QString& text, const QFont& font, const QString& fontKey);
    // Draws a layout with its baseline at baseline.
    static void draw(QPainter& p, int x, int baseline, int ascent, const Laid& laid)
    {
        p.drawStaticText(QPoint(x, baseline - ascent), laid.text);
    }
};

} // namespace sheet::view
