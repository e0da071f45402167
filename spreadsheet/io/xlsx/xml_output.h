// Building the XML parts of a package as bytes: escaping, numbers in their
// shortest exact form, and the worksheet writer, which appends straight to
// a byte array since a sheet may hold millions of cells.
#pragma once

#include "io/transfer_observer.h"
#include "io/xlsx/xlsx_styles.h"
#include "model/workbook.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace sheet::xlsx {

// Text for element content or a double-quoted attribute: markup characters
// as entities, characters XML cannot hold as "_xHHHH_".
void appendEscaped(QByteArray& out, QStringView text);
// The same for a cell's text, which readers decode escapes in.
void appendCellText(QByteArray& out, QStringView text);
// The shortest text that reads back as the same double.
void appendNumber(QByteArray& out, double d);

// The shared-string table the sheets fill as they are written: pool id to
// table index, and the table in order.
struct SharedStrings
{
    std::vector<int> indexOfPoolId;
    std::vector<std::uint32_t> poolIds;
    int uses = 0;
    int indexOf(std::uint32_t poolId);
};

// Worksheet part of sheet index. Fails (returns false) only when observer
// cancels; done and share place the sheet in the progress.
// Cells carry the cellXfs entry that styles assigns to their formatting.
bool writeWorksheet(const Workbook& wb, int index, SharedStrings& strings, StyleWriter& styles,
                    io::TransferObserver& observer, double done, double share, QByteArray& out);

// Twips to the character widths columns are measured in, and back.
double twipsToWidth(int twips);

} // namespace sheet::xlsx
