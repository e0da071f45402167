// Any bytes as a document history file: reading never fails or overruns,
// and what was read survives a write and a second read unchanged.
#include "calcora/documents/history_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList entries = history::parse(bytes);
    for (const QString& e : entries)
        if (e.contains(u'\r') || e.contains(u'\n') || e.contains(QChar(0)))
            std::abort();
    if (history::parse(history::format(entries)) != entries)
        std::abort();
    return 0;
}
