// Recalculation: ordering the formulas that need computing and computing
// them. The order comes from an iterative pass over the dependency graph
// (Tarjan's strongly connected components), so chains of any length cost no
// stack; components with more than one formula, or a formula reading itself,
// are cycles and show the cycle error.
#include "formula/engine.h"

#include "formula/evaluator.h"

#include <algorithm>

namespace sheet {

namespace {

// Formulas computed out of order (only through references that are not
// registered) may nest this deep before they give up with the cycle error.
constexpr int kMaxOnDemandDepth = 256;

} // namespace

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
    for (std::uint32_t id : roots)
        if (id < cells_.size())
            cells_[id].queued = false;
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
    for (std::uint32_t id = 0; id < cells_.size(); ++id)
        if (cells_[id].live)
            enqueue(id);
    recalculate();
}

void Engine::compute(std::uint32_t id)
{
    FormulaCell& c = cells_[id];
    const FormulaPtr code = c.code; // keeps the code alive while it runs
    c.computing = true;
    if (computeDepth_ == 0)
        arrayBudget_ = kArrayBudget;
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

} // namespace sheet
