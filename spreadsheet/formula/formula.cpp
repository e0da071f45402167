// Navigation of the postfix node array, and reading references at an
// origin.
#include "formula/formula.h"

#include <algorithm>

namespace sheet {

std::vector<std::size_t> Formula::children(std::size_t index) const
{
    std::vector<std::size_t> out;
    const Node& n = nodes[index];
    std::size_t remaining = n.size - 1;
    std::size_t at = index;
    while (remaining > 0) {
        const std::size_t child = at - 1;
        out.push_back(child);
        remaining -= nodes[child].size;
        at = child + 1 - nodes[child].size;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

bool Formula::isConstant() const
{
    if (nodes.empty())
        return false;
    const Node& root = nodes.back();
    if (nodes.size() == 1)
        return root.op == Op::Number || root.op == Op::String || root.op == Op::Boolean || root.op == Op::ErrorLiteral;
    // A negative number such as "-5" is a constant too.
    return nodes.size() == 2 && root.op == Op::Negate && nodes[0].op == Op::Number;
}

FormulaPtr withArrayKind(const FormulaPtr& code, ArrayKind kind, int rows, int cols)
{
    if (code->arrayKind == kind && code->arrayRows == rows && code->arrayCols == cols)
        return code;
    auto copy = std::make_shared<Formula>(*code);
    copy->arrayKind = kind;
    copy->arrayRows = kind == ArrayKind::Legacy ? rows : 1;
    copy->arrayCols = kind == ArrayKind::Legacy ? cols : 1;
    return copy;
}

FormulaPtr unparsedFormula(const QString& text)
{
    auto f = std::make_shared<Formula>();
    Node n;
    n.op = Op::Unparsed;
    f->nodes.push_back(n);
    f->strings.push_back(text);
    return f;
}

namespace {

bool rowIsRelative(std::uint8_t flags, std::uint8_t absFlag) { return !(flags & (absFlag | WholeColumns)); }

bool colIsRelative(std::uint8_t flags, std::uint8_t absFlag) { return !(flags & (absFlag | WholeRows)); }

// Swaps the two bits of a pair of $-flags.
std::uint8_t swapFlags(std::uint8_t flags, std::uint8_t a, std::uint8_t b)
{
    const bool hasA = flags & a, hasB = flags & b;
    flags &= std::uint8_t(~(a | b));
    return std::uint8_t(flags | (hasA ? b : 0) | (hasB ? a : 0));
}

} // namespace

bool operator==(const Node& a, const Node& b)
{
    if (a.op != b.op || a.flags != b.flags || a.argc != b.argc || a.size != b.size || a.index != b.index)
        return false;
    switch (a.op) {
    case Op::Number: return a.number == b.number;
    case Op::Call: return a.function == b.function;
    case Op::Ref:
    case Op::Area: return a.ref == b.ref;
    case Op::Name: return !(a.flags & SheetGiven) || a.ref.sheet == b.ref.sheet;
    default: return true;
    }
}

ResolvedRef resolveRef(const Node& n, int originRow, int originCol)
{
    const RefTarget& t = n.ref;
    std::uint8_t flags = n.flags;
    int r1 = t.row1 + (rowIsRelative(flags, AbsRow1) ? originRow : 0);
    int c1 = t.col1 + (colIsRelative(flags, AbsCol1) ? originCol : 0);
    if (n.op != Op::Area)
        return {{t.sheet, r1, c1, r1, c1}, flags};
    int r2 = t.row2 + (rowIsRelative(flags, AbsRow2) ? originRow : 0);
    int c2 = t.col2 + (colIsRelative(flags, AbsCol2) ? originCol : 0);
    if (r1 > r2) {
        std::swap(r1, r2);
        flags = swapFlags(flags, AbsRow1, AbsRow2);
    }
    if (c1 > c2) {
        std::swap(c1, c2);
        flags = swapFlags(flags, AbsCol1, AbsCol2);
    }
    return {{t.sheet, r1, c1, r2, c2}, flags};
}

void placeRef(Node& n, const RangeAddress& range, int originRow, int originCol)
{
    RefTarget t{};
    t.sheet = range.sheet;
    t.row1 = range.row1 - (rowIsRelative(n.flags, AbsRow1) ? originRow : 0);
    t.col1 = std::int16_t(range.col1 - (colIsRelative(n.flags, AbsCol1) ? originCol : 0));
    if (n.op != Op::Area) {
        t.row2 = t.row1;
        t.col2 = t.col1;
    } else {
        t.row2 = range.row2 - (rowIsRelative(n.flags, AbsRow2) ? originRow : 0);
        t.col2 = std::int16_t(range.col2 - (colIsRelative(n.flags, AbsCol2) ? originCol : 0));
    }
    n.ref = t;
}

} // namespace sheet
