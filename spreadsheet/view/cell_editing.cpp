// Editing a cell, in place or in the edit bar: the edit starts from typing
// (which replaces the content) or from F2, a double-click or the bar (which
// keep it); Enter, Tab and, while typing, the arrows commit and move; Escape
// cancels. A text the workbook refuses, such as a formula with a syntax
// error, is reported and the edit stays open to be put right.
#include "platform/dialogs.h"
#include "view/cell_area.h"
#include "view/edit_bar.h"
#include "view/grid_view.h"
#include "view/key_steps.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace sheet::view {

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
    KeyStep step;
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
