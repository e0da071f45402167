// Numeric arguments read in one step for the functions of numbers only: each
// argument converted as a number, one left out taking its default, the
// first error ending the call.
#pragma once

#include "formula/functions/helpers.h"

#include <cstddef>
#include <limits>
#include <optional>

namespace sheet::fn {

// The default of an argument that must be given.
inline constexpr double kRequired = std::numeric_limits<double>::quiet_NaN();

// Reads count arguments into out, defaults[i] for one left out (for
// kRequired it is read as given: an empty one is 0). Returns the error that
// stopped it.
std::optional<Value> readNumbers(ArgList& a, std::size_t count, const double* defaults, double* out);

template <std::size_t N, typename F>
Operand withNumbers(ArgList& a, const double (&defaults)[N], F f)
{
    double x[N];
    if (const auto e = readNumbers(a, N, defaults, x))
        return *e;
    return f(x);
}

// A number argument read as a whole number, truncated as Excel does.
inline double whole(double d) { return d < 0 ? -std::floor(-d) : std::floor(d); }

} // namespace sheet::fn
