// Navigation of the postfix node array.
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
        return root.op == Op::Number || root.op == Op::String || root.op == Op::Boolean ||
               root.op == Op::ErrorLiteral;
    // A negative number such as "-5" is a constant too.
    return nodes.size() == 2 && root.op == Op::Negate && nodes[0].op == Op::Number;
}

} // namespace sheet
