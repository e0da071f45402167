// The compiled form of a formula: its expression tree flattened into one
// array in postfix order. Every node records how many nodes its subtree
// spans, so a node's operands are found by walking back from it; the
// evaluator and the printer walk that tree (see hasFirstOperand), while the
// dependency tracker and the reference adjuster scan the array linearly.
//
// A reference part written without "$" is stored as an offset from the cell
// that holds the formula, so a formula copied down a column compiles to the
// same nodes in every row and one code object serves them all. Parts with
// "$", the rows of whole columns (A:C) and the columns of whole rows (1:3)
// are stored as they are; so is the sheet. Code is read at an origin: the
// cell it belongs to, or row 0, column 0 for a defined name (whose parts are
// therefore absolute either way).
#pragma once

#include "formula/function_registry.h"
#include "model/value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace sheet {

enum class Op : std::uint8_t
{
    // Operands.
    Number,
    String,
    Boolean,
    ErrorLiteral,
    Array,
    Missing,
    Ref,
    Area,
    BadRef,
    Name,
    // Unary operators.
    Negate,
    UnaryPlus,
    Percent,
    // Binary operators.
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Range,
    Intersect,
    // Parentheses the user wrote, kept so that the text prints back as typed.
    Paren,
    Call,
    // A formula read from a file that the parser refused, kept as its text
    // (strings[index]) so that it is written back as it came; it computes
    // to #NAME?.
    Unparsed,
};

inline bool isBinary(Op op) { return op >= Op::Add && op <= Op::Intersect; }
// Operators and parentheses. A chain of them, each the first operand of the
// next (A1+1+1+…, 1%%%…), is as long as the formula, up to thousands of
// nodes: walkers follow such a chain in a loop, and recurse only into the
// other operands, whose depth the parser's nesting cap bounds.
inline bool hasFirstOperand(Op op) { return op >= Op::Negate && op <= Op::Paren; }

enum RefFlag : std::uint8_t
{
    AbsRow1 = 1u << 0,
    AbsCol1 = 1u << 1,
    AbsRow2 = 1u << 2,
    AbsCol2 = 1u << 3,
    SheetGiven = 1u << 4,   // written with a sheet name
    WholeColumns = 1u << 5, // A:C
    WholeRows = 1u << 6,    // 1:3
};

// Rows and columns as stored: absolute, or offsets from the origin (see
// above). A Ref keeps its one cell in row1 and col1. Columns, offsets
// included, fit 16 bits (a sheet has 16,384), which keeps a node at 32 bytes.
struct RefTarget
{
    int sheet;
    int row1, row2;
    std::int16_t col1, col2;
    friend bool operator==(const RefTarget&, const RefTarget&) = default;
};

struct Node
{
    Op op = Op::Number;
    std::uint8_t flags = 0;  // RefFlag for Ref and Area
    std::uint16_t argc = 0;  // Call: number of arguments
    std::uint32_t size = 1;  // nodes in this subtree, itself included
    std::uint32_t index = 0; // String/Name/unknown Call: strings[]; Array: arrays[]; Boolean 0/1; ErrorLiteral: Error
    // What the op needs, one of these; set by assigning the member whole.
    union
    {
        double number = 0;                  // Number
        const FunctionDescriptor* function; // Call; nullptr for an unknown name (#NAME?)
        RefTarget ref;                      // Ref and Area
    };

    friend bool operator==(const Node& a, const Node& b);
};
static_assert(sizeof(Node) == 32, "every formula of a file holds a few of these");
// How a cell's formula treats arrays. None: as older spreadsheets computed
// a formula in one cell, a range where one value is wanted is intersected
// with the cell's row or column, and an array result shows its first
// element. Spilling (a formula typed into a cell): computed the same way,
// but a result that is an array spills into the cells below and to the
// right. Dynamic (a dynamic array formula of a file): computed as an array
// formula throughout, operators over ranges element by element, and
// spilling. Legacy: an array formula entered over a block of cells
// (arrayRows by arrayCols from its cell), which shows the result's elements
// in that block.
enum class ArrayKind : std::uint8_t
{
    None,
    Spilling,
    Dynamic,
    Legacy
};

struct Formula
{
    std::vector<Node> nodes;
    std::vector<QString> strings;
    std::vector<Matrix> arrays;
    bool isVolatile = false; // calls RAND, NOW, TODAY or the like
    bool usesNames = false;
    ArrayKind arrayKind = ArrayKind::None;
    int arrayRows = 1, arrayCols = 1; // the block of a Legacy array formula

    std::size_t rootIndex() const { return nodes.size() - 1; }
    // The first operand of an operator or parenthesis at index (see
    // hasFirstOperand).
    std::size_t firstOperand(std::size_t index) const
    {
        return isBinary(nodes[index].op) ? index - 1 - nodes[index - 1].size : index - 1;
    }
    // The operands of the node at index, first to last.
    std::vector<std::size_t> children(std::size_t index) const;
    // A formula that is one constant (a number, a text, TRUE, an error), as
    // "5" or "\"abc\"".
    bool isConstant() const;
    // Whether this is text kept because the parser refused it.
    bool isUnparsed() const { return nodes.size() == 1 && nodes[0].op == Op::Unparsed; }
};

using FormulaPtr = std::shared_ptr<const Formula>;

// The same code with another array kind (and block, for Legacy).
FormulaPtr withArrayKind(const FormulaPtr& code, ArrayKind kind, int rows = 1, int cols = 1);

// The code that keeps text the parser refused, exactly as written.
FormulaPtr unparsedFormula(const QString& text);

// A Ref or Area node as it reads at an origin: the cells it names, corners
// in order, and its flags with the $-flags following their corners (a range
// such as A1:A$5 copied below row 5 turns its corners round).
struct ResolvedRef
{
    RangeAddress range;
    std::uint8_t flags = 0;
};
ResolvedRef resolveRef(const Node& n, int originRow, int originCol);
// The cell of a Ref node at the origin, as resolveRef reads it; inline for
// the evaluator, which reads one for nearly every operand.
inline CellAddress refCell(const Node& n, int originRow, int originCol)
{
    const bool relRow = !(n.flags & (AbsRow1 | WholeColumns)), relCol = !(n.flags & (AbsCol1 | WholeRows));
    return {n.ref.sheet, n.ref.row1 + (relRow ? originRow : 0), n.ref.col1 + (relCol ? originCol : 0)};
}
// The inverse: stores range (corners in order, n.flags matching them) into
// n as read at the origin.
void placeRef(Node& n, const RangeAddress& range, int originRow, int originCol);
// The sheet a Name node is looked up from: the one written before it
// (Sheet2!Rate, kept in ref.sheet), else the sheet of the formula's cell.
inline int nameSheet(const Node& n, int callerSheet) { return n.flags & SheetGiven ? n.ref.sheet : callerSheet; }
// Whether every cell of the range lies on a sheet.
inline bool isOnSheet(const RangeAddress& r)
{
    return r.row1 >= 0 && r.col1 >= 0 && r.row2 < kMaxRows && r.col2 < kMaxCols;
}

// The value every formula on a dependency cycle shows (Excel shows 0 and a
// warning; an error of its own keeps the cycle visible in the cells and in
// what reads them, and tells it from a deleted reference).
inline constexpr Error kCircularError = Error::Circular;

} // namespace sheet
