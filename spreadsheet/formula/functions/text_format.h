// The number-format codes that TEXT, FIXED and DOLLAR take: digit
// placeholders (0 # ?), thousands separators and scaling commas, percent,
// exponents, quoted and escaped literals, sections for positive, negative,
// zero and text, and date and time codes (yyyy mmm dd hh:mm:ss AM/PM,
// elapsed [h]). Kept in files of its own (text_format*) so that the
// workbook's full number-format engine can take its place.
#pragma once

#include "formula/value.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace sheet::fn {

// The value formatted with the code; nothing when the code cannot format it
// (a date code applied to a negative number, a malformed code).
std::optional<QString> formatWithCode(const Value& value, QStringView code);

} // namespace sheet::fn
