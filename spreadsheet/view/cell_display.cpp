// Cell texts, alignments and marker colours.
#include "view/cell_display.h"

#include <cmath>

namespace sheet::view {
namespace {

QString booleanText(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

void showValue(const Value& v, CellDisplay& d)
{
    switch (v.type()) {
    case Value::Type::Empty: break;
    case Value::Type::Number:
        d.text = formatGeneral(v.asNumber());
        d.align = HAlign::Right;
        d.isNumber = true;
        d.number = v.asNumber();
        break;
    case Value::Type::Text: d.text = v.asText(); break;
    case Value::Type::Boolean:
        d.text = booleanText(v.asBoolean());
        d.align = HAlign::Center;
        break;
    case Value::Type::Error:
        d.text = errorText(v.asError());
        d.align = HAlign::Center;
        break;
    }
}

// Trailing zeros of a fixed-point text go, and a point left bare with them.
QString trimmed(QString s)
{
    if (!s.contains(QLatin1Char('.')))
        return s;
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString exponentText(double number, int digits)
{
    QString s = QString::number(number, 'E', digits);
    // Qt writes "1.5E+07"; a mantissa's trailing zeros are dropped as
    // General does ("1E+20", not "1.00E+20").
    const int e = int(s.indexOf(QLatin1Char('E')));
    return trimmed(s.left(e)) + s.mid(e);
}

} // namespace

CellDisplay cellDisplay(const Workbook& book, const CellAddress& at, const CellSlot& slot, bool showFormulas,
                        bool typeMarkers)
{
    CellDisplay d;
    d.color = Qt::black;
    switch (slot.kind) {
    case CellKind::Empty: return d;
    case CellKind::Number: showValue(Value::number(slot.number), d); break;
    case CellKind::Text: d.text = book.strings().text(slot.id); break;
    case CellKind::Boolean: showValue(Value::boolean(slot.id != 0), d); break;
    case CellKind::Error: showValue(Value::error(Error(slot.id)), d); break;
    case CellKind::Formula:
        if (showFormulas) {
            d.text = QLatin1Char('=') + book.formulaText(at);
            d.align = HAlign::Left;
        } else {
            showValue(book.value(at), d);
        }
        break;
    }
    if (typeMarkers) {
        d.color = slot.kind == CellKind::Formula ? kFormulaMarker
                  : slot.kind == CellKind::Text  ? kTextMarker
                                                 : kNumberMarker;
    }
    return d;
}

QString fitNumber(double number, const QFontMetrics& metrics, int width)
{
    const QString general = formatGeneral(number);
    if (metrics.horizontalAdvance(general) <= width)
        return general;
    const double magnitude = std::fabs(number);
    if (magnitude >= 1e-4 && magnitude < 1e11) {
        // Fewer decimals while the whole part still fits.
        const int intDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
        for (int decimals = std::max(0, 14 - intDigits); decimals >= 0; --decimals) {
            const QString s = trimmed(QString::number(number, 'f', decimals));
            if (s == QLatin1String("0") || s == QLatin1String("-0"))
                break;
            if (metrics.horizontalAdvance(s) <= width)
                return s;
        }
    }
    for (int digits = 5; digits >= 0; --digits) {
        const QString s = exponentText(number, digits);
        if (metrics.horizontalAdvance(s) <= width)
            return s;
    }
    const int hash = std::max(1, metrics.horizontalAdvance(QLatin1Char('#')));
    return QString(std::max(1, width / hash), QLatin1Char('#'));
}

} // namespace sheet::view
