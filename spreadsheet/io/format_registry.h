// The workbook formats the control knows, found by file-type code, by the
// first bytes of a file or by its extension, and the type lists for the
// file dialogs. The native format comes first and is the default; a later
// format (xlsx) is one more add().
#pragma once

#include "io/workbook_format.h"

#include <memory>
#include <vector>

namespace sheet::io {

class FormatRegistry
{
public:
    FormatRegistry() = default;
    // Native, CSV with commas and with semicolons, and tab-separated text.
    static const FormatRegistry& standard();

    // The first format added is the default. Refuses a second format with
    // the same file-type code.
    void add(std::unique_ptr<WorkbookFormat> format);

    // kDefaultFileType gives the default format; an unknown code nothing.
    const WorkbookFormat* byFileType(FileType type) const;
    const WorkbookFormat* byExtension(const QString& path) const;
    const WorkbookFormat* byDialogFilter(const QString& filter) const;
    const WorkbookFormat& defaultFormat() const { return *formats_.front(); }
    const std::vector<std::unique_ptr<WorkbookFormat>>& formats() const { return formats_; }

    // For an open dialog: every readable type at once first, then each type,
    // then all files; the entries joined by ";;" as Qt's dialogs take them.
    QString openFilter() const;
    // For a save dialog: each type, the default first.
    QString saveFilter() const;

    // Reads a file in whatever format it is in: the format that recognises
    // its first bytes, else the one its extension names, else the default
    // (whose reader then says what is wrong). The result carries the code.
    // The observer hears of the whole transfer, from begin to end.
    ReadResult readFile(const QString& path) const;
    ReadResult readFile(const QString& path, TransferObserver& observer) const;
    // Writes in the format of type; an unknown code is refused.
    QString writeFile(const Workbook& workbook, const QString& path, FileType type) const;
    QString writeFile(const Workbook& workbook, const QString& path, FileType type, TransferObserver& observer) const;

private:
    ReadResult readChosen(const QString& path, TransferObserver& observer) const;

    std::vector<std::unique_ptr<WorkbookFormat>> formats_;
};

} // namespace sheet::io
