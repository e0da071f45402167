// Pagination of sheets.
#include "print/page_layout.h"

#include "view/axis_layout.h"
#include "view/sheet_renderer.h"

#include <algorithm>
#include <cmath>

namespace sheet::print {
namespace {

std::vector<int> sizesOf(const Sheet& sheet, view::Axis axis, int first, int last)
{
    const view::AxisMetrics metrics(sheet, axis, 100);
    std::vector<int> sizes;
    sizes.reserve(std::size_t(last) - std::size_t(first) + 1);
    for (int i = first; i <= last; ++i)
        sizes.push_back(metrics.pixels(i));
    return sizes;
}

// The last row or column an object reaches from its anchor, as the
// renderer places it at 100 %.
int lastReached(const view::AxisMetrics& m, int anchor, int offsetTwips, int sizeTwips)
{
    const int length = view::twipsToPixels(offsetTwips, 100) + view::twipsToPixels(sizeTwips, 100);
    const std::vector<view::Span> spans = m.layout(anchor, 0, length);
    return spans.empty() ? anchor : spans.back().index;
}

std::optional<RangeAddress> printedCells(const Workbook& wb, int index)
{
    const Sheet& sheet = wb.sheet(index);
    if (const auto& area = sheet.pageSetup().printArea)
        return RangeAddress{index, area->row1, area->col1, area->row2, area->col2};
    int lastRow = sheet.cells().lastRow();
    int lastCol = sheet.cells().lastColumn();
    // Pictures and other objects print too, so the used range reaches as
    // far as they do even where no cell holds anything.
    const view::AxisMetrics rows(sheet, view::Axis::Rows, 100), cols(sheet, view::Axis::Columns, 100);
    for (const SheetObject& o : sheet.objects().objects()) {
        lastRow = std::max(lastRow, lastReached(rows, o.anchor.row, o.anchor.dy, o.height));
        lastCol = std::max(lastCol, lastReached(cols, o.anchor.col, o.anchor.dx, o.width));
    }
    if (lastRow < 0 || lastCol < 0)
        return std::nullopt;
    return RangeAddress{index, 0, 0, lastRow, lastCol};
}

struct Axes
{
    std::vector<int> rows, cols;
    double width = 0, height = 0; // room for cells at 100 %, in pixels
};

void cut(SheetPages& pages, const Axes& axes, const Sheet& sheet, int zoom)
{
    pages.zoom = zoom;
    const double factor = 100.0 / zoom;
    pages.rowBands = bandsOf(axes.rows, pages.area.row1, axes.height * factor - pages.headerHeight, sheet.rowBreaks());
    pages.colBands = bandsOf(axes.cols, pages.area.col1, axes.width * factor - pages.headerWidth, sheet.colBreaks());
}

bool withinFit(const SheetPages& p)
{
    return (p.setup.fitWide <= 0 || int(p.colBands.size()) <= p.setup.fitWide)
           && (p.setup.fitTall <= 0 || int(p.rowBands.size()) <= p.setup.fitTall);
}

} // namespace

QSizeF paperInches(std::int16_t paper, bool landscape)
{
    QSizeF size(210 / 25.4, 297 / 25.4);
    switch (paper) {
    case kPaperLetter: size = QSizeF(8.5, 11); break;
    case 5: size = QSizeF(8.5, 14); break;                 // Legal
    case 8: size = QSizeF(297 / 25.4, 420 / 25.4); break;  // A3
    case 11: size = QSizeF(148 / 25.4, 210 / 25.4); break; // A5
    default: break;
    }
    return landscape ? size.transposed() : size;
}

RangeAddress SheetPages::page(int index) const
{
    const std::size_t across = colBands.size();
    const Band& rows = rowBands[std::size_t(index) / across];
    const Band& cols = colBands[std::size_t(index) % across];
    return {sheet, rows.first, cols.first, rows.second, cols.second};
}

std::vector<Band> bandsOf(const std::vector<int>& sizes, int first, double length, const std::set<int>& breaks)
{
    std::vector<Band> bands;
    if (sizes.empty())
        return bands;
    int start = first;
    double used = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int index = first + int(i);
        // A band of hidden rows alone would print as a blank page: they
        // join the next band instead, or the last one at the end.
        const bool full = used > 0 && used + sizes[i] > length;
        if (index > start && used > 0 && (full || breaks.count(index))) {
            bands.emplace_back(start, index - 1);
            start = index;
            used = 0;
        }
        used += sizes[i];
    }
    const int last = first + int(sizes.size()) - 1;
    if (used > 0 || bands.empty())
        bands.emplace_back(start, last);
    else
        bands.back().second = last;
    return bands;
}

std::optional<SheetPages> paginate(const Workbook& wb, int index)
{
    const auto cells = printedCells(wb, index);
    if (!cells)
        return std::nullopt;
    const Sheet& sheet = wb.sheet(index);
    SheetPages pages;
    pages.sheet = index;
    pages.setup = sheet.pageSetup();
    pages.area = *cells;
    view::RenderOptions options;
    options.scale = 100;
    const view::SheetRenderer renderer(wb, index, options);
    pages.headerWidth = pages.setup.printRowHeading ? renderer.headerWidth(cells->row2) : 0;
    pages.headerHeight = pages.setup.printColHeading ? renderer.headerHeight() : 0;

    const PageSetup& s = pages.setup;
    const QSizeF paper = paperInches(s.paperSize, s.landscape);
    Axes axes;
    axes.rows = sizesOf(sheet, view::Axis::Rows, cells->row1, cells->row2);
    axes.cols = sizesOf(sheet, view::Axis::Columns, cells->col1, cells->col2);
    axes.width = std::max(0.0, paper.width() - s.leftMargin - s.rightMargin) * view::kPixelsPerInch;
    axes.height = std::max(0.0, paper.height() - s.topMargin - s.bottomMargin) * view::kPixelsPerInch;
    if (!s.fitToPages) {
        cut(pages, axes, sheet, s.scale);
        return pages;
    }
    // Fewer pages as the zoom shrinks: the largest zoom up to 100 % that
    // keeps within the pages asked for, found by halving.
    int lo = kMinPrintScale, hi = 100;
    cut(pages, axes, sheet, hi);
    if (withinFit(pages))
        return pages;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        cut(pages, axes, sheet, mid);
        (withinFit(pages) ? lo : hi) = mid;
    }
    cut(pages, axes, sheet, lo);
    return pages;
}

std::vector<SheetPages> paginateBook(const Workbook& wb)
{
    std::vector<SheetPages> book;
    const int active = wb.activeSheet();
    if (wb.sheet(active).pageSetup().printArea) {
        book.push_back(*paginate(wb, active));
        return book;
    }
    for (int i = 0; i < wb.sheetCount(); ++i)
        if (auto pages = paginate(wb, i))
            book.push_back(std::move(*pages));
    if (book.empty()) {
        SheetPages blank;
        blank.sheet = active;
        blank.setup = wb.sheet(active).pageSetup();
        blank.area = RangeAddress{active, 0, 0, 0, 0};
        blank.rowBands = {{0, 0}};
        blank.colBands = {{0, 0}};
        book.push_back(blank);
    }
    return book;
}

int pageCount(const std::vector<SheetPages>& book)
{
    int n = 0;
    for (const SheetPages& s : book)
        n += s.pageCount();
    return n;
}

} // namespace sheet::print
