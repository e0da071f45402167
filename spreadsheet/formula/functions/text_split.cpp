// TEXTBEFORE and TEXTAFTER: the text before or after the n-th delimiter,
// counted from the start, or from the end for negative n.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <cmath>
#include <optional>
#include <utility>

namespace sheet::fn {

namespace {

// The n-th delimiter as [start, end), from the end for negative n; with
// atEnds the text's end (or its start, counting backwards) serves as one
// more delimiter.
std::optional<std::pair<qsizetype, qsizetype>> findDelimiter(const QString& s, const QString& delim, int n,
                                                             Qt::CaseSensitivity cs, bool atEnds)
{
    if (delim.isEmpty()) {
        const qsizetype at = n > 0 ? 0 : s.size();
        return std::pair(at, at);
    }
    std::optional<std::pair<qsizetype, qsizetype>> found;
    qsizetype from = 0, end = s.size(); // forwards from, backwards before end
    for (int k = 0; k < std::abs(n); ++k) {
        const qsizetype at = n > 0                ? s.indexOf(delim, from, cs)
                             : end < delim.size() ? -1
                                                  : s.lastIndexOf(delim, end - delim.size(), cs);
        if (at < 0) {
            if (atEnds && k == std::abs(n) - 1)
                return n > 0 ? std::pair(s.size(), s.size()) : std::pair(qsizetype(0), qsizetype(0));
            return std::nullopt;
        }
        found = std::pair(at, at + delim.size());
        from = at + delim.size();
        end = at;
    }
    return found;
}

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
    const QString& s = t.asText();
    int n = 0;
    if (!toInt(nv.asNumber(), n) || n == 0 || std::abs(double(n)) > double(s.size()) + 1)
        return errorResult(Error::Value);
    const auto found = findDelimiter(s, d.asText(), n, mode.asNumber() != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive,
                                     matchEnd.asBoolean());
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
