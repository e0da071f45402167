// Keyboard navigation and editing of the grid: arrows, Tab, Enter, Home,
// Ctrl+Home, Ctrl+End, Ctrl+arrows and Page Up/Down move (Shift extends);
// typing replaces the active cell, F2 and double-click edit it in place;
// Enter, Tab and (while typing) the arrows commit and move, Escape cancels;
// Delete clears the selection; Ctrl+Z and Ctrl+Y undo and redo; Ctrl+Page
// Up/Down switch sheets; Shift+Space and Ctrl+Space select the row and the
// column.
#include "platform/dialogs.h"
#include "view/cell_area.h"
#include "view/edit_bar.h"
#include "view/grid_view.h"
#include "view/navigation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace sheet::view {
namespace {

struct Step {
    int dRow = 0;
    int dCol = 0;
};

bool arrowStep(int key, Step& s)
{
    switch (key) {
    case Qt::Key_Up: s = {-1, 0}; return true;
    case Qt::Key_Down: s = {1, 0}; return true;
    case Qt::Key_Left: s = {0, -1}; return true;
    case Qt::Key_Right: s = {0, 1}; return true;
    default: return false;
    }
}

bool isTyping(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

} // namespace

void GridView::moveBy(int dRow, int dCol, bool extend)
{
    const Sheet& sheet = currentSheet();
    const CellAddress from = extend ? state_.cursor() : state_.active();
    const int row = dRow ? AxisMetrics(sheet, Axis::Rows, 100).step(from.row, dRow) : from.row;
    const int col = dCol ? AxisMetrics(sheet, Axis::Columns, 100).step(from.col, dCol) : from.col;
    SelectionState next = state_;
    if (extend)
        next.extendTo(row, col);
    else
        next.moveTo(row, col);
    apply(next);
}

void GridView::advance(int dRow, int dCol)
{
    // Enter and Tab walk through a selected block, row by row or column by
    // column, so that a block can be filled without touching the mouse.
    const std::vector<RangeAddress>& ranges = state_.ranges();
    if (ranges.size() != 1 || ranges[0].isSingleCell()) {
        moveBy(dRow, dCol, false);
        return;
    }
    const RangeAddress& r = ranges[0];
    int row = state_.active().row + dRow, col = state_.active().col + dCol;
    auto wrap = [](int& along, int& across, int lo, int hi, int acrossLo, int acrossHi, int dir) {
        if (along > hi || along < lo) {
            along = dir > 0 ? lo : hi;
            across += dir;
            if (across > acrossHi)
                across = acrossLo;
            if (across < acrossLo)
                across = acrossHi;
        }
    };
    if (dRow)
        wrap(row, col, r.row1, r.row2, r.col1, r.col2, dRow);
    else
        wrap(col, row, r.col1, r.col2, r.row1, r.row2, dCol);
    SelectionState next = state_;
    next.setActiveWithin(row, col);
    apply(next);
    reveal(row, col);
}

void GridView::jump(int dRow, int dCol, bool extend)
{
    const CellAddress from = extend ? state_.cursor() : state_.active();
    const CellAddress to = dataEdge(currentSheet().cells(), from.row, from.col, dRow, dCol);
    SelectionState next = state_;
    if (extend)
        next.extendTo(to.row, to.col);
    else
        next.moveTo(to.row, to.col);
    apply(next);
}

int GridView::fullyVisibleRows() const
{
    const GridLayout l = area_->layout();
    int n = 0;
    for (const Span& r : l.rows)
        if (r.end() <= l.cells.bottom() + 1)
            ++n;
    return std::max(1, n);
}

void GridView::page(int dir, bool extend)
{
    // The view and the cell move by the same screenful.
    const AxisMetrics rows(currentSheet(), Axis::Rows, 100);
    const int n = fullyVisibleRows();
    const CellAddress from = extend ? state_.cursor() : state_.active();
    int row = from.row, top = position().topRow;
    for (int i = 0; i < n; ++i) {
        row = rows.step(row, dir);
        top = rows.step(top, dir);
    }
    position().topRow = top;
    SelectionState next = state_;
    if (extend)
        next.extendTo(row, from.col);
    else
        next.moveTo(row, from.col);
    apply(next);
}

bool GridView::handleKey(QKeyEvent* e)
{
    if (editing_) {
        // Keys typed faster than the focus moved belong to the edit; what
        // the editor leaves comes back here through its parent and stops.
        if (!forwarding_) {
            forwarding_ = true;
            QCoreApplication::sendEvent(cellEditor(), e);
            forwarding_ = false;
        }
        return true;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    Step step;
    if (arrowStep(e->key(), step)) {
        if (ctrl)
            jump(step.dRow, step.dCol, shift);
        else
            moveBy(step.dRow, step.dCol, shift);
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Tab:
        advance(0, 1);
        return true;
    case Qt::Key_Backtab:
        advance(0, -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        advance(shift ? -1 : 1, 0);
        return true;
    case Qt::Key_Home: {
        SelectionState next = state_;
        const int row = ctrl ? 0 : (shift ? state_.cursor().row : state_.active().row);
        shift ? next.extendTo(row, 0) : next.moveTo(row, 0);
        apply(next);
        return true;
    }
    case Qt::Key_End:
        if (ctrl) {
            const CellAddress last = lastUsedCell(currentSheet().cells());
            SelectionState next = state_;
            shift ? next.extendTo(last.row, last.col) : next.moveTo(last.row, last.col);
            apply(next);
            return true;
        }
        return false;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        const int dir = e->key() == Qt::Key_PageDown ? 1 : -1;
        if (ctrl) // the next or previous sheet, as the tabs would
            setActiveSheet(std::clamp(book_->activeSheet() + dir, 0, book_->sheetCount() - 1));
        else
            page(dir, shift);
        return true;
    }
    case Qt::Key_Delete:
        clearSelection();
        return true;
    case Qt::Key_Backspace:
        beginEdit(QString(), true);
        return true;
    case Qt::Key_F2:
        beginEdit(book_->editText({book_->activeSheet(), state_.active().row, state_.active().col}), false);
        return true;
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    if (e->key() == Qt::Key_Space && (ctrl || shift)) {
        // Shift+Space takes the active cell's row, Ctrl+Space its column,
        // both the whole sheet.
        SelectionState next = state_;
        const CellAddress a = state_.active();
        if (ctrl && shift)
            next.selectAll();
        else if (shift)
            next.selectRows(a.row, a.row, false);
        else
            next.selectColumns(a.col, a.col, false);
        apply(next, false);
        return true;
    }
    if (ctrl && e->key() == Qt::Key_A) {
        SelectionState next = state_;
        next.selectAll();
        apply(next, false);
        return true;
    }
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) || (ctrl && e->key() == Qt::Key_Y)) {
        undoOrRedo(!e->matches(QKeySequence::Undo));
        return true;
    }
    if (isTyping(e)) {
        beginEdit(e->text(), true);
        return true;
    }
    return false;
}

void GridView::clearSelection()
{
    const int s = book_->activeSheet();
    // One undo step for all ranges.
    Workbook::EditBatch batch(*book_);
    for (RangeAddress r : state_.ranges()) {
        r.sheet = s;
        book_->clearRange(r);
    }
}

void GridView::undoOrRedo(bool redo)
{
    try {
        if (redo && book_->canRedo())
            book_->redo();
        else if (!redo && book_->canUndo())
            book_->undo();
    } catch (const EngineError& e) {
        platform::showMessage(platform::MsgKind::Error, e.message(), {platform::MsgButton::OK}, this);
    }
    syncFromModel();
}

void GridView::beginEdit(const QString& text, bool typing)
{
    if (editing_)
        return;
    editing_ = true;
    typingEdit_ = typing;
    editCell_ = {book_->activeSheet(), state_.active().row, state_.active().col};
    editOriginal_ = text;
    reveal(editCell_.row, editCell_.col);
    QLineEdit* ed = cellEditor();
    ed->setFont(SheetRenderer(*book_, book_->activeSheet(), options_).cellFont());
    ed->setText(text);
    editBar_->contentEdit()->setText(text);
    placeEditor();
    ed->show();
    ed->setFocus();
    ed->end(false);
}

void GridView::placeEditor()
{
    if (!editing_)
        return;
    QLineEdit* ed = cellEditor();
    if (editCell_.sheet != book_->activeSheet()) {
        ed->hide();
        return;
    }
    const QRect cell = area_->cellRect(editCell_.row, editCell_.col);
    if (cell.isEmpty()) {
        ed->hide();
        return;
    }
    // Grows to the right as the text gets longer than the cell.
    const int wanted = ed->fontMetrics().horizontalAdvance(ed->text()) + 12;
    const int width = std::min(std::max(cell.width() - 1, wanted), std::max(cell.width() - 1, area_->width() - cell.left()));
    ed->setGeometry(cell.left(), cell.top(), width, cell.height() - 1);
    ed->show();
}

bool GridView::endEdit()
{
    if (!editing_)
        return true;
    const QString text = cellEditor()->text();
    // Typing always writes, so that Backspace and Enter clear the cell; an
    // edit that changed nothing records no undo step.
    if (typingEdit_ || text != editOriginal_) {
        try {
            book_->setCellInput(editCell_, text);
        } catch (const EngineError& e) {
            // The edit stays open so that the mistake can be fixed.
            platform::showMessage(platform::MsgKind::Error, e.message(), {platform::MsgButton::OK}, this);
            cellEditor()->setFocus();
            return false;
        }
    }
    editing_ = false;
    cellEditor()->hide();
    refreshEditBar();
    area_->setFocus();
    area_->update();
    return true;
}

void GridView::cancelEdit()
{
    if (!editing_)
        return;
    editing_ = false;
    cellEditor()->hide();
    refreshEditBar();
    area_->setFocus();
}

void GridView::commitAndMove(int dRow, int dCol, bool withinSelection)
{
    if (!endEdit())
        return;
    if (book_->activeSheet() != editCell_.sheet)
        return;
    if (withinSelection)
        advance(dRow, dCol);
    else
        moveBy(dRow, dCol, false);
}

bool GridView::handleEditorKey(QKeyEvent* e, bool inCell)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    Step step;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitAndMove(shift ? -1 : 1, 0, true);
        return true;
    case Qt::Key_Tab:
        commitAndMove(0, 1, true);
        return true;
    case Qt::Key_Backtab:
        commitAndMove(0, -1, true);
        return true;
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    default:
        break;
    }
    // While typing into a cell the arrows finish the entry, as they do in
    // every spreadsheet; after F2 they move the caret.
    if (inCell && typingEdit_ && !(e->modifiers() & Qt::ControlModifier) && arrowStep(e->key(), step)) {
        commitAndMove(step.dRow, step.dCol, false);
        return true;
    }
    return false;
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    const bool inCell = watched == cellEditor();
    if (event->type() == QEvent::KeyPress && (inCell || watched == editBar_->contentEdit())) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (editing_)
            return handleEditorKey(k, inCell);
        if (!inCell && (k->key() == Qt::Key_Escape)) {
            refreshEditBar();
            area_->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sheet::view
