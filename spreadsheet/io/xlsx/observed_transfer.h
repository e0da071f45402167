// Reading and writing through the format registry with a TransferObserver:
// formats that report progress and what they left out (xlsx) do so, the
// others simply run. The format of a file is chosen as the registry chooses
// it: by its first bytes, then its extension, then the default.
#pragma once

#include "io/format_registry.h"
#include "io/xlsx/transfer_observer.h"

namespace sheet::io {

ReadResult readFileObserved(const FormatRegistry& registry, const QString& path, TransferObserver& observer);

// Empty on success; kCancelledMessage when the observer cancelled, in which
// case the file on disk is untouched.
QString writeFileObserved(const FormatRegistry& registry, const Workbook& workbook, const QString& path,
                          FileType type, TransferObserver& observer);

} // namespace sheet::io
