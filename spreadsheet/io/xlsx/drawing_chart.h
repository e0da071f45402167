// Charts in a drawing part: xdr:graphicFrame holding a c:chart reference to
// the chart part (xl/charts/chartN.xml, chart_part.h) that describes it.
#pragma once

#include "io/xlsx/drawing_kinds.h"

namespace sheet::xlsx {

extern const DrawingKind kChartDrawing;

} // namespace sheet::xlsx
