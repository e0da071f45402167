// Functions that reshape arrays: TAKE, DROP, CHOOSEROWS, CHOOSECOLS,
// VSTACK, HSTACK, TOCOL, TOROW, WRAPROWS, WRAPCOLS, EXPAND and SORTBY. Every
// argument that is an array is read whole; results are capped in size as
// every array is.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace sheet::fn {

namespace {

constexpr double kMaxCells = 1 << 20;

std::optional<Matrix> dense(const Operand& op, EvalContext& ctx)
{
    if (const auto* v = std::get_if<Value>(&op); v && v->isError())
        return std::nullopt;
    const Block b(op, ctx);
    if (double(b.rows()) * double(b.cols()) > kMaxCells)
        return std::nullopt;
    Matrix m{b.rows(), b.cols(), std::vector<Value>(std::size_t(b.rows()) * std::size_t(b.cols()))};
    b.forEach([&](int r, int c, const Value& v) {
        m.at(r, c) = v;
        return true;
    });
    return m;
}

// The first argument as an array, or the error it holds. The name is one
// the macro declares, which parentheses cannot enclose.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ARRAY_ARG(name, index)                                                                                         \
    const Operand name##Op = a.operand(index);                                                                         \
    const std::optional<Matrix> name = dense(name##Op, ctx);                                                           \
    if (!name)                                                                                                         \
    return std::holds_alternative<Value>(name##Op) ? name##Op : errorResult(Error::Value)
// NOLINTEND(bugprone-macro-parentheses)

Matrix slice(const Matrix& m, int r0, int rows, int c0, int cols)
{
    Matrix out{rows, cols, {}};
    out.cells.reserve(std::size_t(rows) * cols);
    for (int r = r0; r < r0 + rows; ++r)
        for (int c = c0; c < c0 + cols; ++c)
            out.cells.push_back(m.at(r, c));
    return out;
}

// An optional count argument as a whole number; fallback when left out.
std::optional<double> countArg(ArgList& a, std::size_t i, double fallback, Value& error)
{
    if (!hasArg(a, i))
        return fallback;
    const Value v = numberArg(a, i);
    if (v.isError()) {
        error = v;
        return std::nullopt;
    }
    return std::trunc(v.asNumber());
}

Operand takeOrDrop(ArgList& a, EvalContext& ctx, bool take)
{
    ARRAY_ARG(m, 0);
    Value error;
    const auto rows = countArg(a, 1, take ? m->rows : 0, error);
    if (!rows)
        return error;
    const auto cols = countArg(a, 2, take ? m->cols : 0, error);
    if (!cols)
        return error;
    auto span = [take](double n, int size, int& start, int& count) {
        const int k = int(std::min(std::fabs(n), double(size)));
        if (take) {
            count = k;
            start = n >= 0 ? 0 : size - k;
        } else {
            count = size - k;
            start = n >= 0 ? k : 0;
        }
    };
    int r0, nr, c0, nc;
    span(*rows, m->rows, r0, nr);
    span(*cols, m->cols, c0, nc);
    if (nr == 0 || nc == 0)
        return errorResult(Error::Value); // Excel's #CALC!: an empty array
    return slice(*m, r0, nr, c0, nc);
}
Operand fnTake(ArgList& a, EvalContext& ctx) { return takeOrDrop(a, ctx, true); }
Operand fnDrop(ArgList& a, EvalContext& ctx) { return takeOrDrop(a, ctx, false); }

Operand choose(ArgList& a, EvalContext& ctx, bool rows)
{
    ARRAY_ARG(m, 0);
    std::vector<int> picked;
    const int size = rows ? m->rows : m->cols;
    for (std::size_t i = 1; i < a.size(); ++i) {
        std::vector<double> ns;
        if (auto e = collectNumbers(a.operand(i), ctx, ns))
            return errorResult(*e);
        for (double n : ns) {
            const double k = std::trunc(n);
            if (k == 0 || std::fabs(k) > size)
                return errorResult(Error::Value);
            picked.push_back(k > 0 ? int(k) - 1 : size + int(k));
        }
    }
    Matrix out{rows ? int(picked.size()) : m->rows, rows ? m->cols : int(picked.size()), {}};
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.cols; ++c)
            out.cells.push_back(rows ? m->at(picked[std::size_t(r)], c) : m->at(r, picked[std::size_t(c)]));
    return out;
}
Operand fnChooseRows(ArgList& a, EvalContext& ctx) { return choose(a, ctx, true); }
Operand fnChooseCols(ArgList& a, EvalContext& ctx) { return choose(a, ctx, false); }

// VSTACK and HSTACK: the arrays one after another, the narrower ones
// filled with #N/A.
Operand stack(ArgList& a, EvalContext& ctx, bool vertical)
{
    std::vector<Matrix> parts;
    int along = 0, across = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ARRAY_ARG(m, i);
        along += vertical ? m->rows : m->cols;
        across = std::max(across, vertical ? m->cols : m->rows);
        parts.push_back(*m);
    }
    if (double(along) * across > kMaxCells)
        return errorResult(Error::Num);
    Matrix out{vertical ? along : across, vertical ? across : along, {}};
    out.cells.assign(std::size_t(out.rows) * out.cols, Value::error(Error::NA));
    int at = 0;
    for (const Matrix& m : parts) {
        for (int r = 0; r < m.rows; ++r)
            for (int c = 0; c < m.cols; ++c)
                out.at(vertical ? at + r : r, vertical ? c : at + c) = m.at(r, c);
        at += vertical ? m.rows : m.cols;
    }
    return out;
}
Operand fnVStack(ArgList& a, EvalContext& ctx) { return stack(a, ctx, true); }
Operand fnHStack(ArgList& a, EvalContext& ctx) { return stack(a, ctx, false); }

// TOCOL and TOROW: ignore 0 keeps all, 1 drops blanks, 2 errors, 3 both;
// scanning by column reads down each column first.
Operand flatten(ArgList& a, EvalContext& ctx, bool column)
{
    ARRAY_ARG(m, 0);
    Value error;
    const auto ignore = countArg(a, 1, 0, error);
    if (!ignore)
        return error;
    const auto byColumn = hasArg(a, 2) ? boolArg(a, 2) : Value::boolean(false);
    if (byColumn.isError())
        return byColumn;
    if (*ignore < 0 || *ignore > 3)
        return errorResult(Error::Value);
    std::vector<Value> out;
    auto keep = [&](const Value& v) {
        if ((int(*ignore) & 1) && v.isEmpty())
            return;
        if ((int(*ignore) & 2) && v.isError())
            return;
        out.push_back(v.isEmpty() ? Value::number(0) : v);
    };
    if (byColumn.asBoolean())
        for (int c = 0; c < m->cols; ++c)
            for (int r = 0; r < m->rows; ++r)
                keep(m->at(r, c));
    else
        for (const Value& v : m->cells)
            keep(v);
    if (out.empty())
        return errorResult(Error::Value);
    const int n = int(out.size());
    return Matrix{column ? n : 1, column ? 1 : n, std::move(out)};
}
Operand fnToCol(ArgList& a, EvalContext& ctx) { return flatten(a, ctx, true); }
Operand fnToRow(ArgList& a, EvalContext& ctx) { return flatten(a, ctx, false); }

// WRAPROWS and WRAPCOLS: a row or column cut into pieces of wrap, the last
// one padded (with #N/A unless told).
Operand wrap(ArgList& a, EvalContext& ctx, bool intoRows)
{
    ARRAY_ARG(m, 0);
    if (m->rows != 1 && m->cols != 1)
        return errorResult(Error::Value);
    const Value w = numberArg(a, 1);
    if (w.isError())
        return w;
    const double count = std::trunc(w.asNumber());
    if (count < 1)
        return errorResult(Error::Num);
    const Value pad = hasArg(a, 2) ? a.value(2) : Value::error(Error::NA);
    const int n = int(m->cells.size()), k = int(std::min(count, double(n)));
    const int pieces = (n + k - 1) / k;
    Matrix out{intoRows ? pieces : k, intoRows ? k : pieces, {}};
    out.cells.assign(std::size_t(out.rows) * out.cols, pad);
    for (int i = 0; i < n; ++i)
        out.at(intoRows ? i / k : i % k, intoRows ? i % k : i / k) = m->cells[std::size_t(i)];
    return out;
}
Operand fnWrapRows(ArgList& a, EvalContext& ctx) { return wrap(a, ctx, true); }
Operand fnWrapCols(ArgList& a, EvalContext& ctx) { return wrap(a, ctx, false); }

Operand fnExpand(ArgList& a, EvalContext& ctx)
{
    ARRAY_ARG(m, 0);
    Value error;
    const auto rows = countArg(a, 1, m->rows, error);
    if (!rows)
        return error;
    const auto cols = countArg(a, 2, m->cols, error);
    if (!cols)
        return error;
    if (*rows < m->rows || *cols < m->cols)
        return errorResult(Error::Value);
    if (*rows * *cols > kMaxCells)
        return errorResult(Error::Num);
    const Value pad = hasArg(a, 3) ? a.value(3) : Value::error(Error::NA);
    Matrix out{int(*rows), int(*cols), {}};
    out.cells.assign(std::size_t(out.rows) * out.cols, pad);
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->cols; ++c)
            out.at(r, c) = m->at(r, c);
    return out;
}

// SORTBY(array, by1, [order1], by2, [order2], ...): rows (or columns, for a
// single-row array sorted by rows of as many columns) in the order of the
// keys, stable.
Operand fnSortBy(ArgList& a, EvalContext& ctx)
{
    ARRAY_ARG(m, 0);
    struct Key
    {
        Matrix values;
        bool descending;
    };
    std::vector<Key> keys;
    bool byColumns = false;
    for (std::size_t i = 1; i < a.size(); i += 2) {
        ARRAY_ARG(k, i);
        // The first key sets whether rows or columns are sorted; every key
        // runs the length of that side.
        const bool alongColumns = k->rows == 1 && k->cols == m->cols && m->cols > 1;
        if (i == 1)
            byColumns = alongColumns;
        const int length = byColumns ? m->cols : m->rows;
        if (alongColumns != byColumns || int(k->cells.size()) != length || (k->rows != 1 && k->cols != 1))
            return errorResult(Error::Value);
        double order = 1;
        if (hasArg(a, i + 1)) {
            const Value o = numberArg(a, i + 1);
            if (o.isError())
                return o;
            order = o.asNumber();
            if (order != 1 && order != -1)
                return errorResult(Error::Value);
        }
        keys.push_back({*k, order < 0});
    }
    const int n = byColumns ? m->cols : m->rows;
    std::vector<int> sequence(static_cast<std::size_t>(n));
    std::iota(sequence.begin(), sequence.end(), 0);
    std::stable_sort(sequence.begin(), sequence.end(), [&](int x, int y) {
        for (const Key& k : keys) {
            const Value& p = k.values.cells[std::size_t(x)];
            const Value& q = k.values.cells[std::size_t(y)];
            if (p.isError() || q.isError())
                continue;
            const int c = compareValues(p, q);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    Matrix out{m->rows, m->cols, {}};
    out.cells.reserve(m->cells.size());
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->cols; ++c)
            out.cells.push_back(byColumns ? m->at(r, sequence[std::size_t(c)]) : m->at(sequence[std::size_t(r)], c));
    return out;
}

#undef ARRAY_ARG

const FunctionDescriptor kTable[] = {
    {"TAKE", 2, 3, fnTake},
    {"DROP", 2, 3, fnDrop},
    {"CHOOSEROWS", 2, kVariadic, fnChooseRows},
    {"CHOOSECOLS", 2, kVariadic, fnChooseCols},
    {"VSTACK", 1, kVariadic, fnVStack},
    {"HSTACK", 1, kVariadic, fnHStack},
    {"TOCOL", 1, 3, fnToCol},
    {"TOROW", 1, 3, fnToRow},
    {"WRAPROWS", 2, 3, fnWrapRows},
    {"WRAPCOLS", 2, 3, fnWrapCols},
    {"EXPAND", 2, 4, fnExpand},
    {"SORTBY", 2, kVariadic, fnSortBy},
};

} // namespace

std::span<const FunctionDescriptor> arrayShapeFunctions() { return kTable; }

} // namespace sheet::fn
