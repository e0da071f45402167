// Ranges and texts of the page setup.
#include "model/page_setup.h"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

double margin(double inches)
{
    if (!std::isfinite(inches))
        return 0.0;
    return std::clamp(inches, 0.0, kMaxMarginInches);
}

} // namespace

PageSetup normalised(PageSetup s)
{
    for (double* m : {&s.leftMargin, &s.rightMargin, &s.topMargin, &s.bottomMargin, &s.headerMargin, &s.footerMargin})
        *m = margin(*m);
    s.scale = std::clamp(s.scale, kMinPrintScale, kMaxPrintScale);
    s.fitWide = std::clamp(s.fitWide, 0, kMaxFitPages);
    s.fitTall = std::clamp(s.fitTall, 0, kMaxFitPages);
    if (s.paperSize < 1)
        s.paperSize = kPaperA4;
    return s;
}

QString printAreaText(const RangeAddress& area)
{
    return cellName(area.row1, area.col1, true, true) + QLatin1Char(':') + cellName(area.row2, area.col2, true, true);
}

std::optional<RangeAddress> parsePrintArea(QStringView text, QString* sheetName)
{
    text = text.trimmed();
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang >= 0) {
        QString name = text.left(bang).toString();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        if (sheetName)
            *sheetName = name;
        text = text.mid(bang + 1);
    }
    const qsizetype colon = text.indexOf(u':');
    const auto first = parseCellName(colon < 0 ? text : text.left(colon));
    const auto last = colon < 0 ? first : parseCellName(text.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    RangeAddress r;
    r.row1 = std::min(first->row, last->row);
    r.row2 = std::max(first->row, last->row);
    r.col1 = std::min(first->col, last->col);
    r.col2 = std::max(first->col, last->col);
    return r;
}

} // namespace sheet
