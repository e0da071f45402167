// Information about cells and the workbook (ISFORMULA, FORMULATEXT, SHEET,
// SHEETS), references from text (INDIRECT, in A1 and R1C1 form, only ever
// to cells of this workbook), and AGGREGATE.
#include "formula/functions/categories.h"
#include "formula/functions/numeric_args.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sheet::fn {

namespace {

// The cell an argument names, or the error it gives.
std::optional<CellAddress> cellArg(ArgList& a, std::size_t i, Operand& failure)
{
    const Operand op = a.operand(i);
    if (const auto* r = std::get_if<RangeAddress>(&op))
        return CellAddress{r->sheet, r->row1, r->col1};
    const auto* v = std::get_if<Value>(&op);
    failure = v && v->isError() ? op : errorResult(Error::Value);
    return std::nullopt;
}

Operand fnIsFormula(ArgList& a, EvalContext& ctx)
{
    Operand failure;
    const auto at = cellArg(a, 0, failure);
    if (!at)
        return failure;
    return boolResult(!ctx.formulaText(*at).isEmpty());
}

Operand fnFormulaText(ArgList& a, EvalContext& ctx)
{
    Operand failure;
    const auto at = cellArg(a, 0, failure);
    if (!at)
        return failure;
    const QString text = ctx.formulaText(*at);
    return text.isEmpty() ? errorResult(Error::NA) : textResult(u'=' + text);
}

Operand fnSheet(ArgList& a, EvalContext& ctx)
{
    if (!hasArg(a, 0))
        return numberResult(ctx.caller().sheet + 1);
    const Operand op = a.operand(0);
    if (const auto* r = std::get_if<RangeAddress>(&op))
        return numberResult(r->sheet + 1);
    const Value v = std::get_if<Value>(&op) ? std::get<Value>(op) : Value::error(Error::Value);
    if (v.isError())
        return v;
    if (!v.isText())
        return errorResult(Error::Value);
    for (int i = 0; i < ctx.sheetCount(); ++i)
        if (ctx.sheetName(i).compare(v.asText(), Qt::CaseInsensitive) == 0)
            return numberResult(i + 1);
    return errorResult(Error::NA);
}

Operand fnSheets(ArgList& a, EvalContext& ctx)
{
    if (!hasArg(a, 0))
        return numberResult(ctx.sheetCount());
    const Operand op = a.operand(0);
    if (std::holds_alternative<RangeAddress>(op))
        return numberResult(1);
    const auto* v = std::get_if<Value>(&op);
    return v && v->isError() ? op : errorResult(Error::Value);
}

Operand fnIndirect(ArgList& a, EvalContext& ctx)
{
    const Value text = textArg(a, 0);
    if (text.isError())
        return text;
    const Value a1 = boolArgOr(a, 1, true);
    if (a1.isError())
        return a1;
    const auto range = ctx.referenceFromText(text.asText().trimmed(), a1.asBoolean());
    if (!range)
        return errorResult(Error::Ref);
    return *range;
}

// ---- AGGREGATE --------------------------------------------------------------

// The numbers of the reference arguments, errors left out when asked.
std::optional<Error> aggregateNumbers(ArgList& a, EvalContext& ctx, std::size_t first, std::size_t last,
                                      bool skipErrors, std::vector<double>& xs, double* nonEmpty)
{
    for (std::size_t i = first; i < last; ++i) {
        const Block b(a.operand(i), ctx);
        std::optional<Error> error;
        b.forEach([&](int, int, const Value& v) {
            if (v.isError()) {
                if (!skipErrors)
                    error = v.asError();
                else
                    return true;
                return false;
            }
            if (nonEmpty)
                ++*nonEmpty;
            if (v.isNumber())
                xs.push_back(v.asNumber());
            return true;
        });
        if (error)
            return error;
    }
    return std::nullopt;
}

double percentile(std::vector<double> xs, double p, bool exclusive, bool& ok)
{
    std::sort(xs.begin(), xs.end());
    const double n = double(xs.size());
    ok = !xs.empty();
    if (!ok)
        return 0;
    double rank;
    if (exclusive) {
        rank = p * (n + 1) - 1;
        ok = rank >= 0 && rank <= n - 1;
        if (!ok)
            return 0;
    } else {
        rank = p * (n - 1);
    }
    const double lo = std::floor(rank);
    const std::size_t i = std::size_t(lo);
    return i + 1 < xs.size() ? xs[i] + (rank - lo) * (xs[i + 1] - xs[i]) : xs[i];
}

Operand aggregateOf(int fn, std::vector<double>& xs, double nonEmpty, std::optional<double> k)
{
    const double n = double(xs.size());
    double sum = 0;
    for (double x : xs)
        sum += x;
    auto var = [&](bool sample) -> std::optional<double> {
        if (n < (sample ? 2 : 1))
            return std::nullopt;
        double ss = 0;
        for (double x : xs)
            ss += (x - sum / n) * (x - sum / n);
        return ss / (sample ? n - 1 : n);
    };
    switch (fn) {
    case 1: return n ? numberResult(sum / n) : errorResult(Error::Div0);
    case 2: return numberResult(n);
    case 3: return numberResult(nonEmpty);
    case 4: return numberResult(n ? *std::max_element(xs.begin(), xs.end()) : 0);
    case 5: return numberResult(n ? *std::min_element(xs.begin(), xs.end()) : 0);
    case 6: {
        double p = n ? 1 : 0;
        for (double x : xs)
            p *= x;
        return numberResult(p);
    }
    case 7:
    case 8: {
        const auto v = var(fn == 7);
        return v ? numberResult(std::sqrt(*v)) : errorResult(Error::Div0);
    }
    case 9: return numberResult(sum);
    case 10:
    case 11: {
        const auto v = var(fn == 10);
        return v ? numberResult(*v) : errorResult(Error::Div0);
    }
    case 12: {
        bool ok;
        const double m = percentile(xs, 0.5, false, ok);
        return ok ? numberResult(m) : errorResult(Error::Num);
    }
    case 13: {
        std::sort(xs.begin(), xs.end());
        double best = 0;
        int bestCount = 1;
        for (std::size_t i = 0; i < xs.size();) {
            std::size_t j = i;
            while (j < xs.size() && xs[j] == xs[i])
                ++j;
            if (int(j - i) > bestCount) {
                bestCount = int(j - i);
                best = xs[i];
            }
            i = j;
        }
        return bestCount > 1 ? numberResult(best) : errorResult(Error::NA);
    }
    default: break;
    }
    if (!k)
        return errorResult(Error::Value);
    bool ok = true;
    switch (fn) {
    case 14:
    case 15: {
        const double kk = std::ceil(*k);
        if (kk < 1 || kk > n)
            return errorResult(Error::Num);
        std::sort(xs.begin(), xs.end());
        return numberResult(fn == 14 ? xs[std::size_t(n - kk)] : xs[std::size_t(kk - 1)]);
    }
    case 16:
    case 18: {
        const double v = percentile(xs, *k, fn == 18, ok);
        return ok && *k >= 0 && *k <= 1 ? numberResult(v) : errorResult(Error::Num);
    }
    default: {
        const double q = std::trunc(*k);
        const double v = percentile(xs, q / 4, fn == 19, ok);
        return ok && q >= 0 && q <= 4 ? numberResult(v) : errorResult(Error::Num);
    }
    }
}

Operand fnAggregate(ArgList& a, EvalContext& ctx)
{
    constexpr double d[] = {kRequired, kRequired};
    double x[2];
    if (const auto e = readNumbers(a, 2, d, x))
        return *e;
    const int fn = int(std::trunc(x[0])), options = int(std::trunc(x[1]));
    if (fn < 1 || fn > 19 || options < 0 || options > 7)
        return errorResult(Error::Value);
    // Options 2, 3, 6 and 7 leave out error values; hidden rows and nested
    // subtotals are counted, as in SUBTOTAL.
    const bool skipErrors = options == 2 || options == 3 || options == 6 || options == 7;
    std::optional<double> k;
    std::size_t last = a.size();
    if (fn >= 14) {
        if (a.size() < 4)
            return errorResult(Error::Value);
        const Value kv = numberArg(a, 3);
        if (kv.isError())
            return kv;
        k = kv.asNumber();
        last = 3;
    }
    std::vector<double> xs;
    double nonEmpty = 0;
    if (auto e = aggregateNumbers(a, ctx, 2, last, skipErrors, xs, &nonEmpty))
        return errorResult(*e);
    return aggregateOf(fn, xs, nonEmpty, k);
}

const FunctionDescriptor kTable[] = {
    {"ISFORMULA", 1, 1, fnIsFormula},
    {"FORMULATEXT", 1, 1, fnFormulaText},
    {"SHEET", 0, 1, fnSheet, 0, everyArgPositionOnly},
    {"SHEETS", 0, 1, fnSheets, 0, everyArgPositionOnly},
    {"INDIRECT", 1, 2, fnIndirect, Volatile},
    {"AGGREGATE", 3, kVariadic, fnAggregate},
};

} // namespace

std::span<const FunctionDescriptor> informationMoreFunctions() { return kTable; }

} // namespace sheet::fn
