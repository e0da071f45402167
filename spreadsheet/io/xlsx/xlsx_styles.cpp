// The style part both ways. Colours are 0x00BBGGRR in the workbook and
// "FFRRGGBB" in the file; theme and palette colours are resolved with the
// default Office theme and the classic 64-colour palette.
#include "io/xlsx/xlsx_styles.h"

#include "io/xlsx/read_context.h"
#include "io/xlsx/xml_input.h"
#include "io/xlsx/xml_output.h"

#include <array>
#include <cmath>

namespace sheet::xlsx {
namespace {

struct BuiltinFormat
{
    int id;
    const char* code;
};

const BuiltinFormat kBuiltinFormats[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?"
         "?/?"
         "?"},
    {14, "m/d/yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

const char* const kPatterns[] = {"none",           "solid",           "mediumGray",    "darkGray",  "lightGray",
                                 "darkHorizontal", "darkVertical",    "darkDown",      "darkUp",    "darkGrid",
                                 "darkTrellis",    "lightHorizontal", "lightVertical", "lightDown", "lightUp",
                                 "lightGrid",      "lightTrellis",    "gray125",       "gray0625"};

const char* const kBorderLines[] = {"", "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};
const char* const kBorderSides[] = {"left", "right", "top", "bottom"};
const char* const kHorizontal[] = {"", "general", "left", "center", "right", "fill", "justify", "centerContinuous"};
const char* const kVertical[] = {"", "top", "center", "bottom"};

// Default Office theme: lt1, dk1, lt2, dk2, accents 1 to 6, links.
constexpr std::array<std::uint32_t, 12> kTheme = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                                                  0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};
// The palette of indexed colours 0 to 63 (0 to 7 repeat 8 to 15).
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

std::uint32_t fromRgb(std::uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

// The colour of a <color>-like element, or fallback.
std::uint32_t readColor(const XmlInput& in, std::uint32_t fallback)
{
    const QByteArrayView rgb = in.rawAttribute("rgb");
    if (!rgb.isEmpty()) {
        bool ok = false;
        const uint v = QByteArray(rgb.data(), rgb.size()).toUInt(&ok, 16);
        return ok ? fromRgb(v & 0xFFFFFF) : fallback;
    }
    if (const auto theme = in.integer("theme"); theme && *theme >= 0 && *theme < qint64(kTheme.size()))
        return fromRgb(kTheme[size_t(*theme)]);
    if (const auto index = in.integer("indexed"); index && *index >= 0) {
        if (*index < 8)
            return fromRgb(kPalette[size_t(*index)]);
        if (*index < 64)
            return fromRgb(kPalette[size_t(*index - 8)]);
    }
    return fallback;
}

template <size_t N>
int indexOfName(const char* const (&names)[N], QByteArrayView name, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (name == names[i])
            return int(i);
    return fallback;
}

CellFont readFont(XmlInput& in)
{
    CellFont f;
    while (in.nextChild(3)) {
        const QByteArrayView n = in.name();
        const QByteArrayView val = in.rawAttribute("val");
        const bool on = val.isEmpty() || val == "1" || val == "true";
        if (n == "name")
            f.name = in.attribute("val");
        else if (n == "sz" && in.number("val"))
            f.twips = std::int16_t(std::clamp(std::lround(*in.number("val") * 20), 20L, 8180L));
        else if (n == "b")
            f.bold = on;
        else if (n == "i")
            f.italic = on;
        else if (n == "u")
            f.underline = val != "none";
        else if (n == "strike")
            f.strikeOut = on;
        else if (n == "outline")
            f.outline = on;
        else if (n == "shadow")
            f.shadow = on;
        else if (n == "color")
            f.color = readColor(in, kBlack);
    }
    return f;
}

CellFill readFill(XmlInput& in)
{
    CellFill f;
    while (in.nextChild(3)) {
        if (in.name() != "patternFill") {
            continue; // gradients have no place in the record
        }
        f.pattern = std::int16_t(indexOfName(kPatterns, in.rawAttribute("patternType"), kPatternNone));
        while (in.nextChild(4)) {
            if (in.name() == "fgColor")
                f.foreground = readColor(in, f.foreground);
            else if (in.name() == "bgColor")
                f.background = readColor(in, f.background);
        }
    }
    return f;
}

std::array<CellBorder, 4> readBorder(XmlInput& in)
{
    std::array<CellBorder, 4> b{};
    while (in.nextChild(3)) {
        int side = indexOfName(kBorderSides, in.name(), -1);
        if (side < 0 && in.name() == "start")
            side = kBorderLeft;
        if (side < 0 && in.name() == "end")
            side = kBorderRight;
        if (side < 0)
            continue;
        const QByteArrayView style = in.rawAttribute("style");
        int line = indexOfName(kBorderLines, style, -1);
        if (line < 0) // the dash-dot kinds and their medium forms
            line = style.isEmpty() || style == "none" ? kBorderNone
                   : style.startsWith("medium")       ? kBorderMedium
                                                      : kBorderDashed;
        b[size_t(side)].line = std::uint8_t(line);
        while (in.nextChild(4))
            if (in.name() == "color")
                b[size_t(side)].color = readColor(in, kBlack);
    }
    return b;
}

// What the entries of cellXfs point into.
struct StyleParts
{
    QHash<int, QString> formats; // custom number formats by id
    std::vector<CellFont> fonts;
    std::vector<CellFill> fills;
    std::vector<std::array<CellBorder, 4>> borders;
    // The workbook's index of each format code met so far; the list itself
    // is searched linearly.
    QHash<QString, std::uint16_t> formatIndex;
};

void readAlignment(const XmlInput& in, CellAlignment& a)
{
    const QByteArrayView horizontal = in.rawAttribute("horizontal");
    const QByteArrayView vertical = in.rawAttribute("vertical");
    if (!horizontal.isEmpty())
        a.horizontal = std::int16_t(horizontal == "distributed" ? kAlignJustify
                                                                : indexOfName(kHorizontal, horizontal, kAlignGeneral));
    if (!vertical.isEmpty())
        a.vertical = std::int16_t(indexOfName(kVertical, vertical, kAlignMiddle));
    a.wrap = in.flag("wrapText");
    a.orientation = std::int16_t(std::clamp<qint64>(in.integer("textRotation").value_or(0), 0, 255));
}

// One entry of cellXfs; its number format joins the workbook's list.
CellStyle readXf(XmlInput& in, StyleParts& parts, Workbook& wb)
{
    CellStyle s;
    const auto pick = [&](const char* attribute, const auto& list, auto& target) {
        const qint64 i = in.integer(attribute).value_or(0);
        if (i >= 0 && i < qint64(list.size()))
            target = list[size_t(i)];
    };
    pick("fontId", parts.fonts, s.font);
    pick("fillId", parts.fills, s.fill);
    pick("borderId", parts.borders, s.borders);
    const int formatId = int(in.integer("numFmtId").value_or(0));
    QString code = parts.formats.value(formatId, builtinNumberFormat(formatId));
    if (code.isEmpty())
        code = QStringLiteral("General");
    if (const auto known = parts.formatIndex.constFind(code); known != parts.formatIndex.constEnd())
        s.numberFormat = *known;
    else if (wb.numberFormats().size() < 65535)
        s.numberFormat = parts.formatIndex[code] = std::uint16_t(wb.addNumberFormat(code));
    while (in.nextChild(3)) {
        if (in.name() == "alignment")
            readAlignment(in, s.alignment);
        else if (in.name() == "protection")
            s.protection = {in.flag("locked", true), in.flag("hidden")};
    }
    return s;
}

} // namespace

QString builtinNumberFormat(int id)
{
    for (const BuiltinFormat& f : kBuiltinFormats)
        if (f.id == id)
            return QString::fromLatin1(f.code);
    return {};
}

int builtinNumberFormatId(const QString& code)
{
    for (const BuiltinFormat& f : kBuiltinFormats)
        if (code == QLatin1String(f.code))
            return f.id;
    return -1;
}

std::vector<std::uint32_t> readStyles(ReadContext& c, const QByteArray& xml, const QString& part)
{
    StyleParts parts;
    std::vector<CellStyle> xfs;
    XmlInput in(xml, part);
    // Each list is checked before it grows: a few megabytes of empty
    // entries would otherwise stand for gigabytes of styles.
    auto room = [](std::size_t size) {
        if (qint64(size) >= io::kMaxStyles)
            throw ReadFailure{io::capMessage(QStringLiteral("cell formats"), io::kMaxStyles), true};
    };
    if (in.nextChild(0)) {
        while (in.nextChild(1)) {
            const QByteArrayView n = in.name();
            if (n == "numFmts") {
                while (in.nextChild(2))
                    if (in.name() == "numFmt" && in.integer("numFmtId")) {
                        room(std::size_t(parts.formats.size()));
                        parts.formats.insert(int(*in.integer("numFmtId")), in.attribute("formatCode"));
                    }
            } else if (n == "fonts") {
                while (in.nextChild(2))
                    if (in.name() == "font") {
                        room(parts.fonts.size());
                        parts.fonts.push_back(readFont(in));
                    }
            } else if (n == "fills") {
                while (in.nextChild(2))
                    if (in.name() == "fill") {
                        room(parts.fills.size());
                        parts.fills.push_back(readFill(in));
                    }
            } else if (n == "borders") {
                while (in.nextChild(2))
                    if (in.name() == "border") {
                        room(parts.borders.size());
                        parts.borders.push_back(readBorder(in));
                    }
            } else if (n == "cellXfs") {
                while (in.nextChild(2))
                    if (in.name() == "xf") {
                        room(xfs.size());
                        xfs.push_back(readXf(in, parts, c.workbook));
                    }
            }
        }
    }
    if (!in.error().isEmpty())
        throw ReadFailure{in.error()};
    std::vector<std::uint32_t> out;
    out.reserve(xfs.size());
    for (size_t i = 0; i < xfs.size(); ++i) {
        if (i == 0) {
            // The file's first format is what unformatted cells look like.
            c.workbook.styles().setDefault(xfs[0]);
            c.workbook.setDefaultFontName(xfs[0].font.name);
            out.push_back(0);
        } else {
            out.push_back(c.workbook.styles().intern(xfs[i]));
        }
    }
    return out;
}

int StyleWriter::xfOf(std::uint32_t styleIndex)
{
    const auto found = xfOfStyle_.constFind(styleIndex);
    if (found != xfOfStyle_.constEnd())
        return *found;
    const int xf = int(styles_.size());
    styles_.push_back(styleIndex);
    xfOfStyle_.insert(styleIndex, xf);
    return xf;
}

namespace {

void appendColor(QByteArray& out, const char* element, std::uint32_t color)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "<%s rgb=\"FF%06X\"/>", element, unsigned(fromRgb(color)));
    out += buffer;
}

void appendFont(QByteArray& out, const CellFont& f)
{
    out += "<font>";
    if (f.bold)
        out += "<b/>";
    if (f.italic)
        out += "<i/>";
    if (f.strikeOut)
        out += "<strike/>";
    if (f.outline)
        out += "<outline/>";
    if (f.shadow)
        out += "<shadow/>";
    if (f.underline)
        out += "<u/>";
    out += "<sz val=\"";
    appendNumber(out, f.twips / 20.0);
    out += "\"/>";
    appendColor(out, "color", f.color);
    out += "<name val=\"";
    appendEscaped(out, f.name);
    out += "\"/></font>";
}

void appendFill(QByteArray& out, const CellFill& f)
{
    const int pattern = std::clamp<int>(f.pattern, 0, std::size(kPatterns) - 1);
    out += QByteArray("<fill><patternFill patternType=\"") + kPatterns[pattern] + "\">";
    if (pattern != kPatternNone) {
        appendColor(out, "fgColor", f.foreground);
        appendColor(out, "bgColor", f.background);
    }
    out += "</patternFill></fill>";
}

void appendBorder(QByteArray& out, const std::array<CellBorder, 4>& b)
{
    out += "<border>";
    for (int side = 0; side < 4; ++side) {
        const CellBorder& e = b[size_t(side)];
        const int line = std::min<int>(e.line, kLastBorderLine);
        if (line == kBorderNone) {
            out += QByteArray("<") + kBorderSides[side] + "/>";
            continue;
        }
        out += QByteArray("<") + kBorderSides[side] + " style=\"" + kBorderLines[line] + "\">";
        appendColor(out, "color", e.color);
        out += QByteArray("</") + kBorderSides[side] + ">";
    }
    out += "<diagonal/></border>";
}

// Index of value in list, appending it when new.
template <typename T>
int indexIn(std::vector<T>& list, const T& value)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value)
            return int(i);
    list.push_back(value);
    return int(list.size() - 1);
}

} // namespace

QByteArray StyleWriter::part() const
{
    std::vector<CellFont> fonts;
    std::vector<CellFill> fills{CellFill{}, CellFill{17, kBlack, kWhite}}; // none and gray125 come first
    std::vector<std::array<CellBorder, 4>> borders{std::array<CellBorder, 4>{}};
    std::vector<std::pair<int, QString>> customFormats;
    QByteArray xfs;
    for (std::uint32_t index : styles_) {
        const CellStyle& s = wb_.styles().style(index);
        const int font = indexIn(fonts, s.font);
        const int fill = s.fill.pattern == kPatternNone ? 0 : indexIn(fills, s.fill);
        const int border = indexIn(borders, s.borders);
        const QString code = wb_.numberFormats().value(s.numberFormat, QStringLiteral("General"));
        int formatId = builtinNumberFormatId(code);
        // Readers show the built-in dates and times (14 to 22) in their own
        // locale's forms; written out with their codes, they show as here.
        if (formatId >= 14 && formatId <= 22)
            formatId = -1;
        if (formatId < 0) {
            formatId = 164;
            for (const auto& [id, c] : customFormats)
                formatId = c == code ? id : std::max(formatId, id + 1);
            if (std::none_of(customFormats.begin(), customFormats.end(),
                             [&](const auto& f) { return f.second == code; }))
                customFormats.emplace_back(formatId, code);
        }
        xfs += "<xf numFmtId=\"" + QByteArray::number(formatId) + "\" fontId=\"" + QByteArray::number(font)
               + "\" fillId=\"" + QByteArray::number(fill) + "\" borderId=\"" + QByteArray::number(border)
               + "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\" "
                 "applyAlignment=\"1\" applyProtection=\"1\"><alignment";
        const CellAlignment& a = s.alignment;
        if (a.horizontal > kAlignGeneral && a.horizontal <= kAlignCenterAcross)
            xfs += QByteArray(" horizontal=\"") + kHorizontal[a.horizontal] + "\"";
        if (a.vertical >= kAlignTop && a.vertical < kAlignBottom)
            xfs += QByteArray(" vertical=\"") + kVertical[a.vertical] + "\"";
        if (a.wrap)
            xfs += " wrapText=\"1\"";
        if (a.orientation > 0 && a.orientation <= 255)
            xfs += " textRotation=\"" + QByteArray::number(a.orientation) + "\"";
        xfs += "/>";
        if (s.protection != CellProtection{})
            xfs += QByteArray("<protection locked=\"") + (s.protection.locked ? "1" : "0") + "\" hidden=\""
                   + (s.protection.hidden ? "1" : "0") + "\"/>";
        xfs += "</xf>";
    }
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!customFormats.empty()) {
        out += "<numFmts count=\"" + QByteArray::number(qsizetype(customFormats.size())) + "\">";
        for (const auto& [id, code] : customFormats) {
            out += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"";
            appendEscaped(out, code);
            out += "\"/>";
        }
        out += "</numFmts>";
    }
    out += "<fonts count=\"" + QByteArray::number(qsizetype(fonts.size())) + "\">";
    for (const CellFont& f : fonts)
        appendFont(out, f);
    out += "</fonts><fills count=\"" + QByteArray::number(qsizetype(fills.size())) + "\">";
    for (const CellFill& f : fills)
        appendFill(out, f);
    out += "</fills><borders count=\"" + QByteArray::number(qsizetype(borders.size())) + "\">";
    for (const auto& b : borders)
        appendBorder(out, b);
    out += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs><cellXfs count=\""
           + QByteArray::number(qsizetype(styles_.size())) + "\">";
    out += xfs;
    out += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
    return out;
}

} // namespace sheet::xlsx
