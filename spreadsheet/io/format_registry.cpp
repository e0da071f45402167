// Lookup of formats and reading of files whose format is not known yet.
#include "io/format_registry.h"

#include "io/csv_format.h"
#include "io/native_format.h"
#include "io/xlsx/xlsx_format.h"

#include <stdexcept>

namespace sheet::io {

const FormatRegistry& FormatRegistry::standard()
{
    static const FormatRegistry registry = [] {
        FormatRegistry r;
        r.add(std::make_unique<NativeFormat>());
        r.add(DelimitedTextFormat::csv());
        r.add(DelimitedTextFormat::semicolonCsv());
        r.add(DelimitedTextFormat::tabText());
        r.add(std::make_unique<XlsxFormat>());
        return r;
    }();
    return registry;
}

void FormatRegistry::add(std::unique_ptr<WorkbookFormat> format)
{
    if (format->fileType() == kDefaultFileType || byFileType(format->fileType()))
        throw std::logic_error("file-type code used twice");
    formats_.push_back(std::move(format));
}

const WorkbookFormat* FormatRegistry::byFileType(FileType type) const
{
    if (type == kDefaultFileType)
        return formats_.empty() ? nullptr : formats_.front().get();
    for (const auto& f : formats_)
        if (f->fileType() == type)
            return f.get();
    return nullptr;
}

const WorkbookFormat* FormatRegistry::byExtension(const QString& path) const
{
    for (const auto& f : formats_)
        if (f->matchesExtension(path))
            return f.get();
    return nullptr;
}

const WorkbookFormat* FormatRegistry::byDialogFilter(const QString& filter) const
{
    for (const auto& f : formats_)
        if (f->dialogFilter() == filter)
            return f.get();
    return nullptr;
}

QString FormatRegistry::openFilter() const
{
    QStringList patterns;
    QStringList entries;
    for (const auto& f : formats_) {
        for (const QString& ext : f->extensions())
            if (!patterns.contains(QStringLiteral("*.") + ext))
                patterns << QStringLiteral("*.") + ext;
        entries << f->dialogFilter();
    }
    entries.prepend(QStringLiteral("All Workbooks (%1)").arg(patterns.join(u' ')));
    entries << QStringLiteral("All Files (*)");
    return entries.join(QStringLiteral(";;"));
}

QString FormatRegistry::saveFilter() const
{
    QStringList entries;
    for (const auto& f : formats_)
        entries << f->dialogFilter();
    return entries.join(QStringLiteral(";;"));
}

ReadResult FormatRegistry::readFile(const QString& path) const
{
    TransferObserver quiet;
    return readFile(path, quiet);
}

ReadResult FormatRegistry::readFile(const QString& path, TransferObserver& observer) const
{
    observer.begin(path, true);
    ReadResult r = readChosen(path, observer);
    observer.end(r.ok());
    return r;
}

ReadResult FormatRegistry::readChosen(const QString& path, TransferObserver& observer) const
{
    FileBytes file = readFileBytes(path);
    if (!file.error.isEmpty())
        return ReadResult::failure(file.error);
    const WorkbookFormat* format = nullptr;
    for (const auto& f : formats_)
        if (!format && f->recognises(file.bytes))
            format = f.get();
    if (!format)
        format = byExtension(path);
    if (!format)
        format = &defaultFormat();
    ReadResult r = format->read(file.bytes, observer);
    if (r.ok() && r.fileType == kDefaultFileType)
        r.fileType = format->fileType();
    return r;
}

QString FormatRegistry::writeFile(const Workbook& workbook, const QString& path, FileType type) const
{
    TransferObserver quiet;
    return writeFile(workbook, path, type, quiet);
}

QString FormatRegistry::writeFile(const Workbook& workbook, const QString& path, FileType type,
                                  TransferObserver& observer) const
{
    const WorkbookFormat* format = byFileType(type);
    if (!format)
        return QStringLiteral("There is no file type %1 to save in.").arg(type);
    observer.begin(path, false);
    const QString error = format->writeFile(workbook, path, observer);
    observer.end(error.isEmpty());
    return error;
}

} // namespace sheet::io
