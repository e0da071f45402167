#include "formula/engine.h"

#include "formula/evaluator.h"
#include "model/workbook.h"

#include <QDateTime>
#include <algorithm>

namespace sheet {

namespace {

// Formulas computed out of order (only through references that are not
// registered) may nest this deep before they give up with the cycle error.
constexpr int kMaxOnDemandDepth = 256;

} // namespace

Engine::Engine(Workbook& wb) : wb_(wb)
{
    stampNow();
}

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
    c.value = Value::number(0);
    c.dirty = true;
    c.live = true;
    ++liveCount_;
    registerFormula(id);
    pending_.push_back(id);
    return id;
}

void Engine::removeFormula(std::uint32_t id)
{
    unregisterFormula(id);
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
    pending_.push_back(id);
}

void Engine::clear()
{
    cells_.clear();
    tarjan_.clear();
    free_.clear();
    liveCount_ = 0;
    deps_.clear();
    pending_.clear();
    volatile_.clear();
    names_.clear();
}

void Engine::collectPrecedents(const Formula& f, std::vector<RangeAddress>& out, int depth) const
{
    for (const Node& n : f.nodes) {
        if (n.op == Op::Ref || n.op == Op::Area) {
            out.push_back(n.ref.range());
        } else if (n.op == Op::Name && depth < 32) {
            if (const FormulaPtr code = nameCode(f.strings[n.index]))
                collectPrecedents(*code, out, depth + 1);
        }
    }
}

void Engine::registerFormula(std::uint32_t id)
{
    FormulaCell& c = cells_[id];
    c.precedents.clear();
    collectPrecedents(*c.code, c.precedents, 0);
    for (const RangeAddress& r : c.precedents)
        deps_.add(id, r);
    bool isVolatile = c.code->isVolatile;
    if (c.code->usesNames)
        for (const Node& n : c.code->nodes)
            if (n.op == Op::Name)
                if (const FormulaPtr code = nameCode(c.code->strings[n.index]); code && code->isVolatile)
                    isVolatile = true;
    if (isVolatile)
        volatile_.push_back(id);
}

void Engine::unregisterFormula(std::uint32_t id)
{
    FormulaCell& c = cells_[id];
    for (const RangeAddress& r : c.precedents)
        deps_.remove(id, r);
    c.precedents.clear();
    volatile_.erase(std::remove(volatile_.begin(), volatile_.end(), id), volatile_.end());
}

void Engine::cellChanged(const CellAddress& at)
{
    deps_.dependentsOf(at, pending_);
}

void Engine::successors(std::uint32_t id, std::vector<std::uint32_t>& out) const
{
    deps_.dependentsOf(cells_[id].pos, out);
}

// Tarjan's strongly connected components without recursion. Components come
// out dependents first; the reversed list is a valid computation order. The
// per-formula state persists between passes and only the entries a pass
// touched are reset, so a small edit in a large workbook stays cheap.
std::vector<std::uint32_t> Engine::order(const std::vector<std::uint32_t>& roots, std::vector<bool>& circular)
{
    if (tarjan_.size() < cells_.size())
        tarjan_.resize(cells_.size());
    struct Frame {
        std::uint32_t v;
        std::vector<std::uint32_t> succ;
        std::size_t next = 0;
    };
    std::vector<Frame> frames;
    std::vector<std::uint32_t> stack, emitted;
    int counter = 0;
    auto enter = [&](std::uint32_t v) {
        TarjanState& s = tarjan_[v];
        s.index = s.low = counter++;
        s.onStack = true;
        stack.push_back(v);
        cells_[v].dirty = true;
        Frame fr{v, {}, 0};
        successors(v, fr.succ);
        frames.push_back(std::move(fr));
    };
    for (std::uint32_t root : roots) {
        if (root >= cells_.size() || !cells_[root].live || tarjan_[root].index >= 0)
            continue;
        enter(root);
        while (!frames.empty()) {
            Frame& fr = frames.back();
            const std::uint32_t v = fr.v;
            if (fr.next < fr.succ.size()) {
                const std::uint32_t w = fr.succ[fr.next++];
                if (w == v)
                    tarjan_[v].selfLoop = true;
                if (tarjan_[w].index < 0)
                    enter(w);
                else if (tarjan_[w].onStack)
                    tarjan_[v].low = std::min(tarjan_[v].low, tarjan_[w].index);
                continue;
            }
            if (tarjan_[v].low == tarjan_[v].index) {
                std::size_t begin = stack.size() - 1;
                while (stack[begin] != v)
                    --begin;
                const bool cycle = stack.size() - begin > 1 || tarjan_[v].selfLoop;
                for (std::size_t i = begin; i < stack.size(); ++i) {
                    tarjan_[stack[i]].onStack = false;
                    tarjan_[stack[i]].circular = cycle;
                    emitted.push_back(stack[i]);
                }
                stack.resize(begin);
            }
            frames.pop_back();
            if (!frames.empty())
                tarjan_[frames.back().v].low = std::min(tarjan_[frames.back().v].low, tarjan_[v].low);
        }
    }
    std::reverse(emitted.begin(), emitted.end());
    circular.resize(emitted.size());
    for (std::size_t i = 0; i < emitted.size(); ++i) {
        circular[i] = tarjan_[emitted[i]].circular;
        tarjan_[emitted[i]] = TarjanState{};
    }
    return emitted;
}

void Engine::recalculate()
{
    std::vector<std::uint32_t> roots;
    roots.swap(pending_);
    roots.insert(roots.end(), volatile_.begin(), volatile_.end());
    if (roots.empty())
        return;
    stampNow();
    std::vector<bool> circular;
    const std::vector<std::uint32_t> sequence = order(roots, circular);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const std::uint32_t id = sequence[i];
        FormulaCell& c = cells_[id];
        if (circular[i]) {
            c.value = Value::error(kCircularError);
            c.dirty = false;
        } else if (c.dirty) {
            compute(id);
        }
    }
}

void Engine::recalculateAll()
{
    pending_.clear();
    for (std::uint32_t id = 0; id < cells_.size(); ++id)
        if (cells_[id].live)
            pending_.push_back(id);
    recalculate();
}

void Engine::compute(std::uint32_t id)
{
    FormulaCell& c = cells_[id];
    const FormulaPtr code = c.code; // keeps the code alive while it runs
    c.computing = true;
    ++computeDepth_;
    Value v = Evaluator(*this, c.pos).run(*code);
    --computeDepth_;
    FormulaCell& done = cells_[id];
    done.value = std::move(v);
    done.computing = false;
    done.dirty = false;
}

const Value& Engine::ensureComputed(std::uint32_t id)
{
    FormulaCell& c = cells_[id];
    if (c.computing || (c.dirty && computeDepth_ >= kMaxOnDemandDepth)) {
        static const Value circular = Value::error(kCircularError);
        return circular;
    }
    if (c.dirty)
        compute(id);
    return cells_[id].value;
}

Value Engine::cellValue(const CellAddress& at)
{
    if (at.sheet < 0 || at.sheet >= wb_.sheetCount())
        return Value::error(Error::Ref);
    const CellSlot s = wb_.sheet(at.sheet).cells().get(at.row, at.col);
    switch (s.kind) {
    case CellKind::Empty: return Value();
    case CellKind::Number: return Value::number(s.number);
    case CellKind::Text: return Value::text(wb_.strings().text(s.id));
    case CellKind::Boolean: return Value::boolean(s.id != 0);
    case CellKind::Error: return Value::error(Error(s.id));
    case CellKind::Formula: return ensureComputed(s.id);
    }
    return Value();
}

double Engine::random()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void Engine::stampNow()
{
    const QDateTime t = QDateTime::currentDateTime();
    now_ = double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

std::vector<std::pair<CellAddress, FormulaPtr>> Engine::applyStructure(const StructureEdit& e)
{
    using K = StructureEdit::Kind;
    std::vector<std::pair<CellAddress, FormulaPtr>> changed;
    deps_.clear();
    volatile_.clear();
    for (auto it = names_.begin(); it != names_.end(); ++it)
        if (FormulaPtr code = adjustReferences(*it->code, e))
            it->code = std::move(code);
    for (FormulaCell& c : cells_) {
        if (!c.live)
            continue;
        if (FormulaPtr code = adjustReferences(*c.code, e)) {
            changed.emplace_back(c.pos, c.code);
            c.code = std::move(code);
        }
        CellAddress& p = c.pos;
        switch (e.kind) {
        case K::InsertRows: if (p.sheet == e.sheet && p.row >= e.at) p.row += e.count; break;
        case K::DeleteRows: if (p.sheet == e.sheet && p.row >= e.at + e.count) p.row -= e.count; break;
        case K::InsertColumns: if (p.sheet == e.sheet && p.col >= e.at) p.col += e.count; break;
        case K::DeleteColumns: if (p.sheet == e.sheet && p.col >= e.at + e.count) p.col -= e.count; break;
        case K::InsertSheets: if (p.sheet >= e.at) p.sheet += e.count; break;
        case K::DeleteSheets: if (p.sheet >= e.at + e.count) p.sheet -= e.count; break;
        }
    }
    for (std::uint32_t id = 0; id < cells_.size(); ++id)
        if (cells_[id].live) {
            cells_[id].precedents.clear();
            registerFormula(id);
            pending_.push_back(id);
        }
    return changed;
}

std::uint32_t Engine::formulaAt(const CellAddress& at) const
{
    const CellSlot s = wb_.sheet(at.sheet).cells().get(at.row, at.col);
    return s.kind == CellKind::Formula ? s.id : std::uint32_t(-1);
}

void Engine::setName(const QString& name, FormulaPtr code)
{
    names_.insert(name.toUpper(), NameEntry{name, std::move(code)});
    reregisterNameUsers();
}

void Engine::removeName(const QString& name)
{
    names_.remove(name.toUpper());
    reregisterNameUsers();
}

void Engine::restoreNames(const QHash<QString, NameEntry>& names)
{
    names_ = names;
    reregisterNameUsers();
}

FormulaPtr Engine::nameCode(QStringView name) const
{
    const auto it = names_.constFind(name.toString().toUpper());
    return it == names_.cend() ? nullptr : it->code;
}

void Engine::reregisterNameUsers()
{
    for (std::uint32_t id = 0; id < cells_.size(); ++id) {
        if (!cells_[id].live || !cells_[id].code->usesNames)
            continue;
        unregisterFormula(id);
        registerFormula(id);
        pending_.push_back(id);
    }
}

} // namespace sheet
