// The native format's sections for how sheets are shown and for what lies
// on them: a sheet's view settings (VIEW), its object layer (OBJS), and the
// workbook's sheet-tab position (TABS). Files without them read as the
// defaults; readers of earlier versions skip them.
#pragma once

#include "io/chunk_file.h"

#include <QString>
#include <vector>

namespace sheet {
class Workbook;
}

namespace sheet::io::native {

inline constexpr ChunkTag kViewTag = chunkTag("VIEW");
inline constexpr ChunkTag kObjectsTag = chunkTag("OBJS");
inline constexpr ChunkTag kTabsTag = chunkTag("TABS");

void writeTabs(ChunkFileWriter& file, const Workbook& wb);
void writeView(ChunkFileWriter& file, const Workbook& wb, int sheet);
// False when the objects do not fit in one section.
bool writeObjects(ChunkFileWriter& file, const Workbook& wb, int sheet);

// An empty text when the sections are whole, else what is wrong.
QString readViewSections(const std::vector<Chunk>& chunks, Workbook& wb);

} // namespace sheet::io::native
