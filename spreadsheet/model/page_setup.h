// How one sheet prints: paper, orientation, margins, what is printed besides
// the cells, the scale, and the print area. Manual page breaks live on the
// Sheet beside it, since they move with rows and columns as cells do. The
// header and footer texts are the workbook's, shared by every sheet.
#pragma once

#include "model/address.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace sheet {

// Paper codes as printer device modes number them.
inline constexpr std::int16_t kPaperLetter = 1;
inline constexpr std::int16_t kPaperA4 = 9;

struct PageSetup
{
    // Inches, as spreadsheets have always given them.
    double leftMargin = 0.75;
    double rightMargin = 0.75;
    double topMargin = 1.0;
    double bottomMargin = 1.0;
    double headerMargin = 0.5; // from the top edge to the header text
    double footerMargin = 0.5; // from the bottom edge to the footer text

    bool landscape = false;
    std::int16_t paperSize = kPaperA4;

    bool printRowHeading = false;
    bool printColHeading = false;
    bool printGridLines = false;
    bool centerHorizontally = false;
    bool centerVertically = false;

    // Either a zoom in percent, or fitted to a number of pages across and
    // down (0 leaves that direction free).
    int scale = 100;
    bool fitToPages = false;
    int fitWide = 1;
    int fitTall = 1;

    // The cells that print; the sheet field is unused. Unset, the used range.
    std::optional<RangeAddress> printArea;

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

inline constexpr int kMinPrintScale = 10;
inline constexpr int kMaxPrintScale = 400;
inline constexpr int kMaxFitPages = 999;
// Margins beyond this many inches are no page any printer takes.
inline constexpr double kMaxMarginInches = 20.0;

// Puts every field within its range, so that nothing read from a file or
// typed by a caller can make a page without room or a scale of nothing.
PageSetup normalised(PageSetup setup);

// "$A$1:$D$20" for a print area.
QString printAreaText(const RangeAddress& area);
// The print area a text names: "A1:D20", "$A$1:$D$20", a single cell, with
// or without a sheet name before "!" (which the caller checks). Nothing for
// any other text.
std::optional<RangeAddress> parsePrintArea(QStringView text, QString* sheetName = nullptr);

} // namespace sheet
