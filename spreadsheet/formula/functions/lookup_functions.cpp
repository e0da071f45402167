// Lookups: VLOOKUP, HLOOKUP, LOOKUP, MATCH and XLOOKUP. Exact searches of a
// row or column of cells ask the line's shared index (lookup_index.h), so
// many lookups into one table cost one pass over it; others walk the cells
// that hold something, in order, so a whole column costs what it holds;
// approximate ones search sorted data by halves.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"
#include "formula/lookup_index.h"

namespace sheet::fn {

namespace {

// One row or column of an operand, as an operand of its own.
Operand lineOf(const Operand& op, const Block& b, bool vertical, int index)
{
    if (const auto* r = std::get_if<RangeAddress>(&op)) {
        RangeAddress line = *r;
        if (vertical)
            line.col1 = line.col2 = r->col1 + index;
        else
            line.row1 = line.row2 = r->row1 + index;
        return line;
    }
    Matrix m;
    m.rows = vertical ? b.rows() : 1;
    m.cols = vertical ? 1 : b.cols();
    for (int k = 0; k < (vertical ? b.rows() : b.cols()); ++k)
        m.cells.push_back(vertical ? b.at(k, index) : b.at(index, k));
    return m;
}

bool sameKind(const Value& a, const Value& b)
{
    return a.type() == b.type() && (a.isNumber() || a.isText() || a.isBoolean());
}

bool lookupEquals(const Value& cell, const Value& x, bool wildcards)
{
    if (!sameKind(cell, x))
        return false;
    if (x.isText() && wildcards && hasWildcards(x.asText()))
        return wildcardMatch(x.asText(), cell.asText());
    return equalValues(cell, x);
}

enum class Match
{
    Exact,
    Wildcard,
    LargestBelow,
    SmallestAbove
};

// The shared index of line for an exact search of x, or null when the
// search must walk the cells: an array, a short line, or a pattern.
const LineIndex* indexFor(const Operand& line, EvalContext& ctx, const Value& x, bool wildcards)
{
    const auto* range = std::get_if<RangeAddress>(&line);
    if (!range || (range->row1 != range->row2 && range->col1 != range->col2))
        return nullptr;
    if (!x.isNumber() && !x.isText() && !x.isBoolean())
        return nullptr;
    if (wildcards && x.isText() && hasWildcards(x.asText()))
        return nullptr;
    return ctx.lineIndex(*range);
}

// Binary search of a sorted line for the last value not above x (ascending)
// or not below x (descending). A probe that lands on a blank or on a value
// of another kind looks back a little for one it can compare; a longer run
// of blanks counts as lying beyond every value, as the blanks under a table
// in a whole column do.
std::optional<int> binarySearch(const Block& line, const Value& x, bool ascending)
{
    const bool vertical = line.cols() == 1;
    const int n = vertical ? line.rows() : line.cols();
    auto at = [&](int k) { return vertical ? line.at(k, 0) : line.at(0, k); };
    constexpr int kLookBack = 64;
    std::optional<int> found;
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        int m = mid;
        Value v = at(m);
        while (!sameKind(v, x) && m > lo && mid - m < kLookBack)
            v = at(--m);
        if (!sameKind(v, x)) {
            if (m == lo)
                lo = mid + 1; // nothing comparable from lo to mid
            else
                hi = m - 1;
            continue;
        }
        const int cmp = compareValues(v, x);
        if (ascending ? cmp <= 0 : cmp >= 0) {
            found = m;
            lo = mid + 1;
        } else {
            hi = m - 1;
        }
    }
    return found;
}

// The 0-based position of x in a line, or nothing. Exact searches walk the
// cells that hold something; the approximate forms assume ascending
// (LargestBelow) or descending (SmallestAbove) order and search by halves.
std::optional<int> searchLine(const Operand& line, EvalContext& ctx, const Value& x, Match how)
{
    if (how == Match::Exact || how == Match::Wildcard)
        if (const LineIndex* index = indexFor(line, ctx, x, how == Match::Wildcard)) {
            const LineIndex::Hit* hit = index->find(x);
            return hit ? std::optional<int>(hit->first) : std::nullopt;
        }
    const Block b(line, ctx);
    if (how == Match::LargestBelow || how == Match::SmallestAbove)
        return binarySearch(b, x, how == Match::LargestBelow);
    std::optional<int> found;
    b.forEach([&](int r, int c, const Value& v) {
        if (lookupEquals(v, x, how == Match::Wildcard)) {
            found = r + c; // one of them is 0
            return false;
        }
        return true;
    });
    return found;
}

// VLOOKUP and HLOOKUP.
Operand tableLookup(ArgList& a, EvalContext& ctx, bool vertical)
{
    const Value x = a.value(0);
    if (x.isError())
        return x;
    const Operand table = a.operand(1);
    const Block b(table, ctx);
    const Value index = numberArg(a, 2);
    if (index.isError())
        return index;
    const Value approx = boolArgOr(a, 3, true);
    if (approx.isError())
        return approx;
    int k = 0;
    if (!toInt(index.asNumber(), k) || k < 1)
        return errorResult(Error::Value);
    if (k > (vertical ? b.cols() : b.rows()))
        return errorResult(Error::Ref);
    if (x.isEmpty())
        return errorResult(Error::NA);
    const auto pos =
        searchLine(lineOf(table, b, vertical, 0), ctx, x, approx.asBoolean() ? Match::LargestBelow : Match::Wildcard);
    if (!pos)
        return errorResult(Error::NA);
    return vertical ? b.at(*pos, k - 1) : b.at(k - 1, *pos);
}

Operand fnVlookup(ArgList& a, EvalContext& ctx) { return tableLookup(a, ctx, true); }
Operand fnHlookup(ArgList& a, EvalContext& ctx) { return tableLookup(a, ctx, false); }

Operand fnMatch(ArgList& a, EvalContext& ctx)
{
    const Value x = a.value(0);
    if (x.isError())
        return x;
    const Operand line = a.operand(1);
    const Block b(line, ctx);
    const Value type = numberArgOr(a, 2, 1);
    if (type.isError())
        return type;
    if (b.rows() != 1 && b.cols() != 1)
        return errorResult(Error::NA);
    const double t = type.asNumber();
    const Match how = t > 0 ? Match::LargestBelow : (t < 0 ? Match::SmallestAbove : Match::Wildcard);
    const auto pos = x.isEmpty() ? std::nullopt : searchLine(line, ctx, x, how);
    return pos ? numberResult(*pos + 1) : errorResult(Error::NA);
}

Operand fnLookup(ArgList& a, EvalContext& ctx)
{
    const Value x = a.value(0);
    if (x.isError())
        return x;
    const Operand where = a.operand(1);
    const Block b(where, ctx);
    // Without a result vector, a wide table is searched in its first row and
    // answers from its last; a tall one by columns.
    const bool vertical = b.rows() >= b.cols();
    const Operand line = lineOf(where, b, vertical, 0);
    const auto pos = x.isEmpty() ? std::nullopt : searchLine(line, ctx, x, Match::LargestBelow);
    if (!pos)
        return errorResult(Error::NA);
    if (!hasArg(a, 2))
        return vertical ? b.at(*pos, b.cols() - 1) : b.at(b.rows() - 1, *pos);
    const Block result(a.operand(2), ctx);
    if (result.rows() != 1 && result.cols() != 1)
        return errorResult(Error::NA);
    return result.rows() == 1 ? result.at(0, *pos) : result.at(*pos, 0);
}

// The first (or, searching backwards, last) position meeting the match mode,
// or the nearest value on the wanted side when there is no exact one.
std::optional<int> xsearch(const Operand& line, EvalContext& ctx, const Value& x, int mode, bool backwards)
{
    // An exact match wins in every mode; only the nearest value needs the
    // walk.
    if (const LineIndex* index = indexFor(line, ctx, x, mode == 2)) {
        if (const LineIndex::Hit* hit = index->find(x))
            return backwards ? hit->last : hit->first;
        if (mode == 0 || mode == 2)
            return std::nullopt;
    }
    std::optional<int> exact, nearest;
    Value nearestValue;
    Block(line, ctx).forEach([&](int r, int c, const Value& v) {
        const int pos = r + c;
        if (lookupEquals(v, x, mode == 2)) {
            if (!exact || backwards)
                exact = pos;
            return backwards;
        }
        if ((mode == 1 || mode == -1) && sameKind(v, x)) {
            const int side = compareValues(v, x);
            if ((mode == 1 && side > 0) || (mode == -1 && side < 0)) {
                const int better = nearest ? compareValues(v, nearestValue) : 0;
                if (!nearest || (mode == 1 ? better < 0 : better > 0) || (better == 0 && backwards)) {
                    nearest = pos;
                    nearestValue = v;
                }
            }
        }
        return true;
    });
    return exact ? exact : nearest;
}

// The match mode and search mode of XLOOKUP and XMATCH, at arguments first
// and first + 1, checked with the shape of the searched line; an error value
// when any of them is unusable, the empty value otherwise.
Value searchModes(ArgList& a, std::size_t first, const Block& lookIn, int& m, int& sm)
{
    const Value mode = numberArgOr(a, first, 0);
    if (mode.isError())
        return mode;
    const Value search = numberArgOr(a, first + 1, 1);
    if (search.isError())
        return search;
    m = int(mode.asNumber());
    sm = int(search.asNumber());
    if (lookIn.rows() != 1 && lookIn.cols() != 1)
        return Value::error(Error::Value);
    if (m < -1 || m > 2 || (sm != 1 && sm != -1 && sm != 2 && sm != -2))
        return Value::error(Error::Value);
    return Value();
}

Operand fnXlookup(ArgList& a, EvalContext& ctx)
{
    const Value x = a.value(0);
    if (x.isError())
        return x;
    const Operand where = a.operand(1);
    const Block lookIn(where, ctx);
    const Operand results = a.operand(2);
    const Block from(results, ctx);
    int m = 0, sm = 0;
    if (const Value bad = searchModes(a, 4, lookIn, m, sm); bad.isError())
        return bad;
    const bool vertical = lookIn.cols() == 1 && lookIn.rows() > 1;
    if ((vertical ? from.rows() : from.cols()) != (vertical ? lookIn.rows() : lookIn.cols()))
        return errorResult(Error::Value);
    const auto pos = x.isEmpty() ? std::nullopt : xsearch(where, ctx, x, m, sm < 0);
    if (!pos)
        return hasArg(a, 3) ? a.operand(3) : errorResult(Error::NA);
    // The matching row or column of the results, a single cell when narrow.
    if ((vertical ? from.cols() : from.rows()) == 1)
        return vertical ? from.at(*pos, 0) : from.at(0, *pos);
    return lineOf(results, from, !vertical, *pos);
}

Operand fnXmatch(ArgList& a, EvalContext& ctx)
{
    const Value x = a.value(0);
    if (x.isError())
        return x;
    const Operand where = a.operand(1);
    const Block lookIn(where, ctx);
    int m = 0, sm = 0;
    if (const Value bad = searchModes(a, 2, lookIn, m, sm); bad.isError())
        return bad;
    const auto pos = x.isEmpty() ? std::nullopt : xsearch(where, ctx, x, m, sm < 0);
    return pos ? numberResult(*pos + 1) : errorResult(Error::NA);
}

const FunctionDescriptor kTable[] = {
    {"VLOOKUP", 3, 4, fnVlookup}, {"HLOOKUP", 3, 4, fnHlookup}, {"MATCH", 2, 3, fnMatch},
    {"LOOKUP", 2, 3, fnLookup},   {"XLOOKUP", 3, 6, fnXlookup}, {"XMATCH", 2, 4, fnXmatch},
};

} // namespace

std::span<const FunctionDescriptor> lookupFunctions() { return kTable; }

} // namespace sheet::fn
