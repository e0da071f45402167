// Character codes (CHAR and CODE in the Windows-1252 code page that
// workbooks were written in, UNICHAR and UNICODE for the rest) and T.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <QList>
#include <cmath>

namespace sheet::fn {

namespace {

// 0x80 to 0x9F of Windows-1252; 0 where the code page leaves a hole. The
// rest of the page is Latin-1.
const char16_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

Operand fnChar(ArgList& a, EvalContext&)
{
    const Value n = numberArg(a, 0);
    if (n.isError())
        return n;
    const double c = std::trunc(n.asNumber());
    if (c < 1 || c > 255)
        return errorResult(Error::Value);
    const int code = int(c);
    char16_t ch = char16_t(code);
    if (code >= 0x80 && code < 0xA0)
        ch = kHigh[code - 0x80] ? kHigh[code - 0x80] : char16_t(code);
    return textResult(QString(QChar(ch)));
}

Operand fnCode(ArgList& a, EvalContext&)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    if (t.asText().isEmpty())
        return errorResult(Error::Value);
    const char16_t ch = t.asText().front().unicode();
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return numberResult(ch);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return numberResult(0x80 + i);
    return numberResult('?');  // not in the code page, as Windows maps it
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
    {"CHAR", 1, 1, fnChar},
    {"CODE", 1, 1, fnCode},
    {"UNICHAR", 1, 1, fnUnichar},
    {"UNICODE", 1, 1, fnUnicode},
    {"T", 1, 1, fnT},
};

} // namespace

std::span<const FunctionDescriptor> textCodeFunctions() { return kTable; }

} // namespace sheet::fn
