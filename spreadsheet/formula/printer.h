// Turns a compiled formula back into text (without the leading "="), for the
// edit bar and for saving. References print with their $-flags; a sheet name
// is printed only where the formula gave one, quoted when it needs quotes.
#pragma once

#include "formula/formula.h"

#include <QString>
#include <functional>

namespace sheet {

QString printFormula(const Formula& formula, const std::function<QString(int sheet)>& sheetName);

// 'My Sheet' for a name that is not a plain identifier, Sheet1 otherwise.
QString quoteSheetName(const QString& name);

} // namespace sheet
