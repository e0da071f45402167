// Walks the compiled tree bottom up. The rules follow what LibreOffice
// shows for a formula in an unformatted cell: a reference, and SUM, MIN,
// MAX, AVERAGE, IF, IFERROR, IFNA, CHOOSE and INDEX over references, pass
// on the referenced cell's own format; a date plus or minus a number is a
// date, a date plus a time a date and time, a date minus a date a number
// of days; times add to a time; a percentage plus a number stays a
// percentage, times a number it is a number; DATE and TODAY give dates,
// TIME a time, NOW a date and time. EDATE, EOMONTH, WORKDAY and the like
// give serial numbers there, and so here.
#include "formula/result_format.h"

#include <QVarLengthArray>

#include <cstring>

namespace sheet {

namespace {

bool named(const Node& n, std::initializer_list<const char*> names)
{
    if (!n.function)
        return false;
    for (const char* name : names)
        if (std::strcmp(n.function->name, name) == 0)
            return true;
    return false;
}

bool isDateLike(ResultKind k) { return k == ResultKind::Date || k == ResultKind::DateTime; }
bool isTimeLike(ResultKind k) { return k == ResultKind::Time || k == ResultKind::Duration; }

// What arithmetic makes of its operands' kinds; a result of arithmetic
// takes the kind's own format, not a referenced one.
ResultKind sumKind(Op op, ResultKind a, ResultKind b)
{
    using K = ResultKind;
    if (op == Op::Add) {
        if ((isDateLike(a) && isTimeLike(b)) || (isTimeLike(a) && isDateLike(b)))
            return K::DateTime;
        if (isDateLike(a) && !isDateLike(b))
            return a;
        if (isDateLike(b) && !isDateLike(a))
            return b;
        if (isTimeLike(a) && isTimeLike(b))
            return K::Duration;
    } else {
        if (isDateLike(a) && isTimeLike(b))
            return K::DateTime;
        if (isDateLike(a) && !isDateLike(b))
            return a;
        if (isTimeLike(a) && isTimeLike(b))
            return K::Duration;
    }
    if ((a == K::Percent && (b == K::Number || b == K::Percent)) || (b == K::Percent && a == K::Number))
        return K::Percent;
    return K::Number;
}

class Infer
{
public:
    Infer(const Formula& f, int row, int col, const CellFormatLookup& cellFormat)
        : f_(f), row_(row), col_(col), cellFormat_(cellFormat)
    {
    }

    ResultFormat node(std::size_t i)
    {
        const Node& n = f_.nodes[i];
        if (hasFirstOperand(n.op))
            return chain(i);
        switch (n.op) {
        case Op::Ref: return cellFormat_(refCell(n, row_, col_));
        case Op::Area: {
            const RangeAddress r = resolveRef(n, row_, col_).range;
            return cellFormat_({r.sheet, r.row1, r.col1});
        }
        case Op::Call: return call(i);
        default: return {};
        }
    }

private:
    ResultFormat chain(std::size_t i)
    {
        QVarLengthArray<std::size_t, 16> links;
        std::size_t foot = i;
        for (; hasFirstOperand(f_.nodes[foot].op); foot = f_.firstOperand(foot))
            links.push_back(foot);
        ResultFormat acc = node(foot);
        for (qsizetype k = links.size(); k-- > 0;) {
            const Op op = f_.nodes[links[k]].op;
            if (op == Op::Paren || op == Op::UnaryPlus || op == Op::Range || op == Op::Intersect)
                continue;
            if (op == Op::Percent) {
                acc = {ResultKind::Percent, {}};
            } else if (op == Op::Add || op == Op::Sub) {
                const ResultFormat b = node(links[k] - 1);
                acc = {sumKind(op, acc.kind, b.kind), {}};
            } else {
                acc = {};
            }
        }
        return acc;
    }

    ResultFormat call(std::size_t i)
    {
        const Node& n = f_.nodes[i];
        if (named(n, {"DATE", "TODAY"}))
            return {ResultKind::Date, {}};
        if (named(n, {"TIME"}))
            return {ResultKind::Time, {}};
        if (named(n, {"NOW"}))
            return {ResultKind::DateTime, {}};
        const bool passes = named(n, {"SUM", "MIN", "MAX", "AVERAGE", "INDEX", "IFERROR", "IFNA"});
        const bool branches = named(n, {"IF", "CHOOSE"});
        if (!passes && !branches)
            return {};
        std::vector<std::size_t> args(n.argc);
        std::size_t at = i;
        for (int k = n.argc - 1; k >= 0; --k) {
            args[std::size_t(k)] = at - 1;
            at -= f_.nodes[at - 1].size;
        }
        // The first argument that has a kind gives it; IF's condition and
        // CHOOSE's index are no values of the result.
        for (std::size_t k = branches ? 1 : 0; k < args.size(); ++k)
            if (ResultFormat r = node(args[k]); r.kind != ResultKind::Number)
                return r;
        return {};
    }

    const Formula& f_;
    const int row_, col_;
    const CellFormatLookup& cellFormat_;
};

} // namespace

ResultFormat inferResultFormat(const Formula& f, int originRow, int originCol, const CellFormatLookup& cellFormat)
{
    if (f.nodes.empty() || f.isUnparsed())
        return {};
    return Infer(f, originRow, originCol, cellFormat).node(f.rootIndex());
}

} // namespace sheet
