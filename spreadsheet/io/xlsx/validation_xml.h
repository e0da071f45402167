// Validation rules in a worksheet part: the dataValidations element, written
// after the cells and read from files other programs wrote.
#pragma once

#include "io/xlsx/read_context.h"
#include "io/xlsx/xml_input.h"

#include <QByteArray>

namespace sheet::xlsx {

void appendValidations(QByteArray& out, const Sheet& sheet);
// Reads the children of the dataValidations element the input stands on,
// at depth, into the sheet of the context's workbook.
void readValidations(ReadContext& c, XmlInput& in, int depth, int sheet);

} // namespace sheet::xlsx
