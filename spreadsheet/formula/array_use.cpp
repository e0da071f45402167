// A walk over the compiled tree that tells, for each subtree, whether it
// may yield more than one value, and notes where such a subtree meets an
// operator or a function of single values in a place where a plain formula
// wants one value.
#include "formula/array_use.h"

#include <QHash>
#include <QVarLengthArray>

#include <cstring>

namespace sheet {

namespace {

// Functions that give a range or an array whatever their arguments.
bool givesMany(const char* name)
{
    static const char* const names[] = {
        "INDEX",    "OFFSET",    "INDIRECT", "SEQUENCE", "RANDARRAY",  "ANCHORARRAY", "TEXTSPLIT", "MUNIT",  "MMULT",
        "MINVERSE", "FREQUENCY", "LINEST",   "LOGEST",   "TREND",      "GROWTH",      "FILTER",    "SORT",   "SORTBY",
        "UNIQUE",   "TRANSPOSE", "TAKE",     "DROP",     "CHOOSECOLS", "CHOOSEROWS",  "VSTACK",    "HSTACK", "TOCOL",
        "TOROW",    "WRAPROWS",  "WRAPCOLS", "EXPAND",   "XLOOKUP",    "MODE.MULT",
    };
    for (const char* n : names)
        if (std::strcmp(n, name) == 0)
            return true;
    return false;
}

// Functions that give one of their arguments back.
bool passesOn(const char* name)
{
    static const char* const names[] = {"IF", "IFS", "IFERROR", "IFNA", "CHOOSE", "SWITCH"};
    for (const char* n : names)
        if (std::strcmp(n, name) == 0)
            return true;
    return false;
}

class Walk
{
public:
    Walk(const Formula& f, int sheet, const NameCodeLookup& names, int depth)
        : f_(f), sheet_(sheet), names_(names), depth_(depth)
    {
    }

    bool needs()
    {
        const bool many = node(f_.rootIndex(), false);
        return found_ || many;
    }

private:
    // Whether the subtree at i may give many values; arrays: it lies in an
    // argument of a function that takes arrays.
    bool node(std::size_t i, bool arrays)
    {
        const Node& n = f_.nodes[i];
        if (hasFirstOperand(n.op))
            return chain(i, arrays);
        switch (n.op) {
        case Op::Array: return f_.arrays[n.index].cells.size() > 1;
        case Op::Area:
            return (n.flags & (WholeColumns | WholeRows)) || n.ref.row1 != n.ref.row2 || n.ref.col1 != n.ref.col2
                   || (n.flags & (AbsRow1 | AbsCol1)) != ((n.flags & (AbsRow2 | AbsCol2)) >> 2);
        case Op::Name: return name(n);
        case Op::Call: return call(i, arrays);
        default: return false;
        }
    }

    bool chain(std::size_t i, bool arrays)
    {
        QVarLengthArray<std::size_t, 16> links;
        std::size_t foot = i;
        for (; hasFirstOperand(f_.nodes[foot].op); foot = f_.firstOperand(foot))
            links.push_back(foot);
        bool many = node(foot, arrays);
        for (qsizetype k = links.size(); k-- > 0;) {
            const Op op = f_.nodes[links[k]].op;
            if (op == Op::Paren)
                continue;
            if (op == Op::Range || op == Op::Intersect) {
                node(links[k] - 1, arrays);
                many = true;
                continue;
            }
            if (isBinary(op))
                many = node(links[k] - 1, arrays) || many;
            if (many && !arrays)
                found_ = true;
        }
        return many;
    }

    bool name(const Node& n)
    {
        const QString& text = f_.strings[n.index];
        if (!(n.flags & SheetGiven))
            for (auto b = bound_.rbegin(); b != bound_.rend(); ++b)
                if (b->first.compare(text, Qt::CaseInsensitive) == 0)
                    return b->second;
        const FormulaPtr code = depth_ < 8 && names_ ? names_(text, nameSheet(n, sheet_)) : nullptr;
        if (!code)
            return false;
        Walk inner(*code, sheet_, names_, depth_ + 1);
        return inner.needs();
    }

    bool call(std::size_t i, bool arrays)
    {
        const Node& n = f_.nodes[i];
        if (!n.function)
            return false;
        std::vector<std::size_t> args(n.argc);
        std::size_t at = i;
        for (int k = n.argc - 1; k >= 0; --k) {
            args[std::size_t(k)] = at - 1;
            at -= f_.nodes[at - 1].size;
        }
        const unsigned flags = n.function->flags;
        if (flags & BindsNames) {
            const std::size_t mark = bound_.size();
            for (std::size_t k = 0; k + 1 < args.size(); k += 2)
                bound_.emplace_back(f_.strings[f_.nodes[args[k]].index], node(args[k + 1], arrays));
            const bool many = node(args.back(), arrays);
            bound_.resize(mark);
            return many;
        }
        bool anyMany = false;
        for (std::size_t a : args)
            anyMany = node(a, arrays || (flags & ArrayArgs)) || anyMany;
        if ((flags & Lifts) && anyMany && !arrays)
            found_ = true;
        return givesMany(n.function->name) || ((flags & Lifts) && anyMany) || (passesOn(n.function->name) && anyMany);
    }

    const Formula& f_;
    const int sheet_;
    const NameCodeLookup& names_;
    const int depth_;
    bool found_ = false;
    std::vector<std::pair<QString, bool>> bound_;
};

} // namespace

bool needsArrayEvaluation(const Formula& f, int sheet, const NameCodeLookup& names)
{
    if (f.nodes.empty() || f.isUnparsed())
        return false;
    return Walk(f, sheet, names, 0).needs();
}

} // namespace sheet
