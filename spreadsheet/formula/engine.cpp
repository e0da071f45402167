// The formula table, dependency registration, defined names and the
// rewriting of every formula on a structure edit.
#include "formula/engine.h"

#include "formula/evaluator.h"
#include "formula/printer.h"
#include "model/book_store.h"

#include <QDateTime>
#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace sheet {

Engine::Engine(const BookStore& wb) : wb_(wb) { stampNow(); }

std::uint32_t Engine::addFormula(const CellAddress& at, FormulaPtr code)
{
    std::uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = std::uint32_t(cells_.size());
        cells_.emplace_back();
    }
    FormulaCell& c = cells_[id];
    c.pos = at;
    c.code = std::move(code);
    c.type = Value::Type::Number;
    c.number = 0;
    c.dirty = true;
    c.live = true;
    ++liveCount_;
    registerFormula(id);
    enqueue(id);
    return id;
}

void Engine::removeFormula(std::uint32_t id)
{
    dropArray(id);
    unregisterFormula(id);
    if (cells_[id].onCycle)
        leaveCycle(id);
    if (cells_[id].type == Value::Type::Text)
        texts_.remove(id);
    cells_[id] = FormulaCell{};
    free_.push_back(id);
    --liveCount_;
}

void Engine::replaceCode(std::uint32_t id, FormulaPtr code)
{
    unregisterFormula(id);
    cells_[id].code = std::move(code);
    cells_[id].dirty = true;
    registerFormula(id);
    enqueue(id);
}

void Engine::clear()
{
    cells_.clear();
    texts_.clear();
    free_.clear();
    liveCount_ = 0;
    deps_.clear();
    pending_.clear();
    volatile_.clear();
    names_.clear();
    circularCount_ = 0;
    cycles_.clear();
    madeNewCycle_ = false;
    lookups_.clear();
    runningSums_.clear();
    spills_.clear();
}

void Engine::collectPrecedents(const FormulaCell& c)
{
    precedents_.clear();
    collectPrecedents(*c.code, c.pos.sheet, c.pos.row, c.pos.col, 0);
    // A cell read twice (IF(A1>0,A1,0)) registers once. Most formulas read
    // a handful of cells, which a scan of those kept so far dedupes faster
    // than sorting.
    constexpr std::size_t kScanned = 16;
    if (precedents_.size() <= kScanned) {
        const auto begin = precedents_.begin();
        auto kept = begin;
        for (auto it = begin; it != precedents_.end(); ++it)
            if (std::find(begin, kept, *it) == kept)
                *kept++ = *it;
        precedents_.erase(kept, precedents_.end());
        return;
    }
    auto key = [](const RangeAddress& r) { return std::tie(r.sheet, r.row1, r.col1, r.row2, r.col2); };
    std::sort(precedents_.begin(), precedents_.end(),
              [&](const RangeAddress& a, const RangeAddress& b) { return key(a) < key(b); });
    precedents_.erase(std::unique(precedents_.begin(), precedents_.end()), precedents_.end());
}

namespace {

// Notes the references that the call at index passes, as they stand (in
// parentheses or not), to arguments its function reads for their position
// only.
void notePositionOnly(const Formula& f, std::size_t index, std::vector<std::size_t>& out)
{
    const std::vector<std::size_t> args = f.children(index);
    const QString* info = nullptr;
    if (!args.empty() && f.nodes[args[0]].op == Op::String)
        info = &f.strings[f.nodes[args[0]].index];
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (!f.nodes[index].function->positionOnly(k, info))
            continue;
        std::size_t j = args[k];
        while (f.nodes[j].op == Op::Paren)
            --j; // its one operand ends right before it
        if (f.nodes[j].op == Op::Ref || f.nodes[j].op == Op::Area)
            out.push_back(j);
    }
}

} // namespace

// Scanned from the end, a call is met before its arguments, so the
// references it reads for their position only are known when they come.
void Engine::collectPrecedents(const Formula& f, int sheet, int originRow, int originCol, int depth)
{
    std::vector<std::size_t> positionOnly;
    for (std::size_t i = f.nodes.size(); i-- > 0;) {
        const Node& n = f.nodes[i];
        if (n.op == Op::Ref || n.op == Op::Area) {
            if (!positionOnly.empty() && std::find(positionOnly.begin(), positionOnly.end(), i) != positionOnly.end())
                continue;
            if (const RangeAddress r = resolveRef(n, originRow, originCol).range; isOnSheet(r))
                precedents_.push_back(r);
        } else if (n.op == Op::Name && depth < 32) {
            if (const FormulaPtr code = nameCode(f.strings[n.index], nameSheet(n, sheet)))
                collectPrecedents(*code, sheet, 0, 0, depth + 1);
        } else if (n.op == Op::Call && n.function && n.function->positionOnly) {
            notePositionOnly(f, i, positionOnly);
        }
    }
}

void Engine::registerFormula(std::uint32_t id)
{
    const FormulaCell& c = cells_[id];
    collectPrecedents(c);
    for (const RangeAddress& r : precedents_)
        deps_.add(id, r);
    bool isVolatile = c.code->isVolatile;
    if (c.code->usesNames)
        for (const Node& n : c.code->nodes)
            if (n.op == Op::Name)
                if (const FormulaPtr code = nameCode(c.code->strings[n.index], nameSheet(n, c.pos.sheet));
                    code && code->isVolatile)
                    isVolatile = true;
    if (isVolatile)
        volatile_.push_back(id);
}

// The code, the position and the names are what they were at registration,
// so the same precedents come out.
void Engine::unregisterFormula(std::uint32_t id)
{
    collectPrecedents(cells_[id]);
    for (const RangeAddress& r : precedents_)
        deps_.remove(id, r);
    if (cells_[id].code->isVolatile || cells_[id].code->usesNames)
        volatile_.erase(std::remove(volatile_.begin(), volatile_.end(), id), volatile_.end());
}

Value Engine::value(std::uint32_t id) const
{
    const FormulaCell& c = cells_[id];
    switch (c.type) {
    case Value::Type::Number: return Value::number(c.number);
    case Value::Type::Text: return Value::text(texts_.value(id));
    case Value::Type::Boolean: return Value::boolean(c.small != 0);
    case Value::Type::Error: return Value::error(Error(c.small));
    case Value::Type::Empty: break;
    }
    return Value();
}

void Engine::setValue(std::uint32_t id, const Value& v)
{
    FormulaCell& c = cells_[id];
    lookups_.cellChanged(c.pos);
    runningSums_.cellChanged(c.pos);
    if (c.type == Value::Type::Text && !v.isText())
        texts_.remove(id);
    c.type = v.type();
    switch (v.type()) {
    case Value::Type::Number: c.number = v.asNumber(); break;
    case Value::Type::Text: texts_.insert(id, v.asText()); break;
    case Value::Type::Boolean: c.small = v.asBoolean() ? 1 : 0; break;
    case Value::Type::Error: c.small = std::uint8_t(v.asError()); break;
    case Value::Type::Empty: break;
    }
}

// Each formula waits in the pending list at most once, however many of its
// precedents change before the next recalculation (a batch that loads a
// million cells under SUM(A:A) queues that SUM once).
void Engine::enqueue(std::uint32_t id)
{
    if (cells_[id].queued)
        return;
    cells_[id].queued = true;
    pending_.push_back(id);
}

void Engine::cellChanged(const CellAddress& at)
{
    lookups_.cellChanged(at);
    runningSums_.cellChanged(at);
    scratch_.clear();
    deps_.dependentsOf(at, scratch_);
    for (std::uint32_t id : scratch_)
        enqueue(id);
    // A cell typed into an array's block (or cleared in the way of a
    // blocked one) makes the array compute again.
    if (!spills_.empty())
        for (const SpillEntry* e : spills_.meeting(RangeAddress::of(at), true))
            if (!(cells_[e->anchor].pos == at))
                enqueue(e->anchor);
}

Value Engine::cellValue(const CellAddress& at)
{
    const CellStore* store;
    if (std::size_t(at.sheet) < stores_.size()) {
        store = stores_[std::size_t(at.sheet)];
    } else {
        if (at.sheet < 0 || at.sheet >= wb_.sheetCount())
            return Value::error(Error::Ref);
        store = &wb_.sheet(at.sheet).cells();
    }
    const CellSlot s = store->get(at.row, at.col);
    switch (s.kind) {
    case CellKind::Empty: return spills_.empty() ? Value() : shownInBlock(at);
    case CellKind::Number: return Value::number(s.number);
    case CellKind::Text: return Value::text(wb_.strings().text(s.id));
    case CellKind::Boolean: return Value::boolean(s.id != 0);
    case CellKind::Error: return Value::error(Error(s.id));
    case CellKind::Formula: return ensureComputed(s.id);
    }
    return Value();
}

double Engine::random() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

void Engine::stampNow()
{
    const QDateTime t = QDateTime::currentDateTime();
    now_ = double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

namespace {

// Cells that shared one code and need the same new code for an edit (an
// absolute reference above a column of copies moved) share the new code too.
// The map holds on to the old code, so that its address is not reused by
// another code while the edit runs.
using RemadeCodes = std::unordered_map<const Formula*, std::pair<FormulaPtr, FormulaPtr>>;

FormulaPtr shareRemade(RemadeCodes& remade, const FormulaPtr& old, FormulaPtr code)
{
    auto& [kept, last] = remade[old.get()];
    if (last && last->nodes == code->nodes)
        return last;
    kept = old;
    last = code;
    return code;
}

} // namespace

std::vector<std::pair<CellAddress, FormulaPtr>> Engine::applyStructure(const StructureEdit& e)
{
    using K = StructureEdit::Kind;
    std::vector<std::pair<CellAddress, FormulaPtr>> changed;
    RemadeCodes remade;
    lookups_.clear();
    runningSums_.clear();
    // Array blocks move with their formulas: each is laid out afresh.
    for (std::uint32_t anchor : spills_.anchors())
        enqueue(anchor);
    spills_.clear();
    deps_.clear();
    volatile_.clear();
    names_.applyStructure(e);
    for (std::size_t id = 0; id < cells_.size(); ++id) {
        FormulaCell& c = cells_[id];
        if (!c.live)
            continue;
        const CellAddress before = c.pos;
        CellAddress& p = c.pos;
        switch (e.kind) {
        case K::InsertRows:
            if (p.sheet == e.sheet && p.row >= e.at && e.inBand(p.row, p.col))
                p.row += e.count;
            break;
        case K::DeleteRows:
            if (p.sheet == e.sheet && p.row >= e.at + e.count && e.inBand(p.row, p.col))
                p.row -= e.count;
            break;
        case K::InsertColumns:
            if (p.sheet == e.sheet && p.col >= e.at && e.inBand(p.row, p.col))
                p.col += e.count;
            break;
        case K::DeleteColumns:
            if (p.sheet == e.sheet && p.col >= e.at + e.count && e.inBand(p.row, p.col))
                p.col -= e.count;
            break;
        case K::MoveSheet: p.sheet = e.movedSheet(p.sheet); break;
        case K::InsertSheets:
            if (p.sheet >= e.at)
                p.sheet += e.count;
            break;
        case K::DeleteSheets:
            if (p.sheet >= e.at + e.count)
                p.sheet -= e.count;
            break;
        }
        bool irreversible = false;
        FormulaPtr code = adjustReferences(*c.code, e, before.row, before.col, p.row, p.col, &irreversible);
        if (irreversible)
            changed.emplace_back(before, c.code);
        if (code)
            c.code = shareRemade(remade, c.code, std::move(code));
    }
    for (std::uint32_t id = 0; id < cells_.size(); ++id)
        if (cells_[id].live) {
            registerFormula(id);
            enqueue(id);
        }
    return changed;
}

std::uint32_t Engine::formulaAt(const CellAddress& at) const
{
    const CellSlot s = wb_.sheet(at.sheet).cells().get(at.row, at.col);
    return s.kind == CellKind::Formula ? s.id : std::uint32_t(-1);
}

QString Engine::formulaText(const CellAddress& at) const
{
    if (at.sheet < 0 || at.sheet >= wb_.sheetCount())
        return {};
    const CellSlot s = wb_.sheet(at.sheet).cells().get(at.row, at.col);
    if (s.kind != CellKind::Formula)
        return {};
    return printFormula(*cells_[s.id].code, at.row, at.col, wb_.sheetNamer());
}

void Engine::setName(NameEntry entry)
{
    unregisterNameUsers();
    names_.set(std::move(entry));
    registerNameUsers();
}

void Engine::removeName(QStringView name, int scope)
{
    unregisterNameUsers();
    names_.remove(name, scope);
    registerNameUsers();
}

void Engine::restoreNames(const NameTable& names)
{
    unregisterNameUsers();
    names_ = names;
    registerNameUsers();
}

FormulaPtr Engine::nameCode(QStringView name, int sheet) const
{
    const NameEntry* e = names_.lookup(name, sheet);
    return e ? e->code : nullptr;
}

void Engine::unregisterNameUsers()
{
    for (std::uint32_t id = 0; id < cells_.size(); ++id)
        if (cells_[id].live && cells_[id].code->usesNames)
            unregisterFormula(id);
}

void Engine::registerNameUsers()
{
    for (std::uint32_t id = 0; id < cells_.size(); ++id) {
        if (!cells_[id].live || !cells_[id].code->usesNames)
            continue;
        registerFormula(id);
        enqueue(id);
    }
}

} // namespace sheet
