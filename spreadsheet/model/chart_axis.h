// The automatic scale of a chart's value axis: round limits and a round
// step between the tick marks (1, 2, 2.5 or 5 times a power of ten), with a
// handful of steps between the limits. Columns, bars and areas always stand
// on zero; lines and points start at zero too unless their values lie in a
// narrow band far from it, where zero would flatten them into a line.
#pragma once

namespace sheet {

struct AxisScale
{
    double min = 0;
    double max = 1;
    double step = 0.2;
    // Tick marks from min to max, both included.
    int steps() const;
    // Decimals a tick label needs to show the step exactly.
    int decimals() const;
};

// lo and hi are the smallest and largest values shown (NaN when there are
// none); fromZero asks that the axis include zero.
AxisScale niceScale(double lo, double hi, bool fromZero, int targetSteps = 5);

} // namespace sheet
