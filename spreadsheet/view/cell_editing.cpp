// Editing a cell, in place or in the edit bar: the edit starts from typing
// (which replaces the content) or from F2, a double-click or the bar (which
// keep it); Enter, Tab and, while typing, the arrows commit and move; Escape
// cancels. Where a formula being typed awaits an operand, the arrows and the
// mouse point at a cell and put its reference in. A text the workbook refuses, such as a formula with a syntax
// error, is reported and the edit stays open to be put right.
#include "formula/formula.h"
#include "platform/dialogs.h"
#include "view/axis_layout.h"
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
    // A locked cell of a protected sheet says so before anything is typed.
    try {
        book_->checkUnlocked(RangeAddress::of({book_->activeSheet(), state_.active().row, state_.active().col}));
    } catch (const EngineError& e) {
        platform::showMessage(platform::MsgKind::Error, e.message() + u'.', {platform::MsgButton::OK}, this);
        return;
    }
    editing_ = true;
    typingEdit_ = typing;
    pointing_ = false;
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
    const int width =
        std::min(std::max(cell.width() - 1, wanted), std::max(cell.width() - 1, area_->width() - cell.left()));
    ed->setGeometry(cell.left(), cell.top(), width, cell.height() - 1);
    ed->show();
}

bool GridView::endEdit()
{
    if (!editing_)
        return true;
    const QString text = cellEditor()->text();
    // A legacy array's formula, shown in braces, goes back over its block.
    if (text != editOriginal_ && text.startsWith(u"{=") && text.endsWith(u'}')
        && book_->arrayKind(editCell_) == ArrayKind::Legacy)
        return commitArrayFormula(), !editing_;
    // Typing always writes, so that Backspace and Enter clear the cell; an
    // edit that changed nothing records no undo step.
    if (typingEdit_ || text != editOriginal_) {
        switch (judgeEntry(editCell_, text)) {
        case EntryVerdict::Keep: break;
        case EntryVerdict::EditAgain:
            cellEditor()->setFocus();
            cellEditor()->selectAll();
            return false;
        case EntryVerdict::Discard:
            // The cell keeps what it held, and stays the active one.
            cancelEdit();
            return false;
        }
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

void GridView::commitArrayFormula()
{
    if (!editing_)
        return;
    QString text = cellEditor()->text();
    if (text.startsWith(u"{=") && text.endsWith(u'}'))
        text = text.sliced(1).chopped(1);
    if (!text.startsWith(u'=') || text.size() < 2) {
        endEdit();
        return;
    }
    RangeAddress block = RangeAddress::of(editCell_);
    if (const auto existing = book_->arrayBlock(editCell_);
        existing && book_->arrayKind(editCell_) == ArrayKind::Legacy)
        block = *existing;
    else if (!selection().empty() && selection().front().contains(editCell_))
        block = selection().front();
    try {
        book_->setArrayFormula(block, QStringView(text).sliced(1));
    } catch (const EngineError& e) {
        platform::showMessage(platform::MsgKind::Error, e.message(), {platform::MsgButton::OK}, this);
        cellEditor()->setFocus();
        return;
    }
    editing_ = false;
    cellEditor()->hide();
    refreshEditBar();
    area_->setFocus();
    area_->update();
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
        if (shift && (e->modifiers() & Qt::ControlModifier))
            commitArrayFormula();
        else
            commitAndMove(shift ? -1 : 1, 0, true);
        return true;
    case Qt::Key_Tab: commitAndMove(0, 1, true); return true;
    case Qt::Key_Backtab: commitAndMove(0, -1, true); return true;
    case Qt::Key_Escape: cancelEdit(); return true;
    default: break;
    }
    // While typing into a cell the arrows point at a cell for a formula
    // that awaits a reference, and otherwise finish the entry, as they do in
    // every spreadsheet; after F2 they move the caret.
    if (inCell && typingEdit_ && !(e->modifiers() & Qt::ControlModifier) && arrowStep(e->key(), step)) {
        const bool extend = pointing_ && (e->modifiers() & Qt::ShiftModifier);
        const CellAddress from = pointing_ ? pointCell_ : editCell_;
        const Sheet& sheet = currentSheet();
        const int row = step.dRow ? AxisMetrics(sheet, Axis::Rows, 100).step(from.row, step.dRow) : from.row;
        const int col = step.dCol ? AxisMetrics(sheet, Axis::Columns, 100).step(from.col, step.dCol) : from.col;
        if (!pointAt(row, col, extend))
            commitAndMove(step.dRow, step.dCol, false);
        return true;
    }
    return false;
}

namespace {

// A formula whose text ends where an operand is due: after "=", an
// operator, an opening parenthesis or a separator.
bool awaitsReference(const QString& text)
{
    if (!text.startsWith(QLatin1Char('=')))
        return false;
    const QString t = text.trimmed();
    return QStringLiteral("=+-*/^(,;<>&:").contains(t.back());
}

} // namespace

RangeAddress GridView::pointedRange() const
{
    return RangeAddress::normalised(pointCell_.sheet, pointAnchor_.row, pointAnchor_.col, pointCell_.row,
                                    pointCell_.col);
}

bool GridView::pointAt(int row, int col, bool extend)
{
    if (!editing_ || editCell_.sheet != book_->activeSheet())
        return false;
    QLineEdit* ed = cellEditor();
    QString text = ed->text();
    if (!pointing_) {
        if (!awaitsReference(text) || ed->cursorPosition() != text.size())
            return false;
        pointing_ = true;
        pointStart_ = int(text.size());
        pointLength_ = 0;
    }
    pointCell_ = {editCell_.sheet, row, col};
    if (!extend)
        pointAnchor_ = pointCell_;
    const QString ref = rangeName(pointedRange());
    text.replace(pointStart_, pointLength_, ref);
    pointLength_ = int(ref.size());
    ed->setText(text);
    editBar_->contentEdit()->setText(text);
    ed->setFocus();
    reveal(row, col);
    area_->update();
    return true;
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
