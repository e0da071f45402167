// Statistics of paired data: correlation, covariance and the least-squares
// line (SLOPE, INTERCEPT, FORECAST, RSQ, STEYX).
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <algorithm>
#include <cmath>

namespace sheet::fn {

namespace {

// Pairs of numbers from two arrays of one size, taken from arguments first
// and first + 1; pairs where either side is not a number are dropped.
std::optional<Error> pairs(ArgList& a, EvalContext& ctx, std::size_t first, std::vector<double>& ys,
                           std::vector<double>& xs)
{
    const Block yb(a.operand(first), ctx), xb(a.operand(first + 1), ctx);
    if (double(yb.rows()) * yb.cols() != double(xb.rows()) * xb.cols())
        return Error::NA;
    std::optional<Error> error;
    yb.forEach([&](int r, int c, const Value& y) {
        const long long index = (long long)r * yb.cols() + c;
        const Value x = xb.at(int(index / xb.cols()), int(index % xb.cols()));
        if (y.isError() || x.isError()) {
            error = y.isError() ? y.asError() : x.asError();
            return false;
        }
        if (y.isNumber() && x.isNumber()) {
            ys.push_back(y.asNumber());
            xs.push_back(x.asNumber());
        }
        return true;
    });
    return error;
}

// Sums of squares and products about the means, in two passes for accuracy.
struct Fit
{
    double n = 0, sxx = 0, syy = 0, sxy = 0, mx = 0, my = 0;
};

Fit fit(const std::vector<double>& ys, const std::vector<double>& xs)
{
    Fit f;
    f.n = double(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        f.mx += xs[i];
        f.my += ys[i];
    }
    f.mx /= f.n;
    f.my /= f.n;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        f.sxx += (xs[i] - f.mx) * (xs[i] - f.mx);
        f.syy += (ys[i] - f.my) * (ys[i] - f.my);
        f.sxy += (xs[i] - f.mx) * (ys[i] - f.my);
    }
    return f;
}

enum class Measure
{
    Correl,
    Rsq,
    Slope,
    Intercept,
    Steyx,
    CovarP,
    CovarS
};

Operand measure(const Fit& f, Measure what)
{
    switch (what) {
    case Measure::Correl:
    case Measure::Rsq: {
        if (f.sxx == 0 || f.syy == 0)
            return errorResult(Error::Div0);
        const double r = f.sxy / std::sqrt(f.sxx * f.syy);
        return numberResult(what == Measure::Rsq ? r * r : r);
    }
    case Measure::Slope: return f.sxx == 0 ? errorResult(Error::Div0) : numberResult(f.sxy / f.sxx);
    case Measure::Intercept: return f.sxx == 0 ? errorResult(Error::Div0) : numberResult(f.my - f.sxy / f.sxx * f.mx);
    case Measure::Steyx:
        if (f.n < 3 || f.sxx == 0)
            return errorResult(Error::Div0);
        return numberResult(std::sqrt(std::max(0.0, f.syy - f.sxy * f.sxy / f.sxx) / (f.n - 2)));
    case Measure::CovarP: return numberResult(f.sxy / f.n);
    case Measure::CovarS: return f.n < 2 ? errorResult(Error::Div0) : numberResult(f.sxy / (f.n - 1));
    }
    return errorResult(Error::Value);
}

template <Measure What>
Operand fnMeasure(ArgList& a, EvalContext& ctx)
{
    std::vector<double> ys, xs;
    if (auto e = pairs(a, ctx, 0, ys, xs))
        return errorResult(*e);
    if (xs.empty())
        return errorResult(Error::Div0);
    return measure(fit(ys, xs), What);
}

Operand fnForecast(ArgList& a, EvalContext& ctx)
{
    const Value x = numberArg(a, 0);
    if (x.isError())
        return x;
    std::vector<double> ys, xs;
    if (auto e = pairs(a, ctx, 1, ys, xs))
        return errorResult(*e);
    if (xs.empty())
        return errorResult(Error::Div0);
    const Fit f = fit(ys, xs);
    if (f.sxx == 0)
        return errorResult(Error::Div0);
    const double slope = f.sxy / f.sxx;
    return numberResult(f.my + slope * (x.asNumber() - f.mx));
}

const FunctionDescriptor kTable[] = {
    {"CORREL", 2, 2, fnMeasure<Measure::Correl>},
    {"PEARSON", 2, 2, fnMeasure<Measure::Correl>},
    {"RSQ", 2, 2, fnMeasure<Measure::Rsq>},
    {"SLOPE", 2, 2, fnMeasure<Measure::Slope>},
    {"INTERCEPT", 2, 2, fnMeasure<Measure::Intercept>},
    {"STEYX", 2, 2, fnMeasure<Measure::Steyx>},
    {"COVAR", 2, 2, fnMeasure<Measure::CovarP>},
    {"COVARIANCE.P", 2, 2, fnMeasure<Measure::CovarP>},
    {"COVARIANCE.S", 2, 2, fnMeasure<Measure::CovarS>},
    {"FORECAST", 3, 3, fnForecast},
    {"FORECAST.LINEAR", 3, 3, fnForecast},
};

} // namespace

std::span<const FunctionDescriptor> statisticsRegressionFunctions() { return kTable; }

} // namespace sheet::fn
