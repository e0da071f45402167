// TEXTBEFORE and TEXTAFTER: the text before or after the n-th delimiter,
// counted from the start, or from the end for negative n.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <cmath>
#include <optional>
#include <utility>

namespace sheet::fn {

namespace {

Operand splitAround(ArgList& a, bool before)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    const Value d = textArg(a, 1);
    if (d.isError())
        return d;
    const Value nv = numberArgOr(a, 2, 1);
    if (nv.isError())
        return nv;
    const Value mode = numberArgOr(a, 3, 0);
    if (mode.isError())
        return mode;
    const Value matchEnd = boolArgOr(a, 4, false);
    if (matchEnd.isError())
        return matchEnd;
    int n = 0;
    if (!toInt(nv.asNumber(), n) || n == 0 || std::abs(double(n)) > double(t.asText().size()) + 1)
        return errorResult(Error::Value);
    const QString& s = t.asText();
    const QString& delim = d.asText();
    const Qt::CaseSensitivity cs = mode.asNumber() != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The chosen delimiter as [start, end); with match_end the text's end
    // (or its start, counting backwards) serves as one more delimiter.
    std::optional<std::pair<qsizetype, qsizetype>> found;
    if (delim.isEmpty()) {
        const qsizetype at = n > 0 ? 0 : s.size();
        found = {at, at};
    } else if (n > 0) {
        qsizetype from = 0;
        for (int k = 0; k < n; ++k) {
            const qsizetype at = s.indexOf(delim, from, cs);
            if (at < 0) {
                found.reset();
                if (matchEnd.asBoolean() && k == n - 1)
                    found = {s.size(), s.size()};
                break;
            }
            found = {at, at + delim.size()};
            from = at + delim.size();
        }
    } else {
        qsizetype end = s.size();  // the search looks before this
        for (int k = 0; k < -n; ++k) {
            const qsizetype at = end < delim.size() ? -1 : s.lastIndexOf(delim, end - delim.size(), cs);
            if (at < 0) {
                found.reset();
                if (matchEnd.asBoolean() && k == -n - 1)
                    found = {0, 0};
                break;
            }
            found = {at, at + delim.size()};
            end = at;
        }
    }
    if (!found)
        return hasArg(a, 5) ? a.operand(5) : errorResult(Error::NA);
    return textResult(before ? s.left(found->first) : s.mid(found->second));
}

Operand fnTextBefore(ArgList& a, EvalContext&) { return splitAround(a, true); }
Operand fnTextAfter(ArgList& a, EvalContext&) { return splitAround(a, false); }

const FunctionDescriptor kTable[] = {
    {"TEXTBEFORE", 2, 6, fnTextBefore},
    {"TEXTAFTER", 2, 6, fnTextAfter},
};

} // namespace

std::span<const FunctionDescriptor> textSplitFunctions() { return kTable; }

} // namespace sheet::fn
