// SVG pictures go into some files with a bitmap beside them, for readers
// that cannot draw SVG. Drawing one needs Qt's GUI libraries, which the file
// formats do not link; the control, which has them, hands its renderer in
// when it starts. Without one (the converter, which runs without a
// display) the bitmap is a transparent pixel, stretched over the picture's
// place, and the SVG beside it stays the picture.
#pragma once

#include <QByteArray>

namespace sheet::io {

// PNG bytes of svg drawn at that size in pixels; empty when it cannot.
using SvgToPng = QByteArray (*)(const QByteArray& svg, int widthPx, int heightPx);

void setSvgToPng(SvgToPng render);

// The picture as PNG through the renderer handed in, or a transparent pixel.
QByteArray pngOfSvg(const QByteArray& svg, int widthPx, int heightPx);

// A PNG of one transparent pixel.
QByteArray transparentPng();

} // namespace sheet::io
