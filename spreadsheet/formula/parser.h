// Turns formula text in Excel's A1 notation (without the leading "=") into
// the compiled form. Precedence from loosest to tightest: comparisons, &,
// + -, * /, ^, unary minus, %, then the reference operators (space for
// intersection, ":" for range). Nesting is capped so that no later stage can
// overflow the stack, and so is the text's length.
#pragma once

#include "formula/formula.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace sheet {

inline constexpr int kMaxFormulaLength = 8192;
inline constexpr int kMaxNestingDepth = 100;

struct ParseResult
{
    FormulaPtr formula; // set on success
    QString error;      // what is wrong, for the user
    int position = 0;   // 0-based character offset of the fault

    bool ok() const { return formula != nullptr; }
};

// What the parser needs to know of the workbook.
struct ParseEnvironment
{
    int currentSheet = 0;
    // The cell the formula is for; relative references are compiled as
    // offsets from it. Defined names are parsed at 0, 0.
    int originRow = 0, originCol = 0;
    // Index of the sheet with that name (any letter case), or nothing.
    std::function<std::optional<int>(QStringView name)> sheetIndex;
    // How the code treats arrays (see ArrayKind).
    ArrayKind arrayKind = ArrayKind::None;
};

ParseResult parseFormula(QStringView text, const ParseEnvironment& env);

} // namespace sheet
