// How a sheet is shown: the display settings a user switches per sheet and
// expects to find again when the workbook is opened. The grid reads them
// from the sheet it shows and writes every change back here, so that each
// sheet keeps its own zoom, grid lines and colours; files save them.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sheet {

inline constexpr int kMinViewScale = 10;  // percent
inline constexpr int kMaxViewScale = 400; // percent

struct SheetView
{
    bool gridLines = true;
    bool formulas = false;    // formula texts in place of their results
    bool typeMarkers = false; // cells tinted by what they hold
    bool rowHeading = true;
    bool colHeading = true;
    int zoom = 100;                     // percent, kMinViewScale..kMaxViewScale
    std::uint32_t backColor = 0xffffff; // 0x00BBGGRR

    static int clampZoom(int percent) { return std::clamp(percent, kMinViewScale, kMaxViewScale); }
    friend bool operator==(const SheetView&, const SheetView&) = default;
};

// Where the sheet tabs stand: the values the control exchanges.
enum class TabsPosition : std::int16_t
{
    Hidden = 0,
    Bottom = 1,
    Top = 2
};

} // namespace sheet
