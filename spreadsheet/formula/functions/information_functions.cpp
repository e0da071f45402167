// Information functions: what kind of value an argument holds, and CELL's
// facts about a reference. The IS functions take errors as values to
// inspect, never passing them on.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"
#include "formula/printer.h"

#include <cmath>

namespace sheet::fn {

namespace {

template <typename Test>
Operand isKind(ArgList& a, Test test)
{
    return boolResult(test(a.value(0)));
}

Operand fnIsBlank(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return v.isEmpty(); });
}
Operand fnIsNumber(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return v.isNumber(); });
}
Operand fnIsText(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return v.isText(); });
}
Operand fnIsNonText(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return !v.isText(); });
}
Operand fnIsLogical(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return v.isBoolean(); });
}
Operand fnIsError(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return v.isError(); });
}

Operand fnIsErr(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return v.isError() && v.asError() != Error::NA; });
}

Operand fnIsNa(ArgList& a, EvalContext&)
{
    return isKind(a, [](const Value& v) { return v.isError() && v.asError() == Error::NA; });
}

Operand parity(ArgList& a, bool even)
{
    const Value v = a.value(0);
    if (v.isBoolean())
        return errorResult(Error::Value);
    const Value n = toNumber(v);
    if (n.isError())
        return n;
    const bool isEven = std::fmod(std::trunc(n.asNumber()), 2) == 0;
    return boolResult(isEven == even);
}

Operand fnIsEven(ArgList& a, EvalContext&) { return parity(a, true); }
Operand fnIsOdd(ArgList& a, EvalContext&) { return parity(a, false); }

Operand fnIsRef(ArgList& a, EvalContext&) { return boolResult(std::holds_alternative<RangeAddress>(a.operand(0))); }

// CELL's info types: "address", "col" and "row" read where the reference
// is; "contents" and "type" what its top-left cell holds.
Operand fnCell(ArgList& a, EvalContext& ctx)
{
    const Value info = textArg(a, 0);
    if (info.isError())
        return info;
    RangeAddress at{ctx.caller().sheet, ctx.caller().row, ctx.caller().col, ctx.caller().row, ctx.caller().col};
    if (hasArg(a, 1)) {
        const Operand op = a.operand(1);
        const auto* r = std::get_if<RangeAddress>(&op);
        if (!r)
            return errorResult(Error::Value);
        at = *r;
    }
    const QString type = info.asText().toLower();
    if (type == u"address") {
        QString text = cellName(at.row1, at.col1, true, true);
        if (at.sheet != ctx.caller().sheet)
            text.prepend(quoteSheetName(ctx.sheetName(at.sheet)) + u'!');
        return textResult(text);
    }
    if (type == u"row")
        return numberResult(at.row1 + 1);
    if (type == u"col")
        return numberResult(at.col1 + 1);
    const Value v = ctx.cellValue({at.sheet, at.row1, at.col1});
    if (type == u"contents")
        return v.isEmpty() ? numberResult(0) : Operand(v);
    if (type == u"type")
        return textResult(v.isEmpty() ? QStringLiteral("b") : (v.isText() ? QStringLiteral("l") : QStringLiteral("v")));
    return errorResult(Error::Value);
}

bool cellReadsPositionOnly(std::size_t arg, const QString* info)
{
    if (arg != 1 || !info)
        return false;
    for (const char16_t* t : {u"address", u"col", u"row"})
        if (info->compare(QStringView(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Operand fnNa(ArgList&, EvalContext&) { return errorResult(Error::NA); }

Operand fnN(ArgList& a, EvalContext&)
{
    const Value v = a.value(0);
    if (v.isError() || v.isNumber())
        return v;
    return numberResult(v.isBoolean() && v.asBoolean() ? 1 : 0);
}

Operand fnType(ArgList& a, EvalContext&)
{
    const Operand op = a.operand(0);
    if (std::holds_alternative<Matrix>(op))
        return numberResult(64);
    if (const auto* r = std::get_if<RangeAddress>(&op); r && !r->isSingleCell())
        return numberResult(64);
    const Value v = a.value(0);
    switch (v.type()) {
    case Value::Type::Text: return numberResult(2);
    case Value::Type::Boolean: return numberResult(4);
    case Value::Type::Error: return numberResult(16);
    default: return numberResult(1);
    }
}

Operand fnErrorType(ArgList& a, EvalContext&)
{
    const Value v = a.value(0);
    // A cycle has no code, as in other spreadsheets.
    if (!v.isError() || v.asError() == Error::Circular)
        return errorResult(Error::NA);
    if (v.asError() == Error::Spill)
        return numberResult(9);
    // The codes run #NULL! 1 to #N/A 7, the order of Error itself.
    return numberResult(static_cast<int>(v.asError()));
}

const FunctionDescriptor kTable[] = {
    {"ISBLANK", 1, 1, fnIsBlank},
    {"ISNUMBER", 1, 1, fnIsNumber},
    {"ISTEXT", 1, 1, fnIsText},
    {"ISNONTEXT", 1, 1, fnIsNonText},
    {"ISLOGICAL", 1, 1, fnIsLogical},
    {"ISERROR", 1, 1, fnIsError},
    {"ISERR", 1, 1, fnIsErr},
    {"ISNA", 1, 1, fnIsNa},
    {"ISEVEN", 1, 1, fnIsEven},
    {"ISODD", 1, 1, fnIsOdd},
    {"ISREF", 1, 1, fnIsRef, 0, everyArgPositionOnly},
    {"CELL", 1, 2, fnCell, 0, cellReadsPositionOnly},
    {"NA", 0, 0, fnNa},
    {"N", 1, 1, fnN},
    {"TYPE", 1, 1, fnType},
    {"ERROR.TYPE", 1, 1, fnErrorType},
};

} // namespace

std::span<const FunctionDescriptor> informationFunctions() { return kTable; }

} // namespace sheet::fn
