// Objects through structure edits: anchors move with their cells, and a
// chart's source range moves as a formula's reference would, wherever on
// the workbook the chart stands.
#include "formula/engine.h"
#include "model/chart.h"
#include "model/workbook.h"

namespace sheet {

namespace {

bool moveChart(ChartSpec& chart, const StructureEdit& e)
{
    using K = StructureEdit::Kind;
    switch (e.kind) {
    case K::InsertRows:
    case K::DeleteRows:
    case K::InsertColumns:
    case K::DeleteColumns: {
        const bool insert = e.kind == K::InsertRows || e.kind == K::InsertColumns;
        return moveChartSource(chart, e.rowsEdit(), e.sheet, e.at, insert ? e.count : -e.count, e.bandFirst,
                               e.bandLast);
    }
    case K::InsertSheets: return moveChartSheets(chart, e.at, e.count);
    case K::DeleteSheets: return moveChartSheets(chart, e.at, -e.count);
    case K::MoveSheet: return moveChartSheet(chart, e.at, e.count);
    }
    return false;
}

void moveAnchors(ObjectLayer& layer, const StructureEdit& e)
{
    using K = StructureEdit::Kind;
    // Cells shifted within a band leave the objects above them in place.
    if (e.isBanded())
        return;
    switch (e.kind) {
    case K::InsertRows: layer.insertRows(e.at, e.count); break;
    case K::DeleteRows: layer.deleteRows(e.at, e.count); break;
    case K::InsertColumns: layer.insertColumns(e.at, e.count); break;
    case K::DeleteColumns: layer.deleteColumns(e.at, e.count); break;
    default: break;
    }
}

} // namespace

void Workbook::moveObjects(const StructureEdit& e)
{
    const bool lines = e.rowsEdit() || e.columnsEdit();
    for (int i = 0; i < sheetCount(); ++i) {
        ObjectLayer& layer = sheets_[std::size_t(i)]->objects_;
        if (layer.empty())
            continue;
        if (lines && i == e.sheet)
            moveAnchors(layer, e);
        std::vector<std::uint32_t> charts;
        for (const SheetObject& o : layer.objects()) {
            if (o.kind == ObjectKind::Chart)
                charts.push_back(o.id);
        }
        for (const std::uint32_t id : charts) {
            SheetObject* o = layer.find(id);
            std::optional<ChartSpec> chart = decodeChart(o->data);
            if (chart && moveChart(*chart, e))
                o->data = encodeChart(*chart);
        }
    }
}

} // namespace sheet
