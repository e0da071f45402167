// Round axis limits and steps; see chart_axis.h.
#include "model/chart_axis.h"

#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

double niceStep(double raw)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double nice = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 2.5 ? 2.5 : norm <= 5 ? 5 : 10;
    return nice * magnitude;
}

} // namespace

int AxisScale::steps() const { return int(std::lround((max - min) / step)); }

int AxisScale::decimals() const
{
    // 2.5 times a power of ten needs one decimal more than the power.
    int d = std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    const double scaled = step * std::pow(10.0, d);
    if (std::abs(scaled - std::round(scaled)) > 1e-6)
        ++d;
    return std::min(d, 15);
}

AxisScale niceScale(double lo, double hi, bool fromZero, int targetSteps)
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        lo = hi = 0;
    if (lo > hi)
        std::swap(lo, hi);
    // Excel's rule for lines: zero stays in unless the values span less
    // than a sixth of their distance from it.
    const bool nearZero = lo >= 0 ? (hi - lo) >= hi / 6.0 : hi > 0 || (hi - lo) >= -lo / 6.0;
    if (fromZero || nearZero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    if (hi == lo) {
        // One value (or none): a band of one unit of its size around it,
        // or up to it from zero.
        const double unit = lo == 0 ? 1 : std::pow(10.0, std::floor(std::log10(std::abs(lo))));
        if (fromZero || nearZero) {
            (lo >= 0 ? hi : lo) += lo >= 0 ? unit : -unit;
        } else {
            lo -= unit;
            hi += unit;
        }
    }
    AxisScale s;
    s.step = niceStep((hi - lo) / std::max(1, targetSteps));
    s.min = std::floor(lo / s.step + 1e-9) * s.step;
    s.max = std::ceil(hi / s.step - 1e-9) * s.step;
    if (s.max <= s.min)
        s.max = s.min + s.step;
    // -0 shows as "-0" in some places.
    if (s.min == 0)
        s.min = 0;
    return s;
}

} // namespace sheet
