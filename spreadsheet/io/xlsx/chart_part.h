// Charts in xlsx: the chart part (xl/charts/chartN.xml, a c:chartSpace) of
// one chart, written from the chart record with references to the cells of
// each series and caches of their values, and read back from the parts
// other programs write. A file's chart names its cells series by series;
// reading joins them into the one source range a chart here keeps, and
// refuses a chart whose series do not form one block of one sheet.
#pragma once

#include "model/chart.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace sheet {
class Workbook;
}

namespace sheet::xlsx {

QByteArray writeChartPart(const Workbook& wb, const ChartSpec& chart);

// The chart of a chart part, its references read against wb's sheet names;
// nothing, and why in *error, when the part holds no chart this can show.
std::optional<ChartSpec> readChartPart(const QByteArray& xml, const Workbook& wb, QString* error = nullptr);

} // namespace sheet::xlsx
