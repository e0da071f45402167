// TEXTBEFORE and TEXTAFTER: the text before or after the n-th delimiter,
// counted from the start, or from the end for negative n. TEXTSPLIT: a text
// cut into rows and columns at any of the delimiters given.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <QStringList>

#include <algorithm>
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

constexpr double kMaxCells = 1 << 20;

// The delimiters of one kind, from a text or an array of texts. Empty
// texts among them are passed over, since nothing would ever be cut at
// one; an error among them is the result.
std::optional<Value> delimiterArg(ArgList& a, std::size_t i, EvalContext& ctx, QStringList& out)
{
    if (!hasArg(a, i))
        return std::nullopt;
    const Block b(a.operand(i), ctx);
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < b.cols(); ++c) {
            const Value t = toText(b.at(r, c));
            if (t.isError())
                return t;
            if (!t.asText().isEmpty())
                out.append(t.asText());
        }
    return std::nullopt;
}

// The pieces of s between delimiters. Where several delimiters start at
// the same place, the longest is taken, so that {"--","-"} cuts "a--b"
// into two pieces, not three.
QStringList cut(const QString& s, const QStringList& delims, Qt::CaseSensitivity cs, bool dropEmpty)
{
    QStringList pieces;
    qsizetype from = 0;
    while (true) {
        qsizetype at = -1, length = 0;
        for (const QString& d : delims) {
            const qsizetype k = s.indexOf(d, from, cs);
            if (k >= 0 && (at < 0 || k < at || (k == at && d.size() > length))) {
                at = k;
                length = d.size();
            }
        }
        const QString piece = s.mid(from, at < 0 ? -1 : at - from);
        if (!dropEmpty || !piece.isEmpty())
            pieces.append(piece);
        if (at < 0)
            return pieces;
        from = at + length;
    }
}

// TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty],
// [match_mode], [pad_with]): rows cut at the row delimiters, each row cut
// into columns; short rows are padded (#N/A unless pad_with says).
Operand fnTextSplit(ArgList& a, EvalContext& ctx)
{
    const Value t = textArg(a, 0);
    if (t.isError())
        return t;
    QStringList colDelims, rowDelims;
    if (auto e = delimiterArg(a, 1, ctx, colDelims))
        return *e;
    if (auto e = delimiterArg(a, 2, ctx, rowDelims))
        return *e;
    if (colDelims.isEmpty() && rowDelims.isEmpty())
        return errorResult(Error::Value);
    const Value dropEmpty = boolArgOr(a, 3, false);
    if (dropEmpty.isError())
        return dropEmpty;
    const Value mode = numberArgOr(a, 4, 0);
    if (mode.isError())
        return mode;
    if (mode.asNumber() != 0 && mode.asNumber() != 1)
        return errorResult(Error::Value);
    const Qt::CaseSensitivity cs = mode.asNumber() != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const Value pad = hasArg(a, 5) ? a.value(5) : Value::error(Error::NA);
    std::vector<QStringList> rows;
    qsizetype width = 1;
    for (const QString& line : cut(t.asText(), rowDelims, cs, dropEmpty.asBoolean())) {
        QStringList pieces = colDelims.isEmpty() ? QStringList{line} : cut(line, colDelims, cs, dropEmpty.asBoolean());
        if (pieces.isEmpty())
            continue;
        width = std::max(width, pieces.size());
        rows.push_back(std::move(pieces));
    }
    // Every piece dropped as empty: one empty text, as for an empty text.
    if (rows.empty())
        return textResult(QString());
    if (double(rows.size()) * double(width) > kMaxCells)
        return errorResult(Error::Num);
    Matrix out{int(rows.size()), int(width), {}};
    out.cells.assign(std::size_t(out.rows) * out.cols, pad);
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c)
            out.at(r, c) = Value::text(rows[std::size_t(r)][c]);
    if (out.cells.size() == 1)
        return out.cells.front();
    return out;
}

const FunctionDescriptor kTable[] = {
    {"TEXTBEFORE", 2, 6, fnTextBefore},
    {"TEXTAFTER", 2, 6, fnTextAfter},
    {"TEXTSPLIT", 2, 6, fnTextSplit},
};

} // namespace

std::span<const FunctionDescriptor> textSplitFunctions() { return kTable; }

} // namespace sheet::fn
