// The control's own workbook format, ".vwb": everything the workbook holds,
// in sections of the chunk container (chunk_file.h). Cells are stored per
// sheet as runs of consecutive rows of one kind in one column, so a column
// of a million numbers is one array of doubles on disk as in memory.
//
// Sections of version 1.0, in the order they are written (readers take them
// in any order). "v" is a varint, "t" a text (v byte length, UTF-8), all
// indices 0-based:
//   BOOK  t title, t application name, t default font, t page footer,
//         v active sheet, v sheet count, then t name per sheet
//   NFMT  v count, t format per entry
//   NAME  v count, then t name, t formula (without "=") per name
//   SHET  v sheet, v active row, v active column, v range count and
//         v row1 v col1 v row2 v col2 per range, v count and v column
//         v twips per column width, the same for row heights, v count and
//         v row per hidden row, the same for hidden columns
//   CELL  v sheet, then runs until a zero byte: u8 kind, v column,
//         v first row, v count, then per kind: count f64 (Number), count t
//         (Text), count u8 0/1 (Boolean), count u8 error code (Error), or
//         count times t formula and a stored value (Formula)
// A stored value is u8 tag (ValueTag) followed by f64, t, u8 or u8.
// Version 1.1 adds the formatting sections STYL and SRUN (native_styles.h).
// Version 1.2 writes no row heights or hidden rows in SHET's lists and adds
// them at its end as runs: v count, then v first row, v last row, v twips
// per run of one height; v count, then v first row, v last row per run of
// hidden rows. Readers of 1.0 and 1.1 stop before them.
// Version 1.3 adds at NAME's end the names of single sheets: v count, then
// v sheet, t name, t formula per name, and the section CALC: u8 1 for
// manual calculation, u8 1 for iteration, v maximum count, f64 maximum
// change.
// The array formulas section ARRF (native_arrays.h) comes last; older
// readers skip it.
// Version 1.4 adds the page setup (native_page.h).
#pragma once

#include "io/chunk_file.h"
#include "io/workbook_format.h"

namespace sheet::io {

class NativeFormat : public WorkbookFormat
{
public:
    FileType fileType() const override { return kNativeFileType; }
    QString name() const override { return QStringLiteral("Calcora Workbook"); }
    QStringList extensions() const override { return {QStringLiteral("vwb")}; }
    bool recognises(QByteArrayView head) const override;

    using WorkbookFormat::encode;
    using WorkbookFormat::read;
    ReadResult read(QByteArrayView bytes, TransferObserver& observer) const override;
    EncodeResult encode(const Workbook& workbook, TransferObserver& observer) const override;
};

// Section tags and the codes inside them; shared by the reader and writer.
namespace native {

inline constexpr ChunkTag kBookTag = chunkTag("BOOK");    // properties, sheet names
inline constexpr ChunkTag kFormatsTag = chunkTag("NFMT"); // number-format list
inline constexpr ChunkTag kNamesTag = chunkTag("NAME");   // defined names
inline constexpr ChunkTag kSheetTag = chunkTag("SHET");   // one sheet's settings
inline constexpr ChunkTag kCellsTag = chunkTag("CELL");   // one sheet's cells
inline constexpr ChunkTag kCalcTag = chunkTag("CALC");    // how the workbook calculates

// Kinds of cell runs and of stored values. Numbers of the file, not of the
// engine: they never change.
enum class RunKind : std::uint8_t
{
    Number = 1,
    Text = 2,
    Boolean = 3,
    Error = 4,
    Formula = 5
};
enum class ValueTag : std::uint8_t
{
    Empty = 0,
    Number = 1,
    Text = 2,
    Boolean = 3,
    Error = 4
};

using io::kMaxSheets;
inline constexpr int kMaxSize = 65535; // twips, for widths and heights

} // namespace native

} // namespace sheet::io
