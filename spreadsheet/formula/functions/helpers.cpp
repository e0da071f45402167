// Argument conversion, blocks of values and the collection of numbers for
// the built-in functions, and date arguments. Criteria live in their own
// file.
#include "formula/functions/helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sheet::fn {

Operand numberResult(double d)
{
    if (!std::isfinite(d))
        return Value::error(Error::Num);
    // Excel shows no negative zero.
    return Value::number(d == 0 ? 0.0 : d);
}

Value numberArg(ArgList& args, std::size_t i) { return toNumber(args.value(i)); }

Value textArg(ArgList& args, std::size_t i) { return toText(args.value(i)); }

Value boolArg(ArgList& args, std::size_t i) { return toBoolean(args.value(i)); }

bool hasArg(ArgList& args, std::size_t i) { return i < args.size() && !args.isOmitted(i); }

Value numberArgOr(ArgList& args, std::size_t i, double fallback)
{
    return hasArg(args, i) ? numberArg(args, i) : Value::number(fallback);
}

Value boolArgOr(ArgList& args, std::size_t i, bool fallback)
{
    return hasArg(args, i) ? boolArg(args, i) : Value::boolean(fallback);
}

bool toInt(double d, int& out)
{
    const double t = std::trunc(d);
    if (!(t >= double(std::numeric_limits<int>::min()) && t <= double(std::numeric_limits<int>::max())))
        return false;
    out = int(t);
    return true;
}

// ---- Block ---------------------------------------------------------------

Block::Block(const Operand& op, EvalContext& ctx) : ctx_(ctx) { init(op); }

void Block::init(const Operand& op)
{
    if (const auto* r = std::get_if<RangeAddress>(&op)) {
        range_ = *r;
        rows_ = r->rows();
        cols_ = r->cols();
    } else if (const auto* m = std::get_if<Matrix>(&op)) {
        own_ = *m;
        rows_ = m->rows;
        cols_ = m->cols;
    } else {
        own_.rows = own_.cols = 1;
        own_.cells = {std::get<Value>(op)};
    }
}

Block::Block(Operand&& op, EvalContext& ctx) : ctx_(ctx)
{
    if (auto* m = std::get_if<Matrix>(&op)) {
        own_ = std::move(*m);
        rows_ = own_.rows;
        cols_ = own_.cols;
    } else {
        init(op);
    }
}

Value Block::at(int r, int c) const
{
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_)
        return Value();
    if (!range_)
        return own_.at(r, c);
    return ctx_.cellValue({range_->sheet, range_->row1 + r, range_->col1 + c});
}

void Block::forEach(const std::function<bool(int, int, const Value&)>& visit) const
{
    if (range_) {
        const RangeAddress r = *range_;
        ctx_.forEachCell(r, [&](int row, int col, const Value& v) { return visit(row - r.row1, col - r.col1, v); });
        return;
    }
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const Value& v = own_.at(r, c);
            if (!v.isEmpty() && !visit(r, c, v))
                return;
        }
}

Operand resizedTo(const Operand& op, int rows, int cols)
{
    if (const auto* r = std::get_if<RangeAddress>(&op)) {
        RangeAddress out = *r;
        out.row2 = std::min(kMaxRows - 1, r->row1 + rows - 1);
        out.col2 = std::min(kMaxCols - 1, r->col1 + cols - 1);
        return out;
    }
    return op;
}

// ---- collecting ----------------------------------------------------------

namespace {

// Applies the rules to one value of a reference or array; returns false when
// an error must end the collection.
bool collectIndirect(const Value& v, const CollectRules& rules, std::vector<double>& out, std::optional<Error>& error)
{
    switch (v.type()) {
    case Value::Type::Number: out.push_back(v.asNumber()); break;
    case Value::Type::Text:
        if (rules.textAsZero)
            out.push_back(0);
        break;
    case Value::Type::Boolean:
        if (rules.booleans)
            out.push_back(v.asBoolean() ? 1 : 0);
        break;
    case Value::Type::Error:
        if (rules.errorsStop) {
            error = v.asError();
            return false;
        }
        break;
    case Value::Type::Empty: break;
    }
    return true;
}

} // namespace

std::optional<Error> collectNumbers(const Operand& op, EvalContext& ctx, std::vector<double>& out,
                                    const CollectRules& rules)
{
    std::optional<Error> error;
    if (const auto* v = std::get_if<Value>(&op)) {
        if (v->isEmpty()) {
            out.push_back(0);
            return std::nullopt;
        }
        const Value n = toNumber(*v);
        if (n.isError())
            return n.asError();
        out.push_back(n.asNumber());
        return std::nullopt;
    }
    Block(op, ctx).forEach([&](int, int, const Value& v) { return collectIndirect(v, rules, out, error); });
    return error;
}

std::optional<Error> collectNumbers(ArgList& args, EvalContext& ctx, std::vector<double>& out,
                                    const CollectRules& rules, std::size_t firstArg)
{
    for (std::size_t i = firstArg; i < args.size(); ++i)
        if (auto e = collectNumbers(args.operand(i), ctx, out, rules))
            return e;
    return std::nullopt;
}

void forEachArgValue(ArgList& args, EvalContext& ctx, const std::function<bool(const Value&, bool)>& visit)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Operand op = args.operand(i);
        if (const auto* v = std::get_if<Value>(&op)) {
            if (!visit(*v, false))
                return;
            continue;
        }
        bool go = true;
        Block(op, ctx).forEach([&](int, int, const Value& v) { return go = visit(v, true); });
        if (!go)
            return;
    }
}

Value serialArg(ArgList& args, std::size_t i)
{
    // Texts must read as dates or times; plain numbers in quotes pass too.
    const Value n = toNumber(args.value(i));
    if (n.isError())
        return n;
    if (n.asNumber() < 0 || n.asNumber() >= kMaxSerial + 1)
        return Value::error(Error::Num);
    return n;
}

} // namespace sheet::fn
