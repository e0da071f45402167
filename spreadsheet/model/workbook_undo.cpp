// Undo and redo: replaying the records of undo.h against the workbook.
// History is linear, so when a record is replayed the workbook is exactly in
// the state the record left it (or found it), and snapshots fit as they are.
#include "formula/engine.h"
#include "model/undo.h"
#include "model/workbook.h"

namespace sheet {

void Workbook::revert(const UndoRecord& rec)
{
    switch (rec.kind) {
    case UndoRecord::Kind::Cells:
        for (auto it = rec.cells.rbegin(); it != rec.cells.rend(); ++it)
            putSnapshot(it->at, it->before);
        return;
    case UndoRecord::Kind::Group:
        for (auto it = rec.children.rbegin(); it != rec.children.rend(); ++it)
            revert(*it);
        return;
    case UndoRecord::Kind::Rename:
        sheets_[rec.sheet]->name_ = rec.oldName;
        return;
    case UndoRecord::Kind::Styles:
        sheets_[rec.sheet]->styleRuns().restore(rec.styleCol1, rec.styleCol2, rec.stylesBefore);
        return;
    case UndoRecord::Kind::Names:
        engine_->restoreNames(rec.namesBefore);
        return;
    case UndoRecord::Kind::Structure:
        break;
    }
    QStringList names;
    for (const auto& [index, settings] : rec.settings)
        names.append(settings.name);
    doStructure(inverse(rec.edit), names);
    for (const auto& [index, settings] : rec.settings) {
        Sheet& s = *sheets_[index];
        s.colWidths_ = settings.colWidths;
        s.rowHeights_ = settings.rowHeights;
        s.hiddenRows_ = settings.hiddenRows;
        s.hiddenCols_ = settings.hiddenCols;
    }
    for (const auto& [at, snap] : rec.removed) {
        putSnapshot(at, snap);
        sheets_[at.sheet]->cells_.setStyleIndex(at.row, at.col, snap.style);
    }
    for (const auto& [at, code] : rec.oldCodes) {
        const std::uint32_t id = engine_->formulaAt(at);
        if (id != std::uint32_t(-1))
            engine_->replaceCode(id, code);
    }
    engine_->restoreNames(rec.namesBefore);
}

void Workbook::reapply(const UndoRecord& rec)
{
    switch (rec.kind) {
    case UndoRecord::Kind::Cells:
        for (const CellChange& c : rec.cells)
            putSnapshot(c.at, c.after);
        return;
    case UndoRecord::Kind::Group:
        for (const UndoRecord& child : rec.children)
            reapply(child);
        return;
    case UndoRecord::Kind::Rename:
        sheets_[rec.sheet]->name_ = rec.newName;
        return;
    case UndoRecord::Kind::Styles:
        sheets_[rec.sheet]->styleRuns().restore(rec.styleCol1, rec.styleCol2, rec.stylesAfter);
        return;
    case UndoRecord::Kind::Names:
        engine_->restoreNames(rec.namesAfter);
        return;
    case UndoRecord::Kind::Structure:
        doStructure(rec.edit, rec.sheetNames);
        return;
    }
}

bool Workbook::canUndo() const { return undo_->canUndo(); }
bool Workbook::canRedo() const { return undo_->canRedo(); }

void Workbook::undo()
{
    if (!undo_->canUndo())
        return;
    UndoRecord rec = undo_->takeUndo();
    revert(rec);
    undo_->pushUndone(std::move(rec));
    modified_ = true;
    notify({Change::Kind::Structure, {}});
    recalculateIfDue();
}

void Workbook::redo()
{
    if (!undo_->canRedo())
        return;
    UndoRecord rec = undo_->takeRedo();
    reapply(rec);
    undo_->pushDone(std::move(rec));
    modified_ = true;
    notify({Change::Kind::Structure, {}});
    recalculateIfDue();
}

void Workbook::clearUndoHistory() { undo_->clear(); }

} // namespace sheet
