// Logical functions. IF, IFERROR, IFS and SWITCH evaluate only the arguments
// they need, and hand back the chosen branch as it stands, references
// included, so that SUM(IF(x, A1:A3, B1:B3)) sums a range.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

namespace sheet::fn {

namespace {

// The branch as the call's result: an omitted branch counts as 0.
Operand branch(ArgList& a, std::size_t i)
{
    if (a.isOmitted(i))
        return numberResult(0);
    return a.operand(i);
}

Operand fnIf(ArgList& a, EvalContext&)
{
    const Value cond = boolArg(a, 0);
    if (cond.isError())
        return cond;
    if (cond.asBoolean())
        return a.size() > 1 ? branch(a, 1) : boolResult(true);
    return a.size() > 2 ? branch(a, 2) : boolResult(false);
}

// The error value of an operand, looking through a one-cell reference.
std::optional<Error> errorOf(const Operand& op, EvalContext& ctx)
{
    if (const auto* v = std::get_if<Value>(&op))
        return v->isError() ? std::optional(v->asError()) : std::nullopt;
    if (const auto* r = std::get_if<RangeAddress>(&op); r && r->isSingleCell()) {
        const Value v = ctx.cellValue({r->sheet, r->row1, r->col1});
        return v.isError() ? std::optional(v.asError()) : std::nullopt;
    }
    return std::nullopt;
}

Operand fnIfError(ArgList& a, EvalContext& ctx)
{
    Operand v = a.operand(0);
    return errorOf(v, ctx) ? branch(a, 1) : v;
}

Operand fnIfNa(ArgList& a, EvalContext& ctx)
{
    Operand v = a.operand(0);
    return errorOf(v, ctx) == Error::NA ? branch(a, 1) : v;
}

// Folds the logical values of every argument: booleans and numbers count,
// texts and empty cells in references are skipped, a direct text that is
// not TRUE or FALSE is #VALUE!; no logical value at all is #VALUE! too.
template <typename Fold>
Operand logicalFold(ArgList& a, EvalContext& ctx, bool start, Fold fold)
{
    bool acc = start, any = false;
    std::optional<Error> error;
    forEachArgValue(a, ctx, [&](const Value& v, bool fromReference) {
        if (v.isError()) {
            error = v.asError();
            return false;
        }
        if (fromReference && (v.isText() || v.isEmpty()))
            return true;
        const Value b = toBoolean(v);
        if (b.isError()) {
            error = b.asError();
            return false;
        }
        acc = fold(acc, b.asBoolean());
        any = true;
        return true;
    });
    if (error)
        return errorResult(*error);
    return any ? boolResult(acc) : errorResult(Error::Value);
}

Operand fnAnd(ArgList& a, EvalContext& ctx)
{
    return logicalFold(a, ctx, true, [](bool x, bool y) { return x && y; });
}

Operand fnOr(ArgList& a, EvalContext& ctx)
{
    return logicalFold(a, ctx, false, [](bool x, bool y) { return x || y; });
}

Operand fnXor(ArgList& a, EvalContext& ctx)
{
    return logicalFold(a, ctx, false, [](bool x, bool y) { return x != y; });
}

Operand fnNot(ArgList& a, EvalContext&)
{
    const Value b = boolArg(a, 0);
    return b.isError() ? Operand(b) : boolResult(!b.asBoolean());
}

Operand fnTrue(ArgList&, EvalContext&) { return boolResult(true); }
Operand fnFalse(ArgList&, EvalContext&) { return boolResult(false); }

Operand fnIfs(ArgList& a, EvalContext&)
{
    if (a.size() % 2 != 0)
        return errorResult(Error::Value);
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
        const Value cond = boolArg(a, i);
        if (cond.isError())
            return cond;
        if (cond.asBoolean())
            return branch(a, i + 1);
    }
    return errorResult(Error::NA);
}

Operand fnSwitch(ArgList& a, EvalContext&)
{
    const Value subject = a.value(0);
    if (subject.isError())
        return subject;
    std::size_t i = 1;
    for (; i + 1 < a.size(); i += 2) {
        const Value candidate = a.value(i);
        if (candidate.isError())
            return candidate;
        if (candidate.type() == subject.type() && equalValues(subject, candidate))
            return branch(a, i + 1);
    }
    // An odd count of cases leaves a default.
    return i < a.size() ? branch(a, i) : errorResult(Error::NA);
}

// The evaluator computes LET itself (see BindsNames): only it can bind
// names. Reached otherwise, as by a caller that computed the arguments
// already, the names are lost.
Operand fnLet(ArgList&, EvalContext&) { return errorResult(Error::Value); }

const FunctionDescriptor kTable[] = {
    {"IF", 2, 3, fnIf},
    {"IFERROR", 2, 2, fnIfError},
    {"IFNA", 2, 2, fnIfNa},
    {"AND", 1, kVariadic, fnAnd},
    {"OR", 1, kVariadic, fnOr},
    {"XOR", 1, kVariadic, fnXor},
    {"NOT", 1, 1, fnNot},
    {"TRUE", 0, 0, fnTrue},
    {"FALSE", 0, 0, fnFalse},
    {"IFS", 2, kVariadic, fnIfs},
    {"SWITCH", 3, kVariadic, fnSwitch},
    {"LET", 3, kVariadic, fnLet, BindsNames},
};

} // namespace

std::span<const FunctionDescriptor> logicFunctions() { return kTable; }

} // namespace sheet::fn
