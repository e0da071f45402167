// Whether a formula needs array evaluation to mean what it means: files of
// older spreadsheets hold plain formulas, which intersect a range with the
// formula's row or column where one value is wanted, and mark the others
// as array formulas. Decided from the formula alone, so that a file says
// the same of it whatever the cells hold.
#pragma once

#include "formula/formula.h"

#include <QString>
#include <functional>

namespace sheet {

// The code of a defined name as seen from a sheet, or null.
using NameCodeLookup = std::function<FormulaPtr(const QString& name, int sheet)>;

// True when an operator or a function of single values may meet a range or
// an array of more than one value outside the arguments of a function that
// takes arrays, or when the result itself may be such a range or array:
// computed as a plain formula, it would give another value. Names are
// looked into through names (the sheet is the formula's).
bool needsArrayEvaluation(const Formula& f, int sheet, const NameCodeLookup& names);

} // namespace sheet
