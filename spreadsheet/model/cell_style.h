// The formatting of a cell as one shared record: font, fill, alignment,
// borders and number format. Cells carry only a small index into the
// workbook's StyleTable, which keeps each distinct record once, so a million
// cells formatted alike cost one record. Index 0 is always the default style.
// Colours are 0x00BBGGRR; the font size is kept in twentieths of a point so
// that half points survive.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace sheet {

// Horizontal alignment codes as the control exchanges them.
enum HorizontalAlign : std::int16_t
{
    kAlignGeneral = 1,
    kAlignLeft = 2,
    kAlignCenter = 3,
    kAlignRight = 4,
    kAlignFill = 5,
    kAlignJustify = 6,
    kAlignCenterAcross = 7,
};
enum VerticalAlign : std::int16_t
{
    kAlignTop = 1,
    kAlignMiddle = 2,
    kAlignBottom = 3
};

// Fill pattern codes: 0 none, 1 solid in the foreground colour, 2 to
// kLastPattern hatches and dots of the foreground over the background.
inline constexpr std::int16_t kPatternNone = 0;
inline constexpr std::int16_t kPatternSolid = 1;
inline constexpr std::int16_t kLastPattern = 18;

// Border line styles: 0 none, then thin, medium, dashed, dotted, thick,
// double, hair.
enum BorderLine : std::uint8_t
{
    kBorderNone = 0,
    kBorderThin,
    kBorderMedium,
    kBorderDashed,
    kBorderDotted,
    kBorderThick,
    kBorderDouble,
    kBorderHair,
};
inline constexpr std::uint8_t kLastBorderLine = kBorderHair;
enum BorderSide
{
    kBorderLeft = 0,
    kBorderRight,
    kBorderTop,
    kBorderBottom
};

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

struct CellFont
{
    QString name = QStringLiteral("Arial");
    std::int16_t twips = 200; // size in twentieths of a point
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t color = kBlack;
    // Kept and handed back as they came; the control draws neither.
    bool outline = false;
    bool shadow = false;
    friend bool operator==(const CellFont&, const CellFont&) = default;
};

struct CellFill
{
    std::int16_t pattern = kPatternNone;
    std::uint32_t foreground = kBlack;
    std::uint32_t background = kWhite;
    friend bool operator==(const CellFill&, const CellFill&) = default;
};

struct CellAlignment
{
    std::int16_t horizontal = kAlignGeneral;
    bool wrap = false;
    std::int16_t vertical = kAlignBottom;
    std::int16_t orientation = 0; // kept and handed back; text is drawn level
    friend bool operator==(const CellAlignment&, const CellAlignment&) = default;
};

struct CellBorder
{
    std::uint8_t line = kBorderNone;
    std::uint32_t color = kBlack;
    friend bool operator==(const CellBorder&, const CellBorder&) = default;
};

// What a cell allows while its sheet is protected: a locked cell refuses
// every change, and a hidden one keeps its formula out of the edit bar.
// Cells are locked and shown unless formatted otherwise, as in other
// spreadsheets, so protecting a sheet guards all of it by default.
struct CellProtection
{
    bool locked = true;
    bool hidden = false;
    friend bool operator==(const CellProtection&, const CellProtection&) = default;
};

struct CellStyle
{
    CellFont font;
    CellFill fill;
    CellAlignment alignment;
    std::array<CellBorder, 4> borders{}; // indexed by BorderSide
    std::uint16_t numberFormat = 0;      // index into the workbook's format list
    CellProtection protection;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

size_t qHash(const CellStyle& s, size_t seed = 0);

class StyleTable
{
public:
    StyleTable();

    // The index of a record equal to style, adding it when new.
    std::uint32_t intern(const CellStyle& style);
    const CellStyle& style(std::uint32_t index) const;
    std::size_t size() const { return styles_.size(); }
    // Back to the default record alone. Indices handed out before are void.
    void clear();
    // The default record (index 0), e.g. the default font's name.
    void setDefault(const CellStyle& style);

private:
    std::vector<CellStyle> styles_;
    QHash<CellStyle, std::uint32_t> ids_;
};

} // namespace sheet
