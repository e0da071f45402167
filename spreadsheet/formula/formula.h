// The compiled form of a formula: its expression tree flattened into one
// array in postfix order. Every node records how many nodes its subtree
// spans, so a node's operands are found by walking back from it; the
// evaluator recurses over that tree (the parser caps its depth), while the
// printer, the dependency tracker and the reference adjuster scan the array
// linearly. References hold the cells they point at, with $-flags kept only
// for printing.
#pragma once

#include "formula/function_registry.h"
#include "formula/value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace sheet {

enum class Op : std::uint8_t {
    // Operands.
    Number, String, Boolean, ErrorLiteral, Array, Missing, Ref, Area, BadRef, Name,
    // Unary operators.
    Negate, UnaryPlus, Percent,
    // Binary operators.
    Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge, Range, Intersect,
    // Parentheses the user wrote, kept so that the text prints back as typed.
    Paren,
    Call,
};

enum RefFlag : std::uint8_t {
    AbsRow1 = 1u << 0,
    AbsCol1 = 1u << 1,
    AbsRow2 = 1u << 2,
    AbsCol2 = 1u << 3,
    SheetGiven = 1u << 4, // written with a sheet name
    WholeColumns = 1u << 5, // A:C
    WholeRows = 1u << 6,    // 1:3
};

struct RefTarget {
    int sheet = 0;
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    RangeAddress range() const { return {sheet, row1, col1, row2, col2}; }
};

struct Node {
    Op op = Op::Number;
    std::uint8_t flags = 0;   // RefFlag for Ref and Area
    std::uint16_t argc = 0;   // Call: number of arguments
    std::uint32_t size = 1;   // nodes in this subtree, itself included
    std::uint32_t index = 0;  // String/Name/Call: strings[]; Array: arrays[]; Boolean 0/1; ErrorLiteral: Error
    double number = 0;        // Number
    const FunctionDescriptor* function = nullptr; // Call; nullptr for an unknown name (#NAME?)
    RefTarget ref;            // Ref and Area
};

struct Formula {
    std::vector<Node> nodes;
    std::vector<QString> strings;
    std::vector<Matrix> arrays;
    bool isVolatile = false; // calls RAND, NOW, TODAY or the like
    bool usesNames = false;

    std::size_t rootIndex() const { return nodes.size() - 1; }
    // The operands of the node at index, first to last.
    std::vector<std::size_t> children(std::size_t index) const;
    // A formula that is one constant (a number, a text, TRUE, an error), as
    // "5" or "\"abc\"": such input is stored as a plain value.
    bool isConstant() const;
};

using FormulaPtr = std::shared_ptr<const Formula>;

// The value every formula on a dependency cycle shows (Excel shows 0 and a
// warning; an error keeps the cycle visible in the cells and in what reads
// them, and #REF! says that the references cannot be resolved).
inline constexpr Error kCircularError = Error::Ref;

} // namespace sheet
