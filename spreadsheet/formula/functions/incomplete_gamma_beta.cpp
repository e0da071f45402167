// The incomplete gamma and beta functions (series and continued fractions,
// as in the classic numerical recipes) and bisection for inverses.
#include "formula/functions/incomplete_gamma_beta.h"

#include <cmath>
#include <limits>

namespace sheet::fn {

namespace {

constexpr int kMaxIterations = 1000;
constexpr double kEpsilon = 1e-16;
constexpr double kTiny = 1e-300;

// The lower series, good for x < a + 1.
double gammaSeries(double a, double x)
{
    double term = 1 / a, sum = term;
    for (int n = 1; n < kMaxIterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEpsilon)
            break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by Lentz's continued fraction, good for x >= a + 1.
double gammaFraction(double a, double x)
{
    double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
    for (int i = 1; i < kMaxIterations; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < kEpsilon)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

double betaFraction(double x, double a, double b)
{
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1, d = 1 - qab * x / qap;
    if (std::fabs(d) < kTiny)
        d = kTiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m < kMaxIterations; ++m) {
        const int m2 = 2 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = 1 + aa / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = 1 + aa / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < kEpsilon)
            break;
    }
    return h;
}

} // namespace

double gammaP(double a, double x)
{
    if (x <= 0)
        return 0;
    if (std::isinf(x))
        return 1;
    return x < a + 1 ? gammaSeries(a, x) : 1 - gammaFraction(a, x);
}

double betaI(double x, double a, double b)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1) / (a + b + 2))
        return front * betaFraction(x, a, b) / a;
    return 1 - front * betaFraction(1 - x, b, a) / b;
}

std::optional<double> invertCdf(const std::function<double(double)>& cdf, double p, double lo, double hi)
{
    // Grow an open upper end until it passes p.
    for (int i = 0; cdf(hi) < p && i < 200; ++i) {
        lo = hi;
        hi *= 2;
    }
    if (cdf(lo) > p || cdf(hi) < p)
        return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        (cdf(mid) < p ? lo : hi) = mid;
    }
    return lo + (hi - lo) / 2;
}

double studentT(double t, double df)
{
    const double x = df / (df + t * t);
    const double tail = 0.5 * betaI(x, df / 2, 0.5);
    return t >= 0 ? 1 - tail : tail;
}

double chiSquare(double x, double df) { return x <= 0 ? 0 : gammaP(df / 2, x / 2); }

double fisherF(double x, double d1, double d2) { return x <= 0 ? 0 : betaI(d1 * x / (d1 * x + d2), d1 / 2, d2 / 2); }

} // namespace sheet::fn
