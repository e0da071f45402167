// Reading and writing the ARRF section (see native_arrays.h).
#include "io/native_arrays.h"

#include "formula/formula.h"

namespace sheet::io::native {

namespace {

struct Entry
{
    CellAddress at;
    ArrayKind kind;
    int rows, cols;
};

std::vector<Entry> arrayFormulas(const Workbook& wb)
{
    std::vector<Entry> out;
    for (int i = 0; i < wb.sheetCount(); ++i)
        wb.sheet(i).cells().forEach(0, 0, kMaxRows - 1, kMaxCols - 1, [&](int r, int c, const CellSlot& slot) {
            if (slot.kind != CellKind::Formula)
                return true;
            const auto code = wb.formulaCode({i, r, c});
            if (code && code->arrayKind != ArrayKind::None && !code->isUnparsed())
                out.push_back({{i, r, c}, code->arrayKind, code->arrayRows, code->arrayCols});
            return true;
        });
    return out;
}

ArrayTag tagOf(ArrayKind k)
{
    switch (k) {
    case ArrayKind::Dynamic: return ArrayTag::Dynamic;
    case ArrayKind::Legacy: return ArrayTag::Legacy;
    default: return ArrayTag::Spilling;
    }
}

} // namespace

bool hasArrayFormulas(const Workbook& wb)
{
    for (int i = 0; i < wb.sheetCount(); ++i) {
        bool found = false;
        wb.sheet(i).cells().forEach(0, 0, kMaxRows - 1, kMaxCols - 1, [&](int r, int c, const CellSlot& slot) {
            if (slot.kind == CellKind::Formula)
                if (const auto code = wb.formulaCode({i, r, c}))
                    found = code->arrayKind != ArrayKind::None && !code->isUnparsed();
            return !found;
        });
        if (found)
            return true;
    }
    return false;
}

void writeArrayFormulas(ByteWriter& out, const Workbook& wb)
{
    const std::vector<Entry> entries = arrayFormulas(wb);
    out.varint(entries.size());
    for (const Entry& e : entries) {
        out.varint(std::uint64_t(e.at.sheet));
        out.varint(std::uint64_t(e.at.row));
        out.varint(std::uint64_t(e.at.col));
        out.u8(std::uint8_t(tagOf(e.kind)));
        out.varint(std::uint64_t(e.rows));
        out.varint(std::uint64_t(e.cols));
    }
}

QString readArrayFormulas(const std::vector<Chunk>& chunks, Workbook& wb, Workbook::Loader& loader)
{
    const QString damaged = QStringLiteral("its array formulas cannot be read");
    for (const Chunk& chunk : chunks) {
        if (chunk.tag != kArraysTag)
            continue;
        ByteReader in(chunk.payload);
        // Every entry takes at least six bytes.
        const std::uint64_t count = in.count(std::uint64_t(chunk.payload.size() / 6));
        for (std::uint64_t i = 0; i < count && in.ok(); ++i) {
            const int sheet = int(in.count(std::uint64_t(wb.sheetCount() - 1)));
            const int row = int(in.count(kMaxRows - 1));
            const int col = int(in.count(kMaxCols - 1));
            const std::uint8_t tag = in.u8();
            const int rows = int(in.count(kMaxRows)), cols = int(in.count(kMaxCols));
            if (!in.ok())
                break;
            if (tag < 1 || tag > 3 || rows < 1 || cols < 1 || row + rows > kMaxRows || col + cols > kMaxCols)
                return damaged;
            const auto kind = tag == 1 ? ArrayKind::Spilling : tag == 2 ? ArrayKind::Dynamic : ArrayKind::Legacy;
            const auto code = wb.formulaCode({sheet, row, col});
            if (!code)
                return damaged;
            if (!code->isUnparsed())
                loader.markArray({sheet, row, col}, kind, rows, cols);
        }
        if (!in.ok())
            return damaged;
    }
    return {};
}

} // namespace sheet::io::native
