// Office Open XML workbooks (.xlsx) as a workbook format. Reading takes the
// sheets with their cells (numbers, shared and inline texts, booleans,
// errors, formulas; a formula the engine cannot take keeps its cached
// value), column widths, row heights, hidden rows and columns, defined names,
// the active sheet and the pictures on the sheets (drawing_part.h); whatever else the file holds is named through the
// observer and dropped. Writing saves all of that with each formula's
// computed value, so that other programs show the right results before they
// recalculate. Newer functions carry the "_xlfn." prefix in the file.
#pragma once

#include "io/transfer_observer.h"
#include "io/workbook_format.h"

namespace sheet::io {

inline constexpr FileType kXlsxFileType = 8;

class XlsxFormat : public WorkbookFormat
{
public:
    FileType fileType() const override { return kXlsxFileType; }
    QString name() const override { return QStringLiteral("Excel Workbook"); }
    QStringList extensions() const override { return {QStringLiteral("xlsx")}; }
    // A zip whose first entry is typical of a package. The name decides
    // for other zips.
    bool recognises(QByteArrayView head) const override;

    using WorkbookFormat::encode;
    using WorkbookFormat::read;
    ReadResult read(QByteArrayView bytes, TransferObserver& observer) const override;
    EncodeResult encode(const Workbook& workbook, TransferObserver& observer) const override;
    // Streams the package: each part goes into sink as it is made, a sheet's
    // XML in pieces, so that only a sheet's compressed bytes are held.
    QString encodeTo(const Workbook& workbook, ByteSink& sink, TransferObserver& observer) const override;
};

} // namespace sheet::io
