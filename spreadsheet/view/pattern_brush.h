// The brush style each fill pattern code draws its foreground with: the
// grid's, which the pattern dialog's swatches use too so that they look as
// the cells will.
#pragma once

#include "model/cell_style.h"

#include <Qt>

namespace sheet::view {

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

} // namespace sheet::view
