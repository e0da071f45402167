// Feeds arbitrary bytes to the CSV and tab-separated readers and writes back
// what they accept; the text decoded and split a few bytes at a time must
// give the very fields that the whole text gives.
#include "io/csv_format.h"
#include "io/delimited_text.h"
#include "io/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::pair<int, int>, QString>>;

sheet::io::FieldVisitor collect(Fields& out)
{
    return [&out](int record, int field, const QString& text) {
        out.push_back({{record, field}, text});
        return true;
    };
}

// Pieces of the input's own choosing, so that every cut position is tried.
void compareWithPieces(QByteArrayView bytes)
{
    using namespace sheet::io;
    const qsizetype size = bytes.isEmpty() ? 4 : 4 + quint8(bytes.back()) % 13;
    const QString whole = decodeText(bytes).text;
    TextPieces pieces(bytes, size);
    QString joined;
    Fields inPieces;
    DelimitedSplitter splitter(u',', collect(inPieces));
    while (!pieces.atEnd()) {
        const QString piece = pieces.next();
        joined += piece;
        for (qsizetype at = 0; at < piece.size(); at += size)
            splitter.feed(QStringView(piece).sliced(at, std::min(size, piece.size() - at)));
    }
    splitter.finish();
    if (joined != whole)
        std::abort();
    Fields once;
    readDelimited(whole, u',', collect(once));
    if (once != inPieces)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sheet::io;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    compareWithPieces(bytes);
    for (const auto& format : {DelimitedTextFormat::csv(), DelimitedTextFormat::tabText()}) {
        const ReadResult r = format->read(bytes);
        if (!r.ok()) {
            if (r.error.isEmpty())
                std::abort();
            continue;
        }
        const EncodeResult written = format->encode(*r.workbook);
        const ReadResult back = format->read(written.bytes);
        if (!back.ok())
            std::abort();
    }
    return 0;
}
