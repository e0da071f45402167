// The brush style each fill pattern code draws its foreground with; shared
// by the pattern dialog's swatches and the grid, header-only so that the
// grid needs no link to the dialogs.
#pragma once

#include "model/cell_style.h"

#include <Qt>

namespace sheet::dialogs {

inline Qt::BrushStyle patternBrush(std::int16_t pattern)
{
    static const Qt::BrushStyle kBrushes[] = {
        Qt::NoBrush,       Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern, Qt::Dense3Pattern,
        Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::HorPattern,
        Qt::VerPattern,    Qt::CrossPattern,  Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::DiagCrossPattern,
        Qt::HorPattern,    Qt::VerPattern,    Qt::BDiagPattern,  Qt::FDiagPattern,
    };
    return pattern >= 0 && pattern <= kLastPattern ? kBrushes[pattern] : Qt::NoBrush;
}

} // namespace sheet::dialogs
