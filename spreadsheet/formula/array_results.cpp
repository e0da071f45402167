// Array formulas' results in the cells they cover: a dynamic array spills
// into the block its result needs unless a cell there holds something (then
// its cell shows #SPILL!), a legacy array fills the block it was entered
// over. Readers of the block's cells are queued when what those cells show
// changes; a block that grew or shrank brings another round of
// recalculation for the readers the ordering pass could not know of.
#include "formula/engine.h"

#include "formula/evaluator.h"
#include "model/book_store.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace sheet {

namespace {

// Rounds of recalculation that follow moving blocks; a chain of arrays
// each sized by the one before it settles in as many.
constexpr int kMaxSpillRounds = 16;

// The result laid over a legacy block: a single row or column repeated,
// places beyond the result #N/A.
Matrix fitted(const Matrix& m, int rows, int cols)
{
    Matrix out;
    out.rows = rows;
    out.cols = cols;
    out.cells.reserve(std::size_t(rows) * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int rr = m.rows == 1 ? 0 : r, cc = m.cols == 1 ? 0 : c;
            out.cells.push_back(rr < m.rows && cc < m.cols ? m.at(rr, cc) : Value::error(Error::NA));
        }
    return out;
}

} // namespace

Value Engine::spilledValue(const CellAddress& at) const
{
    const SpillEntry* e = spills_.covering(at, false);
    return e ? e->at(at) : Value();
}

Value Engine::shownInBlock(const CellAddress& at)
{
    // A blocked array shows nothing in the block it wants, and is not
    // computed for it: should it spill once computed, the readers of the
    // cells it then covers are queued.
    const SpillEntry* e = spills_.covering(at, false);
    if (!e)
        return Value();
    const std::uint32_t anchor = e->anchor;
    // An array that reads its own block depends on itself.
    if (cells_[anchor].computing)
        return Value::error(kCircularError);
    if (cells_[anchor].dirty) {
        ensureComputed(anchor);
        e = spills_.covering(at, false);
        return e ? e->at(at) : Value();
    }
    return e->at(at);
}

// Two dynamic arrays that want the same cells: the one whose anchor comes
// first (by sheet, row, column) has them, whichever computed first, so that
// the sheet shows the same after any order of computation.
bool Engine::blocks(const RangeAddress& block, const CellAddress& anchor, std::uint32_t id,
                    std::vector<std::uint32_t>& later) const
{
    if (!isOnSheet(block) || block.sheet >= wb_.sheetCount())
        return true;
    bool taken = false;
    wb_.sheet(block.sheet)
        .cells()
        .forEachByRow(block.row1, block.col1, block.row2, block.col2, [&](int row, int col, const CellSlot&) {
            taken = !(row == anchor.row && col == anchor.col);
            return !taken;
        });
    if (taken)
        return true;
    for (const SpillEntry* other : spills_.meeting(block)) {
        if (other->anchor == id)
            continue;
        const FormulaCell& o = cells_[other->anchor];
        if (o.code->arrayKind == ArrayKind::Legacy
            || std::tie(o.pos.sheet, o.pos.row, o.pos.col) < std::tie(anchor.sheet, anchor.row, anchor.col))
            return true;
        later.push_back(other->anchor);
    }
    return false;
}

void Engine::pushAside(std::uint32_t id)
{
    const SpillEntry* e = spills_.find(id);
    if (!e || e->blocked)
        return;
    const SpillEntry before = *e;
    SpillEntry entry = before;
    entry.blocked = true;
    entry.values = Matrix{};
    spills_.set(std::move(entry));
    setValue(id, Value::error(Error::Spill));
    noteShownChanges(&before, spills_.find(id), cells_[id].pos);
    wakeBlocked(before.range, id);
    scratch_.clear();
    deps_.dependentsOf(cells_[id].pos, scratch_);
    for (std::uint32_t reader : scratch_) {
        enqueue(reader);
        spillsMoved_ = true;
    }
}

void Engine::yieldTakenBlocks(const std::vector<std::uint32_t>& roots)
{
    std::vector<std::uint32_t> later;
    for (std::uint32_t id : roots) {
        if (id >= cells_.size() || !cells_[id].live || cells_[id].code->arrayKind == ArrayKind::Legacy)
            continue;
        const SpillEntry* e = spills_.find(id);
        if (e && !e->blocked && blocks(e->range, cells_[id].pos, id, later))
            pushAside(id);
    }
}

void Engine::wakeBlocked(const RangeAddress& freed, std::uint32_t self)
{
    for (const SpillEntry* e : spills_.meeting(freed, true))
        if (e->blocked && e->anchor != self) {
            enqueue(e->anchor);
            spillsMoved_ = true;
        }
}

void Engine::placeArray(std::uint32_t id, Matrix result)
{
    const FormulaCell& c = cells_[id];
    const CellAddress pos = c.pos;
    const Formula& code = *c.code;
    const SpillEntry* old = spills_.find(id);
    const SpillEntry before = old ? *old : SpillEntry{};
    const bool hadBlock = old != nullptr;
    if (result.cells.empty())
        result = Matrix{1, 1, {Value::error(Error::Value)}};
    SpillEntry entry;
    entry.anchor = id;
    if (code.arrayKind == ArrayKind::Legacy) {
        entry.values = fitted(result, code.arrayRows, code.arrayCols);
    } else {
        entry.values = std::move(result);
    }
    // Blank places of an array show 0, as a formula reading an empty cell does.
    for (Value& v : entry.values.cells)
        if (v.isEmpty())
            v = Value::number(0);
    entry.range = {pos.sheet, pos.row, pos.col, pos.row + entry.values.rows - 1, pos.col + entry.values.cols - 1};
    std::vector<std::uint32_t> later;
    if (entry.values.rows * entry.values.cols == 1) {
        setValue(id, entry.values.cells[0]);
        spills_.remove(id);
    } else if (code.arrayKind != ArrayKind::Legacy && blocks(entry.range, pos, id, later)) {
        setValue(id, Value::error(Error::Spill));
        entry.blocked = true;
        entry.values = Matrix{};
        spills_.set(std::move(entry));
    } else {
        for (std::uint32_t other : later)
            pushAside(other);
        setValue(id, entry.values.cells[0]);
        spills_.set(std::move(entry));
    }
    const SpillEntry* now = spills_.find(id);
    noteShownChanges(hadBlock ? &before : nullptr, now, pos);
    // Cells this array held before and holds no more may be what a blocked
    // array waits for.
    if (hadBlock && !before.blocked && (!now || now->blocked || !(now->range == before.range)))
        wakeBlocked(before.range, id);
}

void Engine::noteShownChanges(const SpillEntry* before, const SpillEntry* after, const CellAddress& anchor)
{
    auto shown = [](const SpillEntry* e, int row, int col) {
        if (!e || e->blocked || !e->range.contains({e->range.sheet, row, col}))
            return Value();
        return e->at({e->range.sheet, row, col});
    };
    for (const SpillEntry* e : {before, after}) {
        if (!e)
            continue;
        for (int row = e->range.row1; row <= e->range.row2; ++row)
            for (int col = e->range.col1; col <= e->range.col2; ++col) {
                if (row == anchor.row && col == anchor.col)
                    continue;
                if (e == after && before && before->range.contains({anchor.sheet, row, col}))
                    continue; // compared on the first pass
                if (shown(before, row, col) == shown(after, row, col))
                    continue;
                scratch_.clear();
                deps_.dependentsOf({anchor.sheet, row, col}, scratch_);
                for (std::uint32_t reader : scratch_) {
                    enqueue(reader);
                    spillsMoved_ = true;
                }
            }
    }
}

void Engine::dropArray(std::uint32_t id)
{
    const SpillEntry* e = spills_.find(id);
    if (!e)
        return;
    const SpillEntry before = *e;
    spills_.remove(id);
    noteShownChanges(&before, nullptr, cells_[id].pos);
    if (!before.blocked)
        wakeBlocked(before.range, id);
}

void Engine::markArrayCircular(std::uint32_t id)
{
    // The block is the one the result would have, each cell showing the
    // cycle error: computed here rather than kept from before, so that it
    // does not depend on what the array showed before it joined the cycle.
    FormulaCell& c = cells_[id];
    const FormulaPtr code = c.code;
    c.computing = true;
    if (computeDepth_ == 0)
        arrayBudget_ = kArrayBudget;
    ++computeDepth_;
    Evaluator ev(*this, c.pos);
    Matrix m = code->arrayKind == ArrayKind::Spilling ? ev.runSpilling(*code) : ev.runArray(*code);
    --computeDepth_;
    cells_[id].computing = false;
    std::fill(m.cells.begin(), m.cells.end(), Value::error(kCircularError));
    placeArray(id, std::move(m));
}

void Engine::followSpills()
{
    if (!spillsMoved_)
        return;
    spillsMoved_ = false;
    if (pending_.empty() || spillRounds_ >= kMaxSpillRounds)
        return;
    ++spillRounds_;
    auto cycles = std::exchange(cycles_, {});
    const bool madeNew = madeNewCycle_;
    recalculate();
    cycles.insert(cycles.end(), cycles_.begin(), cycles_.end());
    cycles_ = std::move(cycles);
    madeNewCycle_ = madeNewCycle_ || madeNew;
    --spillRounds_;
}

} // namespace sheet
