// The validation section of the native workbook format, added in version
// 1.3; readers before it skip the section and keep the cells unguarded.
//   VALD  v sheet, v count, then per rule: v range count and v row1 v col1
//         v row2 v col2 per range, u8 kind, u8 comparison, u8 alert, u8
//         flags (allow blank 1, drop-down 2, show input 4, show error 8),
//         t first formula, t second formula, t input title, t input
//         message, t error title, t error message
#pragma once

#include "io/byte_stream.h"
#include "io/chunk_file.h"

#include <QString>
#include <vector>

namespace sheet {
class Workbook;
}

namespace sheet::io::native {

inline constexpr ChunkTag kValidationTag = chunkTag("VALD");

bool hasValidations(const Workbook& wb, int sheet);
void writeValidations(ByteWriter& out, const Workbook& wb, int sheet);
// An empty text when the sections are whole, else what is wrong with them.
QString readValidationSections(const std::vector<Chunk>& chunks, Workbook& wb);

} // namespace sheet::io::native
