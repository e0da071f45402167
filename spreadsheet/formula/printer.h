// Turns a compiled formula back into text (without the leading "="), for the
// edit bar and for saving. References print with their $-flags; a sheet name
// is printed only where the formula gave one, quoted when it needs quotes.
#pragma once

#include "formula/formula.h"

#include <QString>
#include <functional>

namespace sheet {

// The formula as it reads in the cell at originRow, originCol (0, 0 for a
// defined name).
QString printFormula(const Formula& formula, int originRow, int originCol,
                     const std::function<QString(int sheet)>& sheetName);

// The same, appended to out; for callers that print many formulas into
// one buffer.
void printFormulaTo(QString& out, const Formula& formula, int originRow, int originCol,
                    const std::function<QString(int sheet)>& sheetName);

// As printFormula, in the form files hold: "@x" as SINGLE(x) and "A1#" as
// ANCHORARRAY(A1).
QString printFormulaForFile(const Formula& formula, int originRow, int originCol,
                            const std::function<QString(int sheet)>& sheetName);

// 'My Sheet' for a name that is not a plain identifier, Sheet1 otherwise.
QString quoteSheetName(const QString& name);

} // namespace sheet
