// Statistics over the numbers of the arguments: means, extremes, spread,
// order statistics and ranks. Counting and the conditional forms are in
// statistics_counting.cpp, paired data in statistics_regression.cpp.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sheet::fn {

namespace {

const CollectRules kPlain{};
const CollectRules kWithTextAndBooleans{true, true, true};

template <typename F>
Operand overNumbers(ArgList& a, EvalContext& ctx, const CollectRules& rules, F f)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a, ctx, xs, rules))
        return errorResult(*e);
    return f(xs);
}

double mean(const std::vector<double>& xs)
{
    double s = 0;
    for (double x : xs)
        s += x;
    return s / double(xs.size());
}

Operand average(const std::vector<double>& xs)
{
    return xs.empty() ? errorResult(Error::Div0) : numberResult(mean(xs));
}

Operand fnAverage(ArgList& a, EvalContext& ctx) { return overNumbers(a, ctx, kPlain, average); }
Operand fnAverageA(ArgList& a, EvalContext& ctx) { return overNumbers(a, ctx, kWithTextAndBooleans, average); }

Operand extreme(const std::vector<double>& xs, bool max)
{
    if (xs.empty())
        return numberResult(0);
    return numberResult(max ? *std::max_element(xs.begin(), xs.end()) : *std::min_element(xs.begin(), xs.end()));
}

Operand fnMin(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain, [](const auto& xs) { return extreme(xs, false); });
}
Operand fnMax(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain, [](const auto& xs) { return extreme(xs, true); });
}
Operand fnMinA(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kWithTextAndBooleans, [](const auto& xs) { return extreme(xs, false); });
}
Operand fnMaxA(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kWithTextAndBooleans, [](const auto& xs) { return extreme(xs, true); });
}

// Sum of squared deviations, computed about the mean in two passes for
// accuracy.
double devSq(const std::vector<double>& xs)
{
    const double m = mean(xs);
    double s = 0;
    for (double x : xs)
        s += (x - m) * (x - m);
    return s;
}

Operand variance(const std::vector<double>& xs, bool sample, bool root)
{
    const std::size_t n = xs.size();
    if (n == 0 || (sample && n < 2))
        return errorResult(Error::Div0);
    const double v = devSq(xs) / double(sample ? n - 1 : n);
    return numberResult(root ? std::sqrt(v) : v);
}

template <bool Sample, bool Root, bool WithText = false>
Operand spread(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, WithText ? kWithTextAndBooleans : kPlain,
                       [](const auto& xs) { return variance(xs, Sample, Root); });
}

Operand fnDevSq(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain,
                       [](const auto& xs) { return xs.empty() ? errorResult(Error::Num) : numberResult(devSq(xs)); });
}

Operand fnAveDev(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain, [](const auto& xs) {
        if (xs.empty())
            return errorResult(Error::Num);
        const double m = mean(xs);
        double s = 0;
        for (double x : xs)
            s += std::abs(x - m);
        return numberResult(s / double(xs.size()));
    });
}

Operand fnGeoMean(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain, [](const auto& xs) {
        double logs = 0;
        for (double x : xs) {
            if (x <= 0)
                return errorResult(Error::Num);
            logs += std::log(x);
        }
        return xs.empty() ? errorResult(Error::Num) : numberResult(std::exp(logs / double(xs.size())));
    });
}

Operand fnHarMean(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain, [](const auto& xs) {
        double inv = 0;
        for (double x : xs) {
            if (x <= 0)
                return errorResult(Error::Num);
            inv += 1 / x;
        }
        return xs.empty() ? errorResult(Error::Num) : numberResult(double(xs.size()) / inv);
    });
}

// Linear interpolation between order statistics, p in [0, 1].
double percentileOf(std::vector<double> xs, double p)
{
    std::sort(xs.begin(), xs.end());
    const double pos = p * double(xs.size() - 1);
    const std::size_t lo = std::size_t(std::floor(pos));
    const double frac = pos - double(lo);
    return lo + 1 < xs.size() ? xs[lo] + frac * (xs[lo + 1] - xs[lo]) : xs[lo];
}

Operand fnMedian(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain, [](const auto& xs) {
        return xs.empty() ? errorResult(Error::Num) : numberResult(percentileOf(xs, 0.5));
    });
}

Operand fnMode(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, kPlain, [](const std::vector<double>& xs) {
        // The most frequent value; among equals, the one that comes first.
        std::map<double, int> counts;
        for (double x : xs)
            ++counts[x];
        int best = 1;
        double mode = 0;
        for (double x : xs)
            if (counts[x] > best) {
                best = counts[x];
                mode = x;
            }
        return best > 1 ? numberResult(mode) : errorResult(Error::NA);
    });
}

// The numbers of the first argument and a number from the second.
template <typename F>
Operand withNumbersAndK(ArgList& a, EvalContext& ctx, F f)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a.operand(0), ctx, xs))
        return errorResult(*e);
    const Value k = numberArg(a, 1);
    if (k.isError())
        return k;
    return f(xs, k.asNumber());
}

Operand kth(ArgList& a, EvalContext& ctx, bool largest)
{
    return withNumbersAndK(a, ctx, [largest](std::vector<double>& xs, double k) {
        const double kk = std::trunc(k);
        if (kk < 1 || kk > double(xs.size()))
            return errorResult(Error::Num);
        const auto at = std::size_t(kk) - 1;
        if (largest)
            std::nth_element(xs.begin(), xs.begin() + at, xs.end(), std::greater<>());
        else
            std::nth_element(xs.begin(), xs.begin() + at, xs.end());
        return numberResult(xs[at]);
    });
}

Operand fnLarge(ArgList& a, EvalContext& ctx) { return kth(a, ctx, true); }
Operand fnSmall(ArgList& a, EvalContext& ctx) { return kth(a, ctx, false); }

Operand fnPercentile(ArgList& a, EvalContext& ctx)
{
    return withNumbersAndK(a, ctx, [](std::vector<double>& xs, double p) {
        if (xs.empty() || p < 0 || p > 1)
            return errorResult(Error::Num);
        return numberResult(percentileOf(xs, p));
    });
}

Operand fnQuartile(ArgList& a, EvalContext& ctx)
{
    return withNumbersAndK(a, ctx, [](std::vector<double>& xs, double q) {
        q = std::trunc(q);
        if (xs.empty() || q < 0 || q > 4)
            return errorResult(Error::Num);
        return numberResult(percentileOf(xs, q / 4));
    });
}

Operand rank(ArgList& a, EvalContext& ctx, bool averageTies)
{
    const Value x = numberArg(a, 0);
    if (x.isError())
        return x;
    std::vector<double> xs;
    if (auto e = collectNumbers(a.operand(1), ctx, xs))
        return errorResult(*e);
    const Value order = numberArgOr(a, 2, 0);
    if (order.isError())
        return order;
    const bool ascending = order.asNumber() != 0;
    double before = 0, ties = 0;
    for (double v : xs) {
        if (v == x.asNumber())
            ++ties;
        else if (ascending ? v < x.asNumber() : v > x.asNumber())
            ++before;
    }
    if (ties == 0)
        return errorResult(Error::NA);
    return numberResult(averageTies ? before + (ties + 1) / 2 : before + 1);
}

Operand fnRank(ArgList& a, EvalContext& ctx) { return rank(a, ctx, false); }
Operand fnRankAvg(ArgList& a, EvalContext& ctx) { return rank(a, ctx, true); }

const FunctionDescriptor kTable[] = {
    {"AVERAGE", 1, kVariadic, fnAverage},
    {"AVERAGEA", 1, kVariadic, fnAverageA},
    {"MIN", 1, kVariadic, fnMin},
    {"MAX", 1, kVariadic, fnMax},
    {"MINA", 1, kVariadic, fnMinA},
    {"MAXA", 1, kVariadic, fnMaxA},
    {"MEDIAN", 1, kVariadic, fnMedian},
    {"MODE", 1, kVariadic, fnMode},
    {"MODE.SNGL", 1, kVariadic, fnMode},
    {"STDEV", 1, kVariadic, spread<true, true>},
    {"STDEV.S", 1, kVariadic, spread<true, true>},
    {"STDEVP", 1, kVariadic, spread<false, true>},
    {"STDEV.P", 1, kVariadic, spread<false, true>},
    {"STDEVA", 1, kVariadic, spread<true, true, true>},
    {"STDEVPA", 1, kVariadic, spread<false, true, true>},
    {"VARA", 1, kVariadic, spread<true, false, true>},
    {"VARPA", 1, kVariadic, spread<false, false, true>},
    {"VAR", 1, kVariadic, spread<true, false>},
    {"VAR.S", 1, kVariadic, spread<true, false>},
    {"VARP", 1, kVariadic, spread<false, false>},
    {"VAR.P", 1, kVariadic, spread<false, false>},
    {"DEVSQ", 1, kVariadic, fnDevSq},
    {"AVEDEV", 1, kVariadic, fnAveDev},
    {"GEOMEAN", 1, kVariadic, fnGeoMean},
    {"HARMEAN", 1, kVariadic, fnHarMean},
    {"LARGE", 2, 2, fnLarge},
    {"SMALL", 2, 2, fnSmall},
    {"PERCENTILE", 2, 2, fnPercentile},
    {"PERCENTILE.INC", 2, 2, fnPercentile},
    {"QUARTILE", 2, 2, fnQuartile},
    {"QUARTILE.INC", 2, 2, fnQuartile},
    {"RANK", 2, 3, fnRank},
    {"RANK.EQ", 2, 3, fnRank},
    {"RANK.AVG", 2, 3, fnRankAvg},
};

} // namespace

std::span<const FunctionDescriptor> statisticsFunctions() { return kTable; }

} // namespace sheet::fn
