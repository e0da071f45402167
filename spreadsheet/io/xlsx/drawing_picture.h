// Pictures in a drawing part: xdr:pic with its picture in xl/media. PNG,
// JPEG and GIF go as they are; an SVG goes as the svgBlip extension that
// newer spreadsheets write, beside a PNG drawn from it for readers that
// cannot draw SVG. Reading takes the SVG when it is there, else the bitmap.
#pragma once

#include "io/xlsx/drawing_kinds.h"

namespace sheet::xlsx {

extern const DrawingKind kPictureDrawing;

} // namespace sheet::xlsx
