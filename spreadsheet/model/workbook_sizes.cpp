// Column widths and row heights changed by the user, with their undo steps.
// A step keeps the sizes it replaced as runs of equal sizes, so that fitting
// a thousand rows of the default height costs one run, and it reads and
// writes the sizes only through the Sheet's own accessors.
#include "model/undo.h"
#include "model/workbook.h"

namespace sheet {

void Workbook::setColumnWidths(int sheet, int first, int last, int twips) { resize(sheet, false, first, last, twips); }

void Workbook::setRowHeights(int sheet, int first, int last, int twips) { resize(sheet, true, first, last, twips); }

void Workbook::resize(int sheet, bool rows, int first, int last, int twips)
{
    checkSheet(sheet);
    const int limit = rows ? kMaxRows : kMaxCols;
    if (first < 0 || last >= limit || first > last)
        throw EngineError(QStringLiteral("%1 %2 to %3 are not on the sheet")
                              .arg(rows ? QStringLiteral("Rows") : QStringLiteral("Columns"))
                              .arg(first + 1)
                              .arg(last + 1));
    Sheet& s = *sheets_[sheet];
    UndoRecord rec;
    rec.kind = UndoRecord::Kind::Sizes;
    rec.sheet = sheet;
    rec.sizeRows = rows;
    rec.sizeFirst = first;
    rec.sizeLast = last;
    bool changed = false;
    for (int i = first; i <= last; ++i) {
        const int before = rows ? s.rowHeight(i) : s.columnWidth(i);
        if (rec.sizesBefore.empty() || rec.sizesBefore.back().second != before)
            rec.sizesBefore.emplace_back(i, before);
        if (rows)
            s.setRowHeight(i, twips);
        else
            s.setColumnWidth(i, twips);
        changed |= (rows ? s.rowHeight(i) : s.columnWidth(i)) != before;
    }
    // A drag that ends where it began changed nothing the user could undo.
    if (!changed)
        return;
    rec.sizeAfter = rows ? s.rowHeight(first) : s.columnWidth(first);
    record(std::move(rec));
    afterEdit(rows ? RangeAddress{sheet, first, 0, last, kMaxCols - 1}
                   : RangeAddress{sheet, 0, first, kMaxRows - 1, last});
}

void Workbook::putSizes(const UndoRecord& rec, bool after)
{
    Sheet& s = *sheets_[rec.sheet];
    const auto put = [&](int i, int twips) {
        if (rec.sizeRows)
            s.setRowHeight(i, twips);
        else
            s.setColumnWidth(i, twips);
    };
    if (after) {
        for (int i = rec.sizeFirst; i <= rec.sizeLast; ++i)
            put(i, rec.sizeAfter);
        return;
    }
    for (std::size_t r = 0; r < rec.sizesBefore.size(); ++r) {
        const int end = r + 1 < rec.sizesBefore.size() ? rec.sizesBefore[r + 1].first : rec.sizeLast + 1;
        for (int i = rec.sizesBefore[r].first; i < end; ++i)
            put(i, rec.sizesBefore[r].second);
    }
}

} // namespace sheet
