// The normal distribution (NORM.DIST, NORM.INV and their standard and
// older-named forms), STANDARDIZE, and the exclusive percentiles.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sheet::fn {

namespace {

double standardCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

double standardPdf(double z) { return std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi); }

// The inverse of the standard normal distribution: Acklam's rational
// approximation, polished by one Halley step to full double precision.
double standardInverse(double p)
{
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01, -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    const double low = 0.02425;
    double x;
    if (p < low || p > 1 - low) {
        const double q = std::sqrt(-2 * std::log(p < low ? p : 1 - p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
        if (p > 1 - low)
            x = -x;
    } else {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
            / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    const double e = standardCdf(x) - p;
    const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

// Reads the numeric arguments first..first+count-1; the first error stops.
bool numbers(ArgList& a, std::size_t count, double* out, Value& error)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Value v = numberArg(a, i);
        if (v.isError()) {
            error = v;
            return false;
        }
        out[i] = v.asNumber();
    }
    return true;
}

Operand normDist(ArgList& a, bool alwaysCumulative)
{
    double x[3];
    Value error;
    if (!numbers(a, 3, x, error))
        return error;
    bool cumulative = true;
    if (!alwaysCumulative) {
        const Value c = boolArg(a, 3);
        if (c.isError())
            return c;
        cumulative = c.asBoolean();
    }
    if (x[2] <= 0)
        return errorResult(Error::Num);
    const double z = (x[0] - x[1]) / x[2];
    return numberResult(cumulative ? standardCdf(z) : standardPdf(z) / x[2]);
}

Operand fnNormDist(ArgList& a, EvalContext&) { return normDist(a, false); }

Operand fnNormSDist(ArgList& a, EvalContext&)
{
    const Value z = numberArg(a, 0);
    if (z.isError())
        return z;
    bool cumulative = true;
    if (a.size() > 1) {
        const Value c = boolArg(a, 1);
        if (c.isError())
            return c;
        cumulative = c.asBoolean();
    }
    return numberResult(cumulative ? standardCdf(z.asNumber()) : standardPdf(z.asNumber()));
}

Operand fnNormInv(ArgList& a, EvalContext&)
{
    double x[3];
    Value error;
    if (!numbers(a, 3, x, error))
        return error;
    if (x[0] <= 0 || x[0] >= 1 || x[2] <= 0)
        return errorResult(Error::Num);
    return numberResult(x[1] + x[2] * standardInverse(x[0]));
}

Operand fnNormSInv(ArgList& a, EvalContext&)
{
    const Value p = numberArg(a, 0);
    if (p.isError())
        return p;
    if (p.asNumber() <= 0 || p.asNumber() >= 1)
        return errorResult(Error::Num);
    return numberResult(standardInverse(p.asNumber()));
}

Operand fnStandardize(ArgList& a, EvalContext&)
{
    double x[3];
    Value error;
    if (!numbers(a, 3, x, error))
        return error;
    if (x[2] <= 0)
        return errorResult(Error::Num);
    return numberResult((x[0] - x[1]) / x[2]);
}

// PERCENTILE.EXC: rank p(n+1) between the order statistics, which must lie
// inside the data.
Operand exclusivePercentile(ArgList& a, EvalContext& ctx, bool quartile)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a.operand(0), ctx, xs))
        return errorResult(*e);
    const Value k = numberArg(a, 1);
    if (k.isError())
        return k;
    const double p = quartile ? std::trunc(k.asNumber()) / 4 : k.asNumber();
    const double rank = p * double(xs.size() + 1);
    if (xs.empty() || p <= 0 || p >= 1 || rank < 1 || rank > double(xs.size()))
        return errorResult(Error::Num);
    std::sort(xs.begin(), xs.end());
    const std::size_t lo = std::size_t(std::floor(rank)) - 1;
    const double frac = rank - std::floor(rank);
    return numberResult(lo + 1 < xs.size() ? xs[lo] + frac * (xs[lo + 1] - xs[lo]) : xs[lo]);
}

Operand fnPercentileExc(ArgList& a, EvalContext& ctx) { return exclusivePercentile(a, ctx, false); }
Operand fnQuartileExc(ArgList& a, EvalContext& ctx) { return exclusivePercentile(a, ctx, true); }

const FunctionDescriptor kTable[] = {
    {"NORM.DIST", 4, 4, fnNormDist},       {"NORMDIST", 4, 4, fnNormDist},
    {"NORM.S.DIST", 2, 2, fnNormSDist},    {"NORMSDIST", 1, 1, fnNormSDist},
    {"NORM.INV", 3, 3, fnNormInv},         {"NORMINV", 3, 3, fnNormInv},
    {"NORM.S.INV", 1, 1, fnNormSInv},      {"NORMSINV", 1, 1, fnNormSInv},
    {"STANDARDIZE", 3, 3, fnStandardize},  {"PERCENTILE.EXC", 2, 2, fnPercentileExc},
    {"QUARTILE.EXC", 2, 2, fnQuartileExc},
};

} // namespace

std::span<const FunctionDescriptor> statisticsDistributionFunctions() { return kTable; }

} // namespace sheet::fn
