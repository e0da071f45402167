// The page-setup section of the native workbook format, added in version
// 1.4; older readers skip it and print with the defaults.
//   PAGE  v sheet, six f64 margins in inches (left, right, top, bottom,
//         header, footer), u8 flags (landscape 1, row headings 2, column
//         headings 4, grid lines 8, centred across 16, centred down 32,
//         fitted to pages 64), v paper code, v scale in percent, v pages
//         wide, v pages tall, u8 1 and v row1 v col1 v row2 v col2 when a
//         print area is set (else u8 0), v count and v row per manual row
//         break, the same for column breaks
// The page header text follows the footer at the end of BOOK.
#pragma once

#include "io/byte_stream.h"
#include "io/chunk_file.h"

#include <QString>
#include <vector>

namespace sheet {
class Workbook;
}

namespace sheet::io::native {

inline constexpr ChunkTag kPageTag = chunkTag("PAGE");

// False when the sheet prints with the defaults and has no page breaks.
bool hasPageSection(const Workbook& wb, int sheet);
void writePageSection(ByteWriter& out, const Workbook& wb, int sheet);
// Applies every PAGE section; the text after "The file is damaged: " for
// one that cannot be read, else empty.
QString readPageSections(const std::vector<Chunk>& chunks, Workbook& wb);

} // namespace sheet::io::native
