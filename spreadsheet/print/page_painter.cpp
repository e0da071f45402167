// One printed page.
#include "print/page_painter.h"

#include "view/sheet_renderer.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace sheet::print {
namespace {

void paintTextLine(QPainter& p, const QRectF& band, const HeaderFooterParts& parts, bool top)
{
    const Qt::Alignment v = top ? Qt::AlignTop : Qt::AlignBottom;
    p.drawText(band, int(Qt::AlignLeft | v | Qt::TextSingleLine), parts.left);
    p.drawText(band, int(Qt::AlignHCenter | v | Qt::TextSingleLine), parts.center);
    p.drawText(band, int(Qt::AlignRight | v | Qt::TextSingleLine), parts.right);
}

void paintHeaderFooter(QPainter& p, const QRectF& paper, double dpi, const Workbook& wb, const PageSetup& s,
                       const PageFacts& facts)
{
    const HeaderFooterParts header = expandHeaderFooter(wb.pageHeader(), facts);
    const HeaderFooterParts footer = expandHeaderFooter(wb.pageFooter(), facts);
    if (header.isEmpty() && footer.isEmpty())
        return;
    QFont font(wb.defaultFontName().isEmpty() ? QStringLiteral("Arial") : wb.defaultFontName());
    font.setPixelSize(std::max(1, int(std::lround(10.0 * dpi / 72.0)))); // 10 points
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    const double left = paper.left() + s.leftMargin * dpi;
    const double width = std::max(1.0, paper.width() - (s.leftMargin + s.rightMargin) * dpi);
    const double line = QFontMetricsF(font, p.device()).height();
    if (!header.isEmpty())
        paintTextLine(p, QRectF(left, paper.top() + s.headerMargin * dpi, width, line), header, true);
    if (!footer.isEmpty())
        paintTextLine(p, QRectF(left, paper.bottom() - s.footerMargin * dpi - line, width, line), footer, false);
    p.restore();
}

} // namespace

view::RenderOptions printOptions(const PageSetup& setup)
{
    view::RenderOptions o;
    o.showGridLines = setup.printGridLines;
    o.showRowHeading = setup.printRowHeading;
    o.showColHeading = setup.printColHeading;
    o.backColor = Qt::white;
    o.scale = 100;
    return o;
}

BlockDrawn renderBlock(QPainter& p, const QRect& target, const Workbook& wb, int sheet, const BlockRequest& r)
{
    if (r.clear)
        p.fillRect(target, Qt::white);
    BlockDrawn drawn;
    drawn.rows = std::clamp(r.rows, 0, kMaxRows - r.firstRow);
    drawn.cols = std::clamp(r.cols, 0, kMaxCols - r.firstCol);
    if (drawn.rows < 1 || drawn.cols < 1 || target.isEmpty())
        return drawn;
    const PageSetup& s = wb.sheet(sheet).pageSetup();
    view::RenderOptions o = printOptions(s);
    o.showRowHeading = r.headings && s.printRowHeading;
    o.showColHeading = r.headings && s.printColHeading;
    o.showGridLines = r.gridLines && s.printGridLines;
    o.scale = std::clamp(r.maxZoom, view::kMinScale, view::kMaxScale);
    const RangeAddress block{sheet, r.firstRow, r.firstCol, r.firstRow + drawn.rows - 1, r.firstCol + drawn.cols - 1};
    drawn.zoom = view::SheetRenderer::renderFitted(p, target, wb, sheet, block, o);
    return drawn;
}

void paintPage(QPainter& p, const QRectF& paper, double dpi, const Workbook& wb, const SheetPages& pages, int index,
               const PageFacts& facts)
{
    const PageSetup& s = pages.setup;
    const view::SheetRenderer renderer(wb, pages.sheet, printOptions(s));
    const view::GridLayout layout = renderer.blockLayout(pages.page(index));
    // Renderer pixels are 1/96 inch at 100 %; the page scales them to the
    // device and the print zoom.
    const double factor = dpi / view::kPixelsPerInch * pages.zoom / 100.0;
    const double roomWidth = paper.width() - (s.leftMargin + s.rightMargin) * dpi;
    const double roomHeight = paper.height() - (s.topMargin + s.bottomMargin) * dpi;
    double x = paper.left() + s.leftMargin * dpi;
    double y = paper.top() + s.topMargin * dpi;
    if (s.centerHorizontally)
        x += std::max(0.0, (roomWidth - layout.area.width() * factor) / 2);
    if (s.centerVertically)
        y += std::max(0.0, (roomHeight - layout.area.height() * factor) / 2);
    p.save();
    p.translate(x, y);
    p.scale(factor, factor);
    renderer.paint(p, layout);
    p.restore();
    paintHeaderFooter(p, paper, dpi, wb, s, facts);
}

} // namespace sheet::print
