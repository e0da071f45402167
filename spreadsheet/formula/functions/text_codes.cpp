// Character codes (CHAR and CODE in the Windows-1252 code page that
// workbooks were written in, UNICHAR and UNICODE for the rest) and T.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"
#include "platform/ansi.h"

#include <QList>
#include <cmath>

namespace sheet::fn {

namespace {

Operand fnChar(ArgList& a, EvalContext&)
{
    const Value n = numberArg(a, 0);
    if (n.isError())
        return n;
    const double c = std::trunc(n.asNumber());
    if (c < 1 || c > 255)
        return errorResult(Error::Value);
    return textResult(QString(QChar(platform::fromAnsiByte(static_cast<unsigned char>(c)))));
}

Operand fnCode(ArgList& a, EvalContext&)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    if (t.asText().isEmpty())
        return errorResult(Error::Value);
    // A character outside the code page gives the code of '?', as Windows
    // maps it.
    return numberResult(platform::toAnsiByte(t.asText().front().unicode()));
}

Operand fnUnichar(ArgList& a, EvalContext&)
{
    const Value n = numberArg(a, 0);
    if (n.isError())
        return n;
    const double c = std::trunc(n.asNumber());
    if (c < 1 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return errorResult(Error::Value);
    const char32_t cp = char32_t(c);
    return textResult(QString::fromUcs4(&cp, 1));
}

Operand fnUnicode(ArgList& a, EvalContext&)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    if (t.asText().isEmpty())
        return errorResult(Error::Value);
    const QList<uint> ucs = t.asText().left(2).toUcs4();
    return numberResult(ucs.front());
}

Operand fnT(ArgList& a, EvalContext&)
{
    const Value v = a.value(0);
    if (v.isError() || v.isText())
        return v;
    return textResult(QString());
}

const FunctionDescriptor kTable[] = {
    {"CHAR", 1, 1, fnChar},       {"CODE", 1, 1, fnCode}, {"UNICHAR", 1, 1, fnUnichar},
    {"UNICODE", 1, 1, fnUnicode}, {"T", 1, 1, fnT},
};

} // namespace

std::span<const FunctionDescriptor> textCodeFunctions() { return kTable; }

} // namespace sheet::fn
