// Sorting a range of cells (Workbook::sortRange). The keys are read once
// into SortValues, a stable sort orders the line numbers, and the lines that
// moved are written back in one pass with one undo record, so that a sort of
// a hundred thousand rows costs a few passes over its cells.
#include "formula/engine.h"
#include "model/sort_order.h"
#include "model/undo.h"
#include "model/workbook.h"

#include <algorithm>
#include <numeric>

namespace sheet {

namespace {

// The filled cells of each line (row or column) of the range, by offset
// along the line.
using LineCells = std::vector<std::vector<std::pair<int, CellAddress>>>;

LineCells filledCells(const CellStore& store, const RangeAddress& r, bool byColumns)
{
    LineCells lines(static_cast<std::size_t>(byColumns ? r.cols() : r.rows()));
    store.forEachByRow(r.row1, r.col1, r.row2, r.col2, [&](int row, int col, const CellSlot&) {
        const int line = byColumns ? col - r.col1 : row - r.row1;
        const int offset = byColumns ? row - r.row1 : col - r.col1;
        lines[std::size_t(line)].emplace_back(offset, CellAddress{r.sheet, row, col});
        return true;
    });
    // By row, a column's cells come in row order already; by column not.
    if (byColumns)
        for (auto& line : lines)
            std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return lines;
}

} // namespace

void Workbook::sortRange(const RangeAddress& range, const SortOptions& o)
{
    checkAddress({range.sheet, range.row1, range.col1});
    checkAddress({range.sheet, range.row2, range.col2});
    if (o.keys.empty() || o.keys.size() > 3)
        throw EngineError(QStringLiteral("A sort takes one to three keys"));
    for (const SortKey& k : o.keys) {
        const bool inside = o.byColumns ? k.index >= range.row1 && k.index <= range.row2
                                        : k.index >= range.col1 && k.index <= range.col2;
        if (!inside)
            throw EngineError(
                QStringLiteral("The sort key %1 lies outside the range %2")
                    .arg(o.byColumns ? QString::number(k.index + 1) : columnName(k.index), rangeName(range)));
    }
    const CellStore& store = sheets_[range.sheet]->cells();
    // Whole rows or columns sort only as far as cells are filled.
    RangeAddress r = range;
    r.row2 = std::min(r.row2, store.lastRow());
    r.col2 = std::min(r.col2, store.lastColumn());
    (o.byColumns ? r.col1 : r.row1) += o.header ? 1 : 0;
    if (r.row1 > r.row2 || r.col1 > r.col2)
        return;
    // Sorting rewrites every cell it moves, so a locked one on a protected
    // sheet refuses it as an edit would.
    checkUnlocked(r);

    const int count = o.byColumns ? r.cols() : r.rows();
    const std::size_t k = o.keys.size();
    std::vector<SortValue> keys(static_cast<std::size_t>(count) * k);
    for (int i = 0; i < count; ++i)
        for (std::size_t j = 0; j < k; ++j) {
            const int line = (o.byColumns ? r.col1 : r.row1) + i;
            const CellAddress at =
                o.byColumns ? CellAddress{r.sheet, o.keys[j].index, line} : CellAddress{r.sheet, line, o.keys[j].index};
            keys[std::size_t(i) * k + j] = SortValue::of(value(at));
        }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (std::size_t j = 0; j < k; ++j)
            if (const int c = compareForSort(keys[std::size_t(a) * k + j], keys[std::size_t(b) * k + j],
                                             o.keys[j].descending, o.caseSensitive))
                return c < 0;
        return false;
    });

    const LineCells lines = filledCells(store, r, o.byColumns);
    auto place = [&](int line, int offset) {
        return o.byColumns ? CellAddress{r.sheet, r.row1 + offset, r.col1 + line}
                           : CellAddress{r.sheet, r.row1 + line, r.col1 + offset};
    };
    UndoRecord rec;
    for (int i = 0; i < count; ++i) {
        const int from = order[std::size_t(i)];
        if (from == i)
            continue;
        // What comes from the source line, then what leaves the target line.
        for (const auto& [offset, source] : lines[std::size_t(from)]) {
            const CellAddress target = place(i, offset);
            CellSnapshot snap = snapshotAt(source);
            if (snap.kind == CellKind::Formula)
                snap.code = translateReferences(snap.code, r.sheet, target);
            rec.cells.push_back({target, snapshotAt(target), std::move(snap)});
        }
        const auto& incoming = lines[std::size_t(from)];
        for (const auto& [offset, here] : lines[std::size_t(i)]) {
            const bool filled =
                std::binary_search(incoming.begin(), incoming.end(), std::pair<int, CellAddress>{offset, {}},
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
            if (!filled)
                rec.cells.push_back({here, snapshotAt(here), CellSnapshot{}});
        }
    }
    std::vector<std::pair<CellAddress, const CellSnapshot*>> puts;
    puts.reserve(rec.cells.size());
    for (const CellChange& c : rec.cells)
        puts.emplace_back(c.at, &c.after);
    putSnapshots(std::move(puts));
    record(std::move(rec));
    afterEdit(r);
}

} // namespace sheet
