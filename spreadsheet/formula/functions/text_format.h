// TEXT, FIXED and DOLLAR format through the workbook's own number-format
// engine, so that a function shows a value exactly as a cell with that
// format does, without the cell's colour.
#pragma once

#include "model/number_format.h"
#include "model/value.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace sheet::fn {

// The value formatted with the code; nothing when the code is malformed or
// cannot show the value (a date code and a negative number, a condition
// that no section meets). maxDecimals is the most decimal places the code
// may ask for.
std::optional<QString> formatWithCode(const Value& value, QStringView code,
                                      int maxDecimals = NumberFormat::kMaxDecimals);

} // namespace sheet::fn
