// The functions the distributions rest on: the regularized
// incomplete gamma and beta functions, and a root finder for the inverses
// of distribution functions. Double precision throughout.
#pragma once

#include <functional>
#include <optional>

namespace sheet::fn {

// P(a, x), the regularized lower incomplete gamma function; a > 0, x >= 0.
double gammaP(double a, double x);
// I_x(a, b), the regularized incomplete beta function; 0 <= x <= 1.
double betaI(double x, double a, double b);
// The x in [lo, hi] where the increasing function cdf reaches p, found by
// bisection to full precision; nothing when p is outside what cdf reaches.
std::optional<double> invertCdf(const std::function<double(double)>& cdf, double p, double lo, double hi);

// Distribution functions used by several of the tests.
double studentT(double t, double df);           // P(T <= t)
double chiSquare(double x, double df);          // P(X <= x)
double fisherF(double x, double d1, double d2); // P(F <= x)

} // namespace sheet::fn
