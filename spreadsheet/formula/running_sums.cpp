// The running-total lists and the evaluator's use of them.
#include "formula/running_sums.h"

#include "formula/engine.h"
#include "formula/evaluator.h"

#include <algorithm>

namespace sheet {

std::shared_ptr<RunningSums::Run> RunningSums::find(const CellAddress& top)
{
    for (const auto& run : runs_)
        if (run->top == top)
            return run;
    const auto seen = std::find(askedOnce_.begin(), askedOnce_.end(), top);
    if (seen == askedOnce_.end()) {
        if (askedOnce_.size() >= kRemembered)
            askedOnce_.erase(askedOnce_.begin());
        askedOnce_.push_back(top);
        return nullptr;
    }
    askedOnce_.erase(seen);
    if (runs_.size() >= kMaxRuns)
        runs_.erase(runs_.begin());
    runs_.push_back(std::make_shared<Run>());
    runs_.back()->top = top;
    return runs_.back();
}

bool RunningSums::holds(const Run* run) const
{
    return std::any_of(runs_.begin(), runs_.end(), [&](const auto& r) { return r.get() == run; });
}

void RunningSums::cellChanged(const CellAddress& at)
{
    for (const auto& run : runs_) {
        if (run->top.sheet != at.sheet || run->top.col != at.col || at.row < run->top.row)
            continue;
        const int keep = at.row - run->top.row;
        run->covered = std::min(run->covered, keep);
        while (!run->rows.empty() && run->rows.back() >= at.row) {
            run->rows.pop_back();
            run->totals.pop_back();
        }
        if (run->errorAt >= keep)
            run->errorAt = -1;
    }
}

void RunningSums::clear()
{
    runs_.clear();
    askedOnce_.clear();
}

namespace {

// Extends run through row last with the column's values as the evaluator
// gives them; false when the list changed under the walk (a formula above
// the walk computed again on the way), which leaves the sum to a plain scan.
bool extend(RunningSums& sums, const std::shared_ptr<RunningSums::Run>& run, EvalContext& ctx, int last)
{
    const CellAddress top = run->top;
    const int before = run->covered;
    std::vector<std::pair<int, double>> numbers;
    int errorRow = -1;
    Error error = Error::Value;
    run->extending = true;
    ctx.forEachCell({top.sheet, top.row + before, top.col, last, top.col}, [&](int row, int, const Value& v) {
        if (v.isNumber()) {
            numbers.emplace_back(row, v.asNumber());
        } else if (v.isError()) {
            errorRow = row;
            error = v.asError();
            return false;
        }
        return true;
    });
    run->extending = false;
    if (!sums.holds(run.get()) || run->covered != before || run->errorAt >= 0 || Engine::readTooEarly())
        return false;
    double total = run->totals.empty() ? 0.0 : run->totals.back();
    for (const auto& [row, x] : numbers) {
        total += x;
        run->rows.push_back(row);
        run->totals.push_back(total);
    }
    if (errorRow >= 0) {
        run->covered = errorRow - top.row;
        run->errorAt = run->covered;
        run->error = error;
    } else {
        run->covered = last - top.row + 1;
    }
    return true;
}

} // namespace

std::optional<Value> Evaluator::runningSum(const RangeAddress& column)
{
    if (column.col1 != column.col2 || column.rows() < RunningSums::kFrom)
        return std::nullopt;
    const auto lock = engine_.lockCaches();
    RunningSums& sums = engine_.runningSums();
    const std::shared_ptr<RunningSums::Run> run = sums.find({column.sheet, column.row1, column.col1});
    if (!run || run->extending)
        return std::nullopt;
    const int rows = column.rows();
    if (run->covered < rows && run->errorAt < 0 && !extend(sums, run, *this, column.row2))
        return std::nullopt;
    if (run->errorAt >= 0 && run->errorAt < rows)
        return Value::error(run->error);
    if (run->covered < rows)
        return std::nullopt;
    // The total through the last number at or above the range's end.
    const auto after = std::upper_bound(run->rows.begin(), run->rows.end(), column.row2);
    if (after == run->rows.begin())
        return Value::number(0);
    return Value::number(run->totals[std::size_t(after - run->rows.begin()) - 1]);
}

} // namespace sheet
