// One sheet as a worksheet part: view (active cell, the selected tab),
// column widths and hidden columns, then the rows with their heights and
// cells. Formulas are written with their computed values so that programs
// that do not recalculate on opening show the right results.
#include "io/xlsx/read_context.h"
#include "io/xlsx/xml_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace sheet::xlsx {

void appendEscaped(QByteArray& out, QStringView text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            default: break;
            }
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "_x%04X_", unsigned(c));
                out += buffer;
            } else {
                out += char(c);
            }
        } else if (c == 0xFFFE || c == 0xFFFF) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "_x%04X_", unsigned(c));
            out += buffer;
        } else {
            out += QString(ch).toUtf8();
        }
    }
}

void appendNumber(QByteArray& out, double d)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    out.append(buffer, r.ptr - buffer);
}

int SharedStrings::indexOf(std::uint32_t poolId)
{
    if (poolId >= indexOfPoolId.size())
        indexOfPoolId.resize(poolId + 1, -1);
    ++uses;
    int& index = indexOfPoolId[poolId];
    if (index < 0) {
        index = int(poolIds.size());
        poolIds.push_back(poolId);
    }
    return index;
}

double twipsToWidth(int twips)
{
    const double pixels = twips / 15.0;
    return std::floor((pixels - 5) / 7 * 256) / 256;
}

namespace {

const char* kWorksheetOpen = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

void appendInt(QByteArray& out, long long v)
{
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr - buffer);
}

void appendRef(QByteArray& out, int row, int col)
{
    out += columnName(col).toLatin1();
    appendInt(out, row + 1);
}

void appendValue(QByteArray& out, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number:
        out += "><v>";
        appendNumber(out, v.asNumber());
        out += "</v>";
        break;
    case Value::Type::Text:
        out += "><v>";
        appendEscaped(out, v.asText());
        out += "</v>";
        break;
    case Value::Type::Boolean: out += v.asBoolean() ? "><v>1</v>" : "><v>0</v>"; break;
    case Value::Type::Error:
        out += "><v>";
        appendEscaped(out, errorText(v.asError()));
        out += "</v>";
        break;
    case Value::Type::Empty: out += ">"; break;
    }
}

void appendFormulaCell(QByteArray& out, const Workbook& wb, const CellAddress& at)
{
    const Value v = wb.value(at);
    switch (v.type()) {
    case Value::Type::Text: out += " t=\"str\""; break;
    case Value::Type::Boolean: out += " t=\"b\""; break;
    case Value::Type::Error: out += " t=\"e\""; break;
    default: break;
    }
    out += "><f>";
    appendEscaped(out, formulaForFile(wb.formulaText(at)));
    out += "</f";
    appendValue(out, v);
    out += "</c>";
}

void appendCell(QByteArray& out, const Workbook& wb, int sheet, int row, int col, const CellSlot& slot,
                SharedStrings& strings, StyleWriter& styles)
{
    out += "<c r=\"";
    appendRef(out, row, col);
    out += '"';
    if (const std::uint32_t style = wb.sheet(sheet).styleIndex(row, col)) {
        out += " s=\"";
        appendInt(out, styles.xfOf(style));
        out += '"';
    }
    switch (slot.kind) {
    case CellKind::Number:
        out += "><v>";
        appendNumber(out, slot.number);
        out += "</v></c>";
        break;
    case CellKind::Text:
        out += " t=\"s\"><v>";
        appendInt(out, strings.indexOf(slot.id));
        out += "</v></c>";
        break;
    case CellKind::Boolean: out += slot.id ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>"; break;
    case CellKind::Error:
        out += " t=\"e\"><v>";
        appendEscaped(out, errorText(Error(slot.id)));
        out += "</v></c>";
        break;
    case CellKind::Formula: appendFormulaCell(out, wb, {sheet, row, col}); break;
    case CellKind::Empty: out += "/>"; break;
    }
}

void appendColumns(QByteArray& out, const Sheet& s)
{
    std::map<int, std::pair<int, bool>> cols; // width in twips, hidden
    for (const auto& [col, twips] : s.columnWidths())
        cols[col].first = twips;
    for (int col : s.hiddenColumns())
        cols[col].second = true;
    if (cols.empty())
        return;
    out += "<cols>";
    for (auto it = cols.begin(); it != cols.end();) {
        // Neighbours that look the same share one element.
        auto last = it;
        for (auto next = std::next(it); next != cols.end() && next->first == last->first + 1; ++next) {
            const int w1 = last->second.first ? last->second.first : s.columnWidth(last->first);
            const int w2 = next->second.first ? next->second.first : s.columnWidth(next->first);
            if (w1 != w2 || last->second.second != next->second.second)
                break;
            last = next;
        }
        out += "<col min=\"";
        appendInt(out, it->first + 1);
        out += "\" max=\"";
        appendInt(out, last->first + 1);
        out += "\" width=\"";
        appendNumber(out, twipsToWidth(s.columnWidth(it->first)));
        out += '"';
        if (s.columnWidth(it->first) != kDefaultColumnWidth)
            out += " customWidth=\"1\"";
        if (it->second.second)
            out += " hidden=\"1\"";
        out += "/>";
        it = std::next(last);
    }
    out += "</cols>";
}

void appendRowStart(QByteArray& out, const Sheet& s, int row, bool empty)
{
    out += "<row r=\"";
    appendInt(out, row + 1);
    out += '"';
    if (s.rowHeight(row) != kDefaultRowHeight) {
        out += " ht=\"";
        appendNumber(out, s.rowHeight(row) / 20.0);
        out += "\" customHeight=\"1\"";
    }
    if (s.isRowHidden(row))
        out += " hidden=\"1\"";
    out += empty ? "/>" : ">";
}

} // namespace

bool writeWorksheet(const Workbook& wb, int index, SharedStrings& strings, StyleWriter& styles,
                    io::TransferObserver& observer, double done, double share, QByteArray& out)
{
    const Sheet& s = wb.sheet(index);
    const CellStore& cells = s.cells();
    out += kWorksheetOpen;
    out += "<sheetViews><sheetView workbookViewId=\"0\"";
    if (index == wb.activeSheet())
        out += " tabSelected=\"1\"";
    out += "><selection activeCell=\"";
    appendRef(out, s.activeCell().row, s.activeCell().col);
    out += "\" sqref=\"";
    appendRef(out, s.activeCell().row, s.activeCell().col);
    out += "\"/></sheetView></sheetViews><sheetFormatPr defaultColWidth=\"";
    appendNumber(out, twipsToWidth(kDefaultColumnWidth));
    out += "\" defaultRowHeight=\"";
    appendNumber(out, kDefaultRowHeight / 20.0);
    out += "\"/>";
    appendColumns(out, s);
    out += "<sheetData>";
    // Rows with a size or hidden but no cells still need an element.
    std::set<int> bare;
    for (const auto& [row, twips] : s.rowHeights())
        bare.insert(row);
    bare.insert(s.hiddenRows().begin(), s.hiddenRows().end());
    auto flushBare = [&](int upTo) {
        while (!bare.empty() && *bare.begin() < upTo) {
            appendRowStart(out, s, *bare.begin(), true);
            bare.erase(bare.begin());
        }
    };
    int openRow = -1;
    int rows = 0;
    bool cancelled = false;
    const int lastRow = cells.lastRow();
    if (lastRow >= 0) {
        cells.forEachByRow(0, 0, lastRow, cells.lastColumn(), [&](int row, int col, const CellSlot& slot) {
            if (row != openRow) {
                if (openRow >= 0)
                    out += "</row>";
                flushBare(row);
                bare.erase(row);
                appendRowStart(out, s, row, false);
                openRow = row;
                if (++rows % 4096 == 0 && !observer.progress(done + share * row / (lastRow + 1))) {
                    cancelled = true;
                    return false;
                }
            }
            appendCell(out, wb, index, row, col, slot, strings, styles);
            return true;
        });
    }
    if (cancelled)
        return false;
    if (openRow >= 0)
        out += "</row>";
    flushBare(kMaxRows);
    out += "</sheetData></worksheet>";
    return true;
}

} // namespace sheet::xlsx
