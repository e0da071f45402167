// The formatting sections of the native workbook format, added in version
// 1.1; readers of 1.0 skip them and show the cells unformatted.
//   STYL  v count, then per record (index 0 first, the default style):
//         t font name, v size in twentieths of a point, u8 font flags
//         (bold 1, italic 2, underline 4, strike-out 8, outline 16,
//         shadow 32), u32 font colour, v pattern, u32 foreground,
//         u32 background, v horizontal, u8 wrap, v vertical,
//         v orientation (as 16 bits), four times u8 line and u32 colour
//         (left, right, top, bottom), v number-format index
//   SRUN  v sheet, v count, then per run: v column, v first row,
//         v last row, v style index; by column, then by row, never
//         overlapping: the cells' own formats (from 1.2 on, index 0 is a
//         cell's own default format inside a formatted row or column)
// Version 1.2 adds the row, column and sheet formats:
//   FLAY  v sheet, v style index of the whole sheet, v count, then per run
//         of rows v first row, v last row, v style index; the same for
//         runs of columns; in order, never overlapping
// Protection adds two sections, which readers without it skip, leaving
// every cell locked and no sheet protected:
//   SPRO  v count, then per style record whose protection is not the
//         default: v style index, u8 flags (1 unlocked, 2 formula hidden)
//   PROT  v count, then v sheet per protected sheet
#pragma once

#include "io/byte_stream.h"
#include "io/chunk_file.h"
#include "io/read_limits.h"

#include <QString>

namespace sheet {
class Workbook;
}

namespace sheet::io::native {

inline constexpr ChunkTag kStylesTag = chunkTag("STYL");
inline constexpr ChunkTag kStyleRunsTag = chunkTag("SRUN");
inline constexpr ChunkTag kLayersTag = chunkTag("FLAY");
inline constexpr ChunkTag kStyleProtectionTag = chunkTag("SPRO");
inline constexpr ChunkTag kSheetProtectionTag = chunkTag("PROT");

void writeStyles(ByteWriter& out, const Workbook& wb);
// False when no cell of the sheet has a format of its own.
bool hasStyleRuns(const Workbook& wb, int sheet);
void writeStyleRuns(ByteWriter& out, const Workbook& wb, int sheet);
// False when the sheet has no row, column or sheet format.
bool hasLayers(const Workbook& wb, int sheet);
void writeLayers(ByteWriter& out, const Workbook& wb, int sheet);
// False when every style has the default protection and no sheet is
// protected; otherwise both sections are written.
bool hasProtection(const Workbook& wb);
void writeStyleProtection(ByteWriter& out, const Workbook& wb);
void writeSheetProtection(ByteWriter& out, const Workbook& wb);

// Read the formatting sections of a file whose cells are already read; an
// empty text when they are whole, else what is wrong with them.
QString readStyleSections(const std::vector<Chunk>& chunks, Workbook& wb);

} // namespace sheet::io::native
