// The lookup indexes and the cache that keeps them.
#include "formula/lookup_index.h"

#include "formula/engine.h"
#include "formula/evaluator.h"

namespace sheet {

void LineIndex::note(Hit& hit, int pos)
{
    if (hit.first < 0)
        hit.first = pos;
    hit.last = pos;
}

void LineIndex::add(int pos, const Value& v)
{
    switch (v.type()) {
    // 0 and -0 are equal as numbers but not as hash keys.
    case Value::Type::Number: note(numbers_[v.asNumber() == 0 ? 0.0 : v.asNumber()], pos); break;
    case Value::Type::Text: note(texts_[v.asText().toCaseFolded()], pos); break;
    case Value::Type::Boolean: note(booleans_[v.asBoolean() ? 1 : 0], pos); break;
    case Value::Type::Empty:
    case Value::Type::Error: break;
    }
}

const LineIndex::Hit* LineIndex::find(const Value& x) const
{
    const Hit* hit = nullptr;
    switch (x.type()) {
    case Value::Type::Number: {
        const auto it = numbers_.constFind(x.asNumber() == 0 ? 0.0 : x.asNumber());
        hit = it == numbers_.cend() ? nullptr : &*it;
        break;
    }
    case Value::Type::Text: {
        const auto it = texts_.constFind(x.asText().toCaseFolded());
        hit = it == texts_.cend() ? nullptr : &*it;
        break;
    }
    case Value::Type::Boolean: hit = &booleans_[x.asBoolean() ? 1 : 0]; break;
    case Value::Type::Empty:
    case Value::Type::Error: break;
    }
    return hit && hit->first >= 0 ? hit : nullptr;
}

namespace {

bool sameRange(const RangeAddress& a, const RangeAddress& b)
{
    return a.sheet == b.sheet && a.row1 == b.row1 && a.col1 == b.col1 && a.row2 == b.row2 && a.col2 == b.col2;
}

bool holds(const RangeAddress& r, const CellAddress& at)
{
    return r.sheet == at.sheet && at.row >= r.row1 && at.row <= r.row2 && at.col >= r.col1 && at.col <= r.col2;
}

} // namespace

const LineIndex* LookupCache::find(const RangeAddress& line) const
{
    for (const auto& [range, index] : lines_)
        if (sameRange(range, line))
            return index.get();
    return nullptr;
}

const LineIndex* LookupCache::insert(const RangeAddress& line, std::unique_ptr<LineIndex> index)
{
    if (lines_.size() >= kMaxLines && !holdAll_)
        lines_.erase(lines_.begin());
    lines_.emplace_back(line, std::move(index));
    return lines_.back().second.get();
}

void LookupCache::setHoldAll(bool hold)
{
    holdAll_ = hold;
    if (!hold && lines_.size() > kMaxLines)
        lines_.erase(lines_.begin(), lines_.end() - std::ptrdiff_t(kMaxLines));
}

void LookupCache::cellChanged(const CellAddress& at)
{
    if (lines_.empty())
        return;
    std::erase_if(lines_, [&](const auto& entry) { return holds(entry.first, at); });
}

// The evaluator's side: the cache is the engine's, the index is built from
// the values the evaluator sees.
const LineIndex* Evaluator::lineIndex(const RangeAddress& line)
{
    if ((long(line.row2) - line.row1 + 1) * (long(line.col2) - line.col1 + 1) < LookupCache::kIndexFrom)
        return nullptr;
    const auto lock = engine_.lockCaches();
    if (const LineIndex* known = engine_.lookups().find(line))
        return known;
    // Built whole before it is kept: the formulas of the line that are
    // brought up to date on the way drop the indexes of lines that hold them.
    auto index = std::make_unique<LineIndex>();
    forEachCell(line, [&](int row, int col, const Value& v) {
        index->add((row - line.row1) + (col - line.col1), v);
        return true;
    });
    if (Engine::readTooEarly())
        return nullptr; // built from a value that was not there yet
    return engine_.lookups().insert(line, std::move(index));
}

} // namespace sheet
