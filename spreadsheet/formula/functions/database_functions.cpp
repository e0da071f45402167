// The database functions (DSUM, DAVERAGE, DCOUNT, DCOUNTA, DGET, DMAX,
// DMIN, DPRODUCT, DSTDEV, DSTDEVP, DVAR, DVARP): a table with field names in
// its first row, a field named by its heading or its number, and a
// criteria block whose first row names fields and whose later rows are
// alternatives, the conditions of one row all holding at once.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <cmath>
#include <vector>

namespace sheet::fn {

namespace {

struct Condition
{
    int column; // in the table
    Criterion criterion;
};

// The table's column for a field: a heading (any letter case) or a number
// from 1; -1 for none.
int fieldColumn(const Block& table, const Value& field)
{
    if (field.isNumber()) {
        const double n = std::trunc(field.asNumber());
        return n >= 1 && n <= table.cols() ? int(n) - 1 : -1;
    }
    if (!field.isText())
        return -1;
    for (int c = 0; c < table.cols(); ++c) {
        const Value heading = table.at(0, c);
        if (heading.isText() && heading.asText().compare(field.asText(), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// The rows of criteria, each a list of conditions; nothing when a heading
// names no field of the table.
std::optional<std::vector<std::vector<Condition>>> criteriaOf(const Block& table, const Block& criteria)
{
    std::vector<std::vector<Condition>> rows;
    for (int r = 1; r < criteria.rows(); ++r) {
        std::vector<Condition> row;
        for (int c = 0; c < criteria.cols(); ++c) {
            const Value v = criteria.at(r, c);
            if (v.isEmpty())
                continue;
            const int column = fieldColumn(table, criteria.at(0, c));
            if (column < 0)
                return std::nullopt;
            row.push_back({column, Criterion(v)});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The values of the field in the records that meet the criteria; the
// error that stops the call otherwise.
std::optional<Error> matchingValues(ArgList& a, EvalContext& ctx, bool fieldRequired, std::vector<Value>& out)
{
    const Operand tableOp = a.operand(0);
    if (const auto* v = std::get_if<Value>(&tableOp))
        return v->isError() ? v->asError() : Error::Value;
    const Block table(tableOp, ctx);
    int column = -1;
    if (!a.isOmitted(1) || fieldRequired) {
        const Value field = a.value(1);
        if (field.isError())
            return field.asError();
        column = fieldColumn(table, field);
        if (column < 0 && (fieldRequired || !field.isEmpty()))
            return Error::Value;
    }
    const Block criteria(a.operand(2), ctx);
    const auto rows = criteriaOf(table, criteria);
    if (!rows)
        return Error::Value;
    for (int r = 1; r < table.rows(); ++r) {
        bool met = rows->empty();
        for (const auto& conditions : *rows) {
            bool all = true;
            for (const Condition& cond : conditions)
                all = all && cond.criterion.matches(table.at(r, cond.column));
            if (all) {
                met = true;
                break;
            }
        }
        if (met)
            out.push_back(column >= 0 ? table.at(r, column) : Value::number(1));
    }
    return std::nullopt;
}

std::optional<Error> matchingNumbers(ArgList& a, EvalContext& ctx, std::vector<double>& xs)
{
    std::vector<Value> values;
    if (auto e = matchingValues(a, ctx, true, values))
        return e;
    for (const Value& v : values)
        if (v.isNumber())
            xs.push_back(v.asNumber());
    return std::nullopt;
}

template <typename F>
Operand overNumbers(ArgList& a, EvalContext& ctx, F f)
{
    std::vector<double> xs;
    if (auto e = matchingNumbers(a, ctx, xs))
        return errorResult(*e);
    return f(xs);
}

double sumOf(const std::vector<double>& xs)
{
    double s = 0;
    for (double x : xs)
        s += x;
    return s;
}

Operand variance(const std::vector<double>& xs, bool sample, bool root)
{
    const double n = double(xs.size());
    if (n < (sample ? 2 : 1))
        return errorResult(Error::Div0);
    const double mean = sumOf(xs) / n;
    double ss = 0;
    for (double x : xs)
        ss += (x - mean) * (x - mean);
    const double v = ss / (sample ? n - 1 : n);
    return numberResult(root ? std::sqrt(v) : v);
}

Operand fnDSum(ArgList& a, EvalContext& c)
{
    return overNumbers(a, c, [](const auto& xs) { return numberResult(sumOf(xs)); });
}
Operand fnDAverage(ArgList& a, EvalContext& c)
{
    return overNumbers(a, c, [](const auto& xs) {
        return xs.empty() ? errorResult(Error::Div0) : numberResult(sumOf(xs) / double(xs.size()));
    });
}
Operand fnDMax(ArgList& a, EvalContext& c)
{
    return overNumbers(
        a, c, [](const auto& xs) { return numberResult(xs.empty() ? 0 : *std::max_element(xs.begin(), xs.end())); });
}
Operand fnDMin(ArgList& a, EvalContext& c)
{
    return overNumbers(
        a, c, [](const auto& xs) { return numberResult(xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end())); });
}
Operand fnDProduct(ArgList& a, EvalContext& c)
{
    return overNumbers(a, c, [](const auto& xs) {
        double p = xs.empty() ? 0 : 1;
        for (double x : xs)
            p *= x;
        return numberResult(p);
    });
}
Operand fnDStdev(ArgList& a, EvalContext& c)
{
    return overNumbers(a, c, [](const auto& xs) { return variance(xs, true, true); });
}
Operand fnDStdevP(ArgList& a, EvalContext& c)
{
    return overNumbers(a, c, [](const auto& xs) { return variance(xs, false, true); });
}
Operand fnDVar(ArgList& a, EvalContext& c)
{
    return overNumbers(a, c, [](const auto& xs) { return variance(xs, true, false); });
}
Operand fnDVarP(ArgList& a, EvalContext& c)
{
    return overNumbers(a, c, [](const auto& xs) { return variance(xs, false, false); });
}

// DCOUNT counts numbers, DCOUNTA what is not empty; without a field, the
// records that meet the criteria.
Operand count(ArgList& a, EvalContext& ctx, bool any)
{
    std::vector<Value> values;
    if (auto e = matchingValues(a, ctx, false, values))
        return errorResult(*e);
    double n = 0;
    for (const Value& v : values)
        n += any ? !v.isEmpty() : v.isNumber();
    return numberResult(n);
}
Operand fnDCount(ArgList& a, EvalContext& c) { return count(a, c, false); }
Operand fnDCountA(ArgList& a, EvalContext& c) { return count(a, c, true); }

Operand fnDGet(ArgList& a, EvalContext& ctx)
{
    std::vector<Value> values;
    if (auto e = matchingValues(a, ctx, true, values))
        return errorResult(*e);
    if (values.empty())
        return errorResult(Error::Value);
    if (values.size() > 1)
        return errorResult(Error::Num);
    return values.front();
}

const FunctionDescriptor kTable[] = {
    {"DSUM", 3, 3, fnDSum},       {"DAVERAGE", 3, 3, fnDAverage}, {"DCOUNT", 3, 3, fnDCount},
    {"DCOUNTA", 3, 3, fnDCountA}, {"DGET", 3, 3, fnDGet},         {"DMAX", 3, 3, fnDMax},
    {"DMIN", 3, 3, fnDMin},       {"DPRODUCT", 3, 3, fnDProduct}, {"DSTDEV", 3, 3, fnDStdev},
    {"DSTDEVP", 3, 3, fnDStdevP}, {"DVAR", 3, 3, fnDVar},         {"DVARP", 3, 3, fnDVarP},
};

} // namespace

std::span<const FunctionDescriptor> databaseFunctions() { return kTable; }

} // namespace sheet::fn
