// The clipboard format of cell blocks; see cell_block_codec.h. A short
// signature and version, the stamp, the block's size and origin, its cells,
// then its formats: style records, number-format codes and a style per cell
// as runs.
#include "io/cell_block_codec.h"

#include "io/byte_stream.h"
#include "io/clip_text.h"

namespace sheet::io {

namespace {

constexpr std::uint32_t kSignature = 0x42434c56; // "VLCB"
constexpr std::uint8_t kVersion = 1;
constexpr std::uint64_t kMaxStyles = 65536;

void writeStyle(ByteWriter& out, const CellStyle& s)
{
    out.text(s.font.name);
    out.u16(std::uint16_t(s.font.twips));
    out.u8(std::uint8_t(s.font.bold | s.font.italic << 1 | s.font.underline << 2 | s.font.strikeOut << 3
                        | s.font.outline << 4 | s.font.shadow << 5));
    out.u32(s.font.color);
    out.u16(std::uint16_t(s.fill.pattern));
    out.u32(s.fill.foreground);
    out.u32(s.fill.background);
    out.u16(std::uint16_t(s.alignment.horizontal));
    out.u8(s.alignment.wrap);
    out.u16(std::uint16_t(s.alignment.vertical));
    out.u16(std::uint16_t(s.alignment.orientation));
    for (const CellBorder& b : s.borders) {
        out.u8(b.line);
        out.u32(b.color);
    }
    out.u16(s.numberFormat);
    out.u8(std::uint8_t(s.protection.locked | s.protection.hidden << 1));
}

CellStyle readStyle(ByteReader& in)
{
    CellStyle s;
    s.font.name = in.text();
    s.font.twips = std::int16_t(in.u16());
    const std::uint8_t f = in.u8();
    s.font.bold = f & 1;
    s.font.italic = f & 2;
    s.font.underline = f & 4;
    s.font.strikeOut = f & 8;
    s.font.outline = f & 16;
    s.font.shadow = f & 32;
    s.font.color = in.u32();
    s.fill.pattern = std::int16_t(std::clamp<int>(in.u16(), 0, kLastPattern));
    s.fill.foreground = in.u32();
    s.fill.background = in.u32();
    s.alignment.horizontal = std::int16_t(in.u16());
    s.alignment.wrap = in.u8() != 0;
    s.alignment.vertical = std::int16_t(in.u16());
    s.alignment.orientation = std::int16_t(in.u16());
    for (CellBorder& b : s.borders) {
        b.line = std::min<std::uint8_t>(in.u8(), kLastBorderLine);
        b.color = in.u32();
    }
    s.numberFormat = in.u16();
    const std::uint8_t p = in.u8();
    s.protection.locked = p & 1;
    s.protection.hidden = p & 2;
    return s;
}

void writeValue(ByteWriter& out, const Value& v)
{
    out.u8(std::uint8_t(v.type()));
    switch (v.type()) {
    case Value::Type::Number: out.f64(v.asNumber()); break;
    case Value::Type::Text: out.text(v.asText()); break;
    case Value::Type::Boolean: out.u8(v.asBoolean()); break;
    case Value::Type::Error: out.u8(std::uint8_t(v.asError())); break;
    case Value::Type::Empty: break;
    }
}

Value readValue(ByteReader& in)
{
    switch (Value::Type(in.u8())) {
    case Value::Type::Number: return Value::number(in.f64());
    case Value::Type::Text: return Value::text(in.text());
    case Value::Type::Boolean: return Value::boolean(in.u8() != 0);
    case Value::Type::Error: {
        const auto code = in.u8();
        if (code == 0 || code > std::uint8_t(kLastError))
            in.fail();
        return Value::error(Error(code));
    }
    case Value::Type::Empty: return {};
    }
    in.fail();
    return {};
}

} // namespace

QByteArray encodeCellBlock(const CellBlock& block, const QByteArray& stamp)
{
    ByteWriter out;
    out.u32(kSignature);
    out.u8(kVersion);
    out.varint(std::uint64_t(stamp.size()));
    out.bytes(stamp);
    out.varint(std::uint64_t(block.rows));
    out.varint(std::uint64_t(block.cols));
    out.varint(std::uint64_t(block.origin.row));
    out.varint(std::uint64_t(block.origin.col));
    out.varint(block.cells.size());
    for (const BlockCell& c : block.cells) {
        out.varint(std::uint64_t(c.row));
        out.varint(std::uint64_t(c.col));
        out.u8(std::uint8_t(c.kind));
        writeValue(out, c.value);
        if (c.kind == CellKind::Formula)
            out.text(c.formula);
    }
    out.varint(block.styles.size());
    for (const CellStyle& s : block.styles)
        writeStyle(out, s);
    out.varint(std::uint64_t(block.formatCodes.size()));
    for (const QString& code : block.formatCodes)
        out.text(code);
    // Styles per cell as runs: formats come in large alike areas.
    out.varint(block.styleOf.size());
    for (std::size_t i = 0; i < block.styleOf.size();) {
        std::size_t j = i + 1;
        while (j < block.styleOf.size() && block.styleOf[j] == block.styleOf[i])
            ++j;
        out.varint(j - i);
        out.varint(block.styleOf[i]);
        i = j;
    }
    return out.take();
}

DecodedCellBlock decodeCellBlock(QByteArrayView bytes)
{
    DecodedCellBlock d;
    const DecodedCellBlock bad{{}, {}, QStringLiteral("The cells on the clipboard are damaged.")};
    ByteReader in(bytes);
    if (in.u32() != kSignature || in.u8() != kVersion)
        return bad;
    d.stamp = in.bytes(qsizetype(in.count(256))).toByteArray();
    CellBlock& b = d.block;
    b.rows = int(in.count(kMaxRows));
    b.cols = int(in.count(kMaxCols));
    b.origin.row = int(in.count(kMaxRows - 1));
    b.origin.col = int(in.count(kMaxCols - 1));
    const auto cells = in.varint();
    if (!in.ok())
        return bad;
    if (cells > std::uint64_t(kMaxPastedCells))
        return {
            {},
            {},
            QStringLiteral("The clipboard holds more than %L1 cells, more than one paste takes.").arg(kMaxPastedCells)};
    for (std::uint64_t i = 0; i < cells && in.ok(); ++i) {
        BlockCell c;
        c.row = int(in.count(std::uint64_t(std::max(0, b.rows - 1))));
        c.col = int(in.count(std::uint64_t(std::max(0, b.cols - 1))));
        c.kind = CellKind(in.u8());
        c.value = readValue(in);
        if (c.kind == CellKind::Formula)
            c.formula = in.text();
        else if (c.kind == CellKind::Empty || std::uint8_t(c.kind) > std::uint8_t(CellKind::Formula))
            in.fail();
        b.cells.push_back(std::move(c));
    }
    const auto styles = in.count(kMaxStyles);
    for (std::uint64_t i = 0; i < styles && in.ok(); ++i)
        b.styles.push_back(readStyle(in));
    const auto codes = in.count(kMaxStyles);
    for (std::uint64_t i = 0; i < codes && in.ok(); ++i)
        b.formatCodes.append(in.text());
    const auto perCell = in.count(std::uint64_t(kMaxBlockFormatCells));
    if (perCell != 0 && perCell != std::uint64_t(b.rows) * std::uint64_t(b.cols))
        in.fail();
    while (in.ok() && b.styleOf.size() < perCell) {
        const auto run = in.count(perCell - b.styleOf.size());
        const auto style = in.count(b.styles.empty() ? 0 : b.styles.size() - 1);
        if (run == 0 || b.styles.empty())
            in.fail();
        else
            b.styleOf.insert(b.styleOf.end(), std::size_t(run), std::uint32_t(style));
    }
    for (const CellStyle& s : b.styles) {
        if (s.numberFormat >= b.formatCodes.size())
            in.fail();
    }
    if (!in.ok() || !in.atEnd())
        return bad;
    return d;
}

} // namespace sheet::io
