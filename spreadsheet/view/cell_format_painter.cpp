// Fills, borders and formatted texts of cells.
#include "view/cell_format_painter.h"

#include "view/pattern_brush.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace sheet::view {
namespace {

QColor qcolor(std::uint32_t bgr) { return QColor(int(bgr & 0xff), int(bgr >> 8 & 0xff), int(bgr >> 16 & 0xff)); }

QPen borderPen(const CellBorder& b, int scale)
{
    const double unit = std::max(1.0, scale / 100.0);
    QPen pen(qcolor(b.color));
    pen.setCapStyle(Qt::FlatCap);
    switch (b.line) {
    case kBorderThin: pen.setWidthF(unit); break;
    case kBorderMedium: pen.setWidthF(2 * unit); break;
    case kBorderThick: pen.setWidthF(3 * unit); break;
    case kBorderDashed:
        pen.setWidthF(unit);
        pen.setStyle(Qt::DashLine);
        break;
    case kBorderDotted:
        pen.setWidthF(unit);
        pen.setStyle(Qt::DotLine);
        break;
    case kBorderHair:
        pen.setWidthF(unit);
        pen.setStyle(Qt::DotLine);
        pen.setColor(pen.color().lighter(130));
        break;
    case kBorderDouble: pen.setWidthF(unit); break;
    default: pen.setStyle(Qt::NoPen); break;
    }
    return pen;
}

void drawBorder(QPainter& p, const CellBorder& b, QPointF from, QPointF to, int scale, bool vertical)
{
    if (b.line == kBorderNone)
        return;
    p.setPen(borderPen(b, scale));
    if (b.line != kBorderDouble) {
        p.drawLine(from, to);
        return;
    }
    const double gap = std::max(1.0, scale / 100.0);
    const QPointF shift = vertical ? QPointF(gap, 0) : QPointF(0, gap);
    p.drawLine(from - shift, to - shift);
    p.drawLine(from + shift, to + shift);
}

// Visits the laid-out cells whose style draws a fill or a border.
template <typename F>
void forStyledCells(const Workbook& book, int sheet, const GridLayout& l, F&& visit)
{
    const Sheet& s = book.sheet(sheet);
    const StyleTable& table = book.styles();
    for (const Span& c : l.cols) {
        for (const Span& r : l.rows) {
            const CellStyle& style = table.style(s.styleIndex(r.index, c.index));
            bool drawn = style.fill.pattern != kPatternNone;
            for (const CellBorder& b : style.borders)
                drawn |= b.line != kBorderNone;
            if (drawn)
                visit(r, c, style);
        }
    }
}

} // namespace

CellFormatPainter::CellFormatPainter(const Workbook& book, int sheet, int scale, const QFont& baseFont)
    : book_(book), sheet_(sheet), scale_(scale), base_(baseFont), plainDefault_(book.styles().style(0) == CellStyle{})
{
}

QFont CellFormatPainter::fontFor(const CellFont& f) const
{
    QFont q = base_;
    if (!f.name.isEmpty())
        q.setFamily(f.name);
    // Twentieths of a point at 96 pixels per inch, then the zoom.
    q.setPixelSize(std::max(1, int(std::lround(f.twips / 20.0 * 96.0 / 72.0 * scale_ / 100.0))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    return q;
}

void CellFormatPainter::paintFills(QPainter& p, const GridLayout& l) const
{
    forStyledCells(book_, sheet_, l, [&](const Span& r, const Span& c, const CellStyle& s) {
        if (s.fill.pattern == kPatternNone)
            return;
        const QRect rect(c.pos, r.pos, c.size - 1, r.size - 1);
        if (s.fill.pattern != kPatternSolid)
            p.fillRect(rect, qcolor(s.fill.background));
        QBrush brush(qcolor(s.fill.foreground), patternBrush(s.fill.pattern));
        // Patterns keep their dot size at every zoom only roughly; scaling
        // the brush keeps them recognisable when zoomed in.
        if (s.fill.pattern != kPatternSolid && scale_ > 100)
            brush.setTransform(QTransform::fromScale(scale_ / 100.0, scale_ / 100.0));
        p.fillRect(rect, brush);
    });
}

void CellFormatPainter::paintBorders(QPainter& p, const GridLayout& l) const
{
    p.save();
    forStyledCells(book_, sheet_, l, [&](const Span& r, const Span& c, const CellStyle& s) {
        const double left = c.pos - 0.5, right = c.end() - 0.5, top = r.pos - 0.5, bottom = r.end() - 0.5;
        drawBorder(p, s.borders[kBorderLeft], {left, top}, {left, bottom}, scale_, true);
        drawBorder(p, s.borders[kBorderRight], {right, top}, {right, bottom}, scale_, true);
        drawBorder(p, s.borders[kBorderTop], {left, top}, {right, top}, scale_, false);
        drawBorder(p, s.borders[kBorderBottom], {left, bottom}, {right, bottom}, scale_, false);
    });
    p.restore();
}

std::optional<CellLook> CellFormatPainter::restyle(const CellAddress& at, const CellSlot& slot,
                                                   const CellDisplay& plain)
{
    const std::uint32_t id = book_.sheet(at.sheet).styleIndex(at.row, at.col);
    if (id == 0 && plainDefault_)
        return std::nullopt;
    const CellStyle& s = book_.styles().style(id);
    CellLook look;
    look.style = &s;
    look.display = plain;
    look.font = fontFor(s.font);
    CellDisplay& d = look.display;
    const bool typed = d.color != QColor(Qt::black); // type markers win over the font colour
    if (!typed)
        d.color = qcolor(s.font.color);
    // Numbers and texts go through the number format; a formula shown as
    // its text does not.
    const bool showsFormula = slot.kind == CellKind::Formula && d.text.startsWith(QLatin1Char('='));
    const Value v = slot.kind == CellKind::Number ? Value::number(slot.number) : book_.value(at);
    look.number = v.isNumber() && !showsFormula;
    if (!showsFormula && s.numberFormat != 0) {
        if (v.isNumber() || v.isText()) {
            const FormattedValue f = formatValue(v, formats_.format(book_, s.numberFormat));
            // A value its format cannot show fills the cell with #.
            d.text = f.overflow ? QStringLiteral("#") : f.text;
            d.isNumber = false; // formatted text is not refitted like General
            if (f.color && !typed)
                d.color = qcolor(*f.color);
            look.fill = f.overflow;
        }
    }
    switch (s.alignment.horizontal) {
    case kAlignLeft:
    case kAlignJustify: d.align = HAlign::Left; break;
    case kAlignCenter: d.align = HAlign::Center; break;
    case kAlignRight: d.align = HAlign::Right; break;
    case kAlignFill:
        d.align = HAlign::Left;
        look.fill = true;
        break;
    case kAlignCenterAcross:
        d.align = HAlign::Center;
        look.centerAcross = true;
        break;
    default: break;
    }
    look.wrap = s.alignment.wrap;
    look.vertical = s.alignment.vertical;
    return look;
}

QRect CellFormatPainter::centerAcrossArea(const GridLayout& l, const Span& row, int col) const
{
    auto it = std::lower_bound(l.cols.begin(), l.cols.end(), col, [](const Span& s, int c) { return s.index < c; });
    if (it == l.cols.end())
        return {};
    int right = it->end();
    const Sheet& s = book_.sheet(sheet_);
    for (auto next = it + 1; next != l.cols.end(); ++next) {
        if (!s.cells().get(row.index, next->index).isEmpty())
            break;
        if (book_.styles().style(s.styleIndex(row.index, next->index)).alignment.horizontal != kAlignCenterAcross)
            break;
        right = next->end();
    }
    return QRect(it->pos, row.pos, right - it->pos, row.size);
}

QString CellFormatPainter::shownText(const CellLook& look, const QFontMetrics& fm, int width)
{
    const CellDisplay& d = look.display;
    if (look.fill) {
        // Repeats the text as often as it fits whole (at least once).
        const int w = std::max(1, fm.horizontalAdvance(d.text));
        return d.text.repeated(std::max(1, width / w));
    }
    if (look.number && !look.wrap && fm.horizontalAdvance(d.text) > width) {
        // A number never spills or gets cut: in General it loses digits
        // first; in a format of its own it is ##### at once.
        return d.isNumber ? fitNumber(d.number, fm, width)
                          : QString(std::max(1, width / std::max(1, fm.horizontalAdvance(u'#'))), u'#');
    }
    return d.text;
}

void CellFormatPainter::paintText(QPainter& p, const QRect& cell, const QRect& reach, const CellLook& look) const
{
    const CellDisplay& d = look.display;
    if (d.text.isEmpty())
        return;
    // Centred across cells, the text is placed in the whole span; otherwise
    // in its cell, and reach only says how far it may run on.
    const QRect box = look.centerAcross && reach.isValid() ? reach : cell;
    const QRect clip = reach.isValid() ? reach.united(cell) : cell;
    const int pad = std::max(1, int(std::lround(2.0 * scale_ / 100.0)));
    const QRect inner = box.adjusted(pad, 0, -pad - 1, -1);
    p.save();
    p.setClipRect(clip.adjusted(0, 0, -1, -1), Qt::IntersectClip);
    p.setFont(look.font);
    p.setPen(d.color);
    const QFontMetrics fm(look.font);
    const QString text = shownText(look, fm, inner.width());
    int flags = look.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    flags |= d.align == HAlign::Right ? Qt::AlignRight : d.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= look.vertical == kAlignTop      ? Qt::AlignTop
             : look.vertical == kAlignMiddle ? Qt::AlignVCenter
                                             : Qt::AlignBottom;
    QRect target = inner;
    if (!look.wrap && !look.fill && d.align == HAlign::Left)
        target.setRight(std::max(inner.right(), clip.right() - pad));
    p.drawText(target, flags, text);
    p.restore();
}

void CellFormatPainter::paintCell(QPainter& p, const GridLayout& l, const Span& row, int col, int nextFilled,
                                  const CellLook& look) const
{
    auto it = std::lower_bound(l.cols.begin(), l.cols.end(), col, [](const Span& s, int c) { return s.index < c; });
    if (it == l.cols.end() || it->index != col)
        return; // left of the view: its text stays there
    const QRect cell(it->pos, row.pos, it->size, row.size);
    QRect reach;
    if (look.centerAcross) {
        reach = centerAcrossArea(l, row, col);
    } else if (look.display.align == HAlign::Left && !look.wrap && !look.fill && !look.number) {
        // Runs on over the empty cells up to the next filled one, as far as
        // the text needs.
        const QFontMetrics fm(look.font);
        const int needed = it->pos + fm.horizontalAdvance(look.display.text) + 8;
        int right = it->end();
        for (auto next = it + 1; next != l.cols.end() && next->index < nextFilled && right < needed; ++next)
            right = next->end();
        reach = QRect(it->pos, row.pos, right - it->pos, row.size);
    }
    paintText(p, cell, reach, look);
}

} // namespace sheet::view
