// Format choice and the observed variants of reading and writing.
#include "io/xlsx/observed_transfer.h"

#include "io/xlsx/xlsx_format.h"

namespace sheet::io {

ReadResult readFileObserved(const FormatRegistry& registry, const QString& path, TransferObserver& observer)
{
    FileBytes file = readFileBytes(path);
    if (!file.error.isEmpty())
        return ReadResult::failure(file.error);
    const WorkbookFormat* format = nullptr;
    for (const auto& f : registry.formats())
        if (!format && f->recognises(file.bytes))
            format = f.get();
    if (!format)
        format = registry.byExtension(path);
    if (!format)
        format = &registry.defaultFormat();
    const auto* xlsx = dynamic_cast<const XlsxFormat*>(format);
    ReadResult r = xlsx ? xlsx->read(file.bytes, observer) : format->read(file.bytes);
    if (r.ok() && r.fileType == kDefaultFileType)
        r.fileType = format->fileType();
    return r;
}

QString writeFileObserved(const FormatRegistry& registry, const Workbook& workbook, const QString& path,
                          FileType type, TransferObserver& observer)
{
    const WorkbookFormat* format = registry.byFileType(type);
    if (!format)
        return QStringLiteral("There is no file type %1 to save in.").arg(type);
    const auto* xlsx = dynamic_cast<const XlsxFormat*>(format);
    if (!xlsx)
        return format->writeFile(workbook, path);
    const EncodeResult encoded = xlsx->encode(workbook, observer);
    if (!encoded.ok())
        return encoded.error;
    return replaceFile(path, encoded.bytes);
}

} // namespace sheet::io
