// Drawing one printed page: the cells of the page through the sheet renderer
// at the print scale, placed within the margins (centred when asked), and
// the header and footer texts. It draws on any painter, given where the
// paper lies in the painter's coordinates and the device's dots per inch,
// so that a printer page, a PDF page and a picture get the same drawing.
#pragma once

#include "print/header_footer.h"
#include "print/page_layout.h"
#include "view/sheet_renderer.h"

#include <QPainter>
#include <QRectF>

namespace sheet::print {

void paintPage(QPainter& painter, const QRectF& paper, double dpi, const Workbook& wb, const SheetPages& pages,
               int index, const PageFacts& facts);

// A block of cells drawn scaled into a rectangle, for RenderToDC.
struct BlockRequest
{
    int firstRow = 0; // 0-based
    int firstCol = 0;
    int rows = 0; // below 1: an empty page
    int cols = 0;
    bool headings = true;  // as the page setup prints them; else none
    bool gridLines = true; // as the page setup prints them; else none
    int maxZoom = 100;     // percent
    bool clear = true;     // white under all of target, not only the block
};
struct BlockDrawn
{
    int rows = 0, cols = 0, zoom = 0;
};
BlockDrawn renderBlock(QPainter& painter, const QRect& target, const Workbook& wb, int sheet, const BlockRequest& r);

// The renderer's options for printed cells: the page setup's headings and
// grid lines, on white.
view::RenderOptions printOptions(const PageSetup& setup);

} // namespace sheet::print
