// Discrete and continuous distributions beyond the normal one, in their
// older and newer names: binomial, negative binomial, hypergeometric,
// Poisson, exponential, gamma, beta, lognormal, Weibull, Student's t,
// chi-squared and F; the confidence intervals and the z-test.
#include "formula/functions/categories.h"
#include "formula/functions/incomplete_gamma_beta.h"
#include "formula/functions/numeric_args.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace sheet::fn {

namespace {

Operand numOrNum(double d) { return std::isfinite(d) ? numberResult(d) : errorResult(Error::Num); }

double logChoose(double n, double k) { return std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1); }

double normalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

double normalInverse(double p)
{
    return *invertCdf([](double z) { return normalCdf(z); }, p, -40, 40);
}

// Reads the numbers and the cumulative flag at index flag.
template <std::size_t N, typename F>
Operand withFlag(ArgList& a, const double (&d)[N], std::size_t flag, F f)
{
    double x[N];
    if (const auto e = readNumbers(a, N, d, x))
        return *e;
    const Value c = boolArg(a, flag);
    if (c.isError())
        return c;
    return f(x, c.asBoolean());
}

constexpr double k2[] = {kRequired, kRequired};
constexpr double k3[] = {kRequired, kRequired, kRequired};
constexpr double k4[] = {kRequired, kRequired, kRequired, kRequired};

Operand fnBinomDist(ArgList& a, EvalContext&)
{
    return withFlag(a, k3, 3, [](const double* x, bool cumulative) {
        const double k = whole(x[0]), n = whole(x[1]), p = x[2];
        if (k < 0 || k > n || p < 0 || p > 1)
            return errorResult(Error::Num);
        auto mass = [&](double i) {
            if (p == 0)
                return i == 0 ? 1.0 : 0.0;
            if (p == 1)
                return i == n ? 1.0 : 0.0;
            return std::exp(logChoose(n, i) + i * std::log(p) + (n - i) * std::log1p(-p));
        };
        if (!cumulative)
            return numOrNum(mass(k));
        return numOrNum(p == 1 ? (k == n ? 1.0 : 0.0) : 1 - betaI(p, k + 1, n - k));
    });
}

Operand fnBinomInv(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        const double n = whole(x[0]), p = x[1], alpha = x[2];
        if (n < 0 || p < 0 || p > 1 || alpha <= 0 || alpha >= 1)
            return errorResult(Error::Num);
        // The smallest k whose cumulative probability reaches alpha, by
        // bisection over the cumulative distribution.
        auto cdf = [&](double k) { return p == 1 ? (k >= n ? 1.0 : 0.0) : 1 - betaI(p, k + 1, n - k); };
        double lo = 0, hi = n;
        while (lo < hi) {
            const double mid = std::floor((lo + hi) / 2);
            if (mid >= n || cdf(mid) >= alpha * (1 - 1e-15))
                hi = mid;
            else
                lo = mid + 1;
        }
        return numberResult(lo);
    });
}

Operand negBinom(const double* x, bool cumulative)
{
    const double f = whole(x[0]), s = whole(x[1]), p = x[2];
    if (f < 0 || s < 1 || p <= 0 || p >= 1)
        return errorResult(Error::Num);
    if (cumulative)
        return numOrNum(betaI(p, s, f + 1));
    return numOrNum(std::exp(logChoose(f + s - 1, s - 1) + s * std::log(p) + f * std::log1p(-p)));
}
Operand fnNegBinomDist(ArgList& a, EvalContext&) { return withFlag(a, k3, 3, negBinom); }
Operand fnNegBinomDistOld(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) { return negBinom(x, false); });
}

Operand hypGeom(const double* x, bool cumulative)
{
    const double k = whole(x[0]), n = whole(x[1]), K = whole(x[2]), N = whole(x[3]);
    if (k < 0 || n < 0 || K < 0 || N < 0 || n > N || K > N || k > n || k > K || n - k > N - K)
        return errorResult(Error::Num);
    auto mass = [&](double i) { return std::exp(logChoose(K, i) + logChoose(N - K, n - i) - logChoose(N, n)); };
    if (!cumulative)
        return numOrNum(mass(k));
    const double first = std::max(0.0, n - (N - K));
    // The sum runs over every count up to k; populations beyond what a
    // sheet could list are refused rather than summed for minutes.
    if (k - first > 1e7)
        return errorResult(Error::Num);
    double sum = 0;
    // Counted in integers: first is a whole count, so first + j meets every
    // whole count up to k.
    const long steps = k >= first ? long(k - first) : -1;
    for (long j = 0; j <= steps; ++j)
        sum += mass(first + double(j));
    return numOrNum(std::min(1.0, sum));
}
Operand fnHypGeomDist(ArgList& a, EvalContext&) { return withFlag(a, k4, 4, hypGeom); }
Operand fnHypGeomDistOld(ArgList& a, EvalContext&)
{
    return withNumbers(a, k4, [](const double* x) { return hypGeom(x, false); });
}

Operand fnPoisson(ArgList& a, EvalContext&)
{
    return withFlag(a, k2, 2, [](const double* x, bool cumulative) {
        const double k = whole(x[0]), mean = x[1];
        if (k < 0 || mean < 0)
            return errorResult(Error::Num);
        if (cumulative)
            return numOrNum(mean == 0 ? 1.0 : 1 - gammaP(k + 1, mean));
        return numOrNum(mean == 0 ? (k == 0 ? 1.0 : 0.0) : std::exp(k * std::log(mean) - mean - std::lgamma(k + 1)));
    });
}

Operand fnExponDist(ArgList& a, EvalContext&)
{
    return withFlag(a, k2, 2, [](const double* x, bool cumulative) {
        if (x[0] < 0 || x[1] <= 0)
            return errorResult(Error::Num);
        return numOrNum(cumulative ? -std::expm1(-x[1] * x[0]) : x[1] * std::exp(-x[1] * x[0]));
    });
}

double gammaCdf(double x, double alpha, double beta) { return gammaP(alpha, x / beta); }

Operand fnGammaDist(ArgList& a, EvalContext&)
{
    return withFlag(a, k3, 3, [](const double* x, bool cumulative) {
        if (x[0] < 0 || x[1] <= 0 || x[2] <= 0)
            return errorResult(Error::Num);
        if (cumulative)
            return numOrNum(gammaCdf(x[0], x[1], x[2]));
        if (x[0] == 0)
            return numOrNum(x[1] == 1 ? 1 / x[2] : x[1] < 1 ? INFINITY : 0);
        return numOrNum(
            std::exp((x[1] - 1) * std::log(x[0]) - x[0] / x[2] - std::lgamma(x[1]) - x[1] * std::log(x[2])));
    });
}

Operand fnGammaInv(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        const double p = x[0], alpha = x[1], beta = x[2];
        if (p < 0 || p >= 1 || alpha <= 0 || beta <= 0)
            return errorResult(Error::Num);
        if (p == 0)
            return numberResult(0);
        const auto r = invertCdf([&](double v) { return gammaCdf(v, alpha, beta); }, p, 0, alpha * beta * 2 + 1);
        return r ? numberResult(*r) : errorResult(Error::Num);
    });
}

Operand fnGamma(ArgList& a, EvalContext&)
{
    constexpr double d[] = {kRequired};
    return withNumbers(a, d, [](const double* x) {
        if (x[0] <= 0 && x[0] == std::floor(x[0]))
            return errorResult(Error::Num);
        return numOrNum(std::tgamma(x[0]));
    });
}

Operand fnGammaLn(ArgList& a, EvalContext&)
{
    constexpr double d[] = {kRequired};
    return withNumbers(
        a, d, [](const double* x) { return x[0] <= 0 ? errorResult(Error::Num) : numOrNum(std::lgamma(x[0])); });
}

// BETA.DIST(x, alpha, beta, cumulative, [A], [B]).
Operand betaDist(ArgList& a, bool withFlagArg)
{
    constexpr double d[] = {kRequired, kRequired, kRequired, 0, 1};
    double x[5];
    const std::size_t flagAt = 3;
    double in[5];
    for (std::size_t i = 0, k = 0; i < 5; ++i, ++k) {
        if (withFlagArg && i == flagAt)
            ++k;
        if (!hasArg(a, k) && i >= 3) {
            in[i] = d[i];
            continue;
        }
        const Value v = numberArg(a, k);
        if (v.isError())
            return v;
        in[i] = v.asNumber();
    }
    std::copy(in, in + 5, x);
    bool cumulative = true;
    if (withFlagArg) {
        const Value c = boolArg(a, flagAt);
        if (c.isError())
            return c;
        cumulative = c.asBoolean();
    }
    const double lo = x[3], hi = x[4];
    if (x[1] <= 0 || x[2] <= 0 || x[0] < lo || x[0] > hi || lo >= hi)
        return errorResult(Error::Num);
    const double t = (x[0] - lo) / (hi - lo);
    if (cumulative)
        return numOrNum(betaI(t, x[1], x[2]));
    const double logB = std::lgamma(x[1]) + std::lgamma(x[2]) - std::lgamma(x[1] + x[2]);
    return numOrNum(std::exp((x[1] - 1) * std::log(t) + (x[2] - 1) * std::log1p(-t) - logB) / (hi - lo));
}
Operand fnBetaDist(ArgList& a, EvalContext&) { return betaDist(a, true); }
Operand fnBetaDistOld(ArgList& a, EvalContext&) { return betaDist(a, false); }

Operand fnBetaInv(ArgList& a, EvalContext&)
{
    constexpr double d[] = {kRequired, kRequired, kRequired, 0, 1};
    return withNumbers(a, d, [](const double* x) {
        if (x[0] <= 0 || x[0] >= 1 || x[1] <= 0 || x[2] <= 0 || x[3] >= x[4])
            return errorResult(Error::Num);
        const auto t = invertCdf([&](double v) { return betaI(v, x[1], x[2]); }, x[0], 0, 1);
        return t ? numberResult(x[3] + *t * (x[4] - x[3])) : errorResult(Error::Num);
    });
}

Operand fnLogNormDist(ArgList& a, EvalContext&)
{
    return withFlag(a, k3, 3, [](const double* x, bool cumulative) {
        if (x[0] <= 0 || x[2] <= 0)
            return errorResult(Error::Num);
        const double z = (std::log(x[0]) - x[1]) / x[2];
        if (cumulative)
            return numOrNum(normalCdf(z));
        return numOrNum(std::exp(-z * z / 2) / (x[0] * x[2] * std::sqrt(2 * std::numbers::pi)));
    });
}
Operand fnLogNormDistOld(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        if (x[0] <= 0 || x[2] <= 0)
            return errorResult(Error::Num);
        return numOrNum(normalCdf((std::log(x[0]) - x[1]) / x[2]));
    });
}
Operand fnLogNormInv(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        if (x[0] <= 0 || x[0] >= 1 || x[2] <= 0)
            return errorResult(Error::Num);
        return numOrNum(std::exp(x[1] + x[2] * normalInverse(x[0])));
    });
}

Operand fnWeibull(ArgList& a, EvalContext&)
{
    return withFlag(a, k3, 3, [](const double* x, bool cumulative) {
        const double v = x[0], k = x[1], l = x[2];
        if (v < 0 || k <= 0 || l <= 0)
            return errorResult(Error::Num);
        const double r = std::pow(v / l, k);
        if (cumulative)
            return numOrNum(-std::expm1(-r));
        return numOrNum(k / l * std::pow(v / l, k - 1) * std::exp(-r));
    });
}

// ---- Student's t, chi-squared and F -----------------------------------------

double tDensity(double t, double df)
{
    return std::exp(std::lgamma((df + 1) / 2) - std::lgamma(df / 2)) / std::sqrt(df * std::numbers::pi)
           * std::pow(1 + t * t / df, -(df + 1) / 2);
}

Operand fnTDist(ArgList& a, EvalContext&)
{
    return withFlag(a, k2, 2, [](const double* x, bool cumulative) {
        if (x[1] < 1)
            return errorResult(Error::Num);
        return numOrNum(cumulative ? studentT(x[0], x[1]) : tDensity(x[0], x[1]));
    });
}
Operand fnTDist2T(ArgList& a, EvalContext&)
{
    return withNumbers(a, k2, [](const double* x) {
        if (x[0] < 0 || x[1] < 1)
            return errorResult(Error::Num);
        return numOrNum(2 * (1 - studentT(x[0], x[1])));
    });
}
Operand fnTDistRT(ArgList& a, EvalContext&)
{
    return withNumbers(a, k2, [](const double* x) {
        if (x[1] < 1)
            return errorResult(Error::Num);
        return numOrNum(1 - studentT(x[0], x[1]));
    });
}
// TDIST(x, df, tails): the older form, whole degrees and one or two tails.
Operand fnTDistOld(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        const double df = whole(x[1]), tails = whole(x[2]);
        if (x[0] < 0 || df < 1 || (tails != 1 && tails != 2))
            return errorResult(Error::Num);
        return numOrNum(tails * (1 - studentT(x[0], df)));
    });
}
std::optional<double> tInverse(double p, double df)
{
    return invertCdf([&](double t) { return studentT(t, df); }, p, -1e10, 1e10);
}
Operand fnTInv(ArgList& a, EvalContext&)
{
    return withNumbers(a, k2, [](const double* x) {
        if (x[0] <= 0 || x[0] >= 1 || x[1] < 1)
            return errorResult(Error::Num);
        const auto t = tInverse(x[0], x[1]);
        return t ? numberResult(*t) : errorResult(Error::Num);
    });
}
Operand fnTInv2T(ArgList& a, EvalContext&)
{
    return withNumbers(a, k2, [](const double* x) {
        if (x[0] <= 0 || x[0] > 1 || x[1] < 1)
            return errorResult(Error::Num);
        const auto t = tInverse(1 - x[0] / 2, whole(x[1]) == x[1] ? x[1] : whole(x[1]));
        return t ? numberResult(std::fabs(*t)) : errorResult(Error::Num);
    });
}

double chiDensity(double x, double k)
{
    if (x <= 0)
        return 0;
    return std::exp((k / 2 - 1) * std::log(x) - x / 2 - (k / 2) * std::numbers::ln2 - std::lgamma(k / 2));
}
Operand fnChiSqDist(ArgList& a, EvalContext&)
{
    return withFlag(a, k2, 2, [](const double* x, bool cumulative) {
        const double df = whole(x[1]);
        if (x[0] < 0 || df < 1)
            return errorResult(Error::Num);
        return numOrNum(cumulative ? chiSquare(x[0], df) : chiDensity(x[0], df));
    });
}
Operand fnChiSqDistRT(ArgList& a, EvalContext&)
{
    return withNumbers(a, k2, [](const double* x) {
        const double df = whole(x[1]);
        if (x[0] < 0 || df < 1)
            return errorResult(Error::Num);
        return numOrNum(1 - chiSquare(x[0], df));
    });
}
Operand chiInverse(const double* x, bool rightTail)
{
    const double df = whole(x[1]);
    if (x[0] < 0 || x[0] > 1 || df < 1)
        return errorResult(Error::Num);
    const double p = rightTail ? 1 - x[0] : x[0];
    const auto r = invertCdf([&](double v) { return chiSquare(v, df); }, p, 0, df + 10);
    return r ? numberResult(*r) : errorResult(Error::Num);
}
Operand fnChiSqInv(ArgList& a, EvalContext&)
{
    return withNumbers(a, k2, [](const double* x) { return chiInverse(x, false); });
}
Operand fnChiSqInvRT(ArgList& a, EvalContext&)
{
    return withNumbers(a, k2, [](const double* x) { return chiInverse(x, true); });
}

double fDensity(double x, double d1, double d2)
{
    if (x <= 0)
        return 0;
    const double logB = std::lgamma(d1 / 2) + std::lgamma(d2 / 2) - std::lgamma((d1 + d2) / 2);
    return std::exp((d1 / 2) * std::log(d1 * x / (d1 * x + d2)) + (d2 / 2) * std::log(d2 / (d1 * x + d2)) - logB) / x;
}
Operand fnFDist(ArgList& a, EvalContext&)
{
    return withFlag(a, k3, 3, [](const double* x, bool cumulative) {
        const double d1 = whole(x[1]), d2 = whole(x[2]);
        if (x[0] < 0 || d1 < 1 || d2 < 1)
            return errorResult(Error::Num);
        return numOrNum(cumulative ? fisherF(x[0], d1, d2) : fDensity(x[0], d1, d2));
    });
}
Operand fnFDistRT(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        const double d1 = whole(x[1]), d2 = whole(x[2]);
        if (x[0] < 0 || d1 < 1 || d2 < 1)
            return errorResult(Error::Num);
        return numOrNum(1 - fisherF(x[0], d1, d2));
    });
}
Operand fInverse(const double* x, bool rightTail)
{
    const double d1 = whole(x[1]), d2 = whole(x[2]);
    if (x[0] < 0 || x[0] > 1 || d1 < 1 || d2 < 1)
        return errorResult(Error::Num);
    const double p = rightTail ? 1 - x[0] : x[0];
    const auto r = invertCdf([&](double v) { return fisherF(v, d1, d2); }, p, 0, 10);
    return r ? numberResult(*r) : errorResult(Error::Num);
}
Operand fnFInv(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) { return fInverse(x, false); });
}
Operand fnFInvRT(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) { return fInverse(x, true); });
}

// ---- intervals and the z-test -----------------------------------------------

Operand fnConfidenceNorm(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        const double n = whole(x[2]);
        if (x[0] <= 0 || x[0] >= 1 || x[1] <= 0 || n < 1)
            return errorResult(Error::Num);
        return numOrNum(normalInverse(1 - x[0] / 2) * x[1] / std::sqrt(n));
    });
}

Operand fnConfidenceT(ArgList& a, EvalContext&)
{
    return withNumbers(a, k3, [](const double* x) {
        const double n = whole(x[2]);
        if (x[0] <= 0 || x[0] >= 1 || x[1] <= 0 || n < 1)
            return errorResult(Error::Num);
        if (n == 1)
            return errorResult(Error::Div0);
        const auto t = tInverse(1 - x[0] / 2, n - 1);
        return t ? numOrNum(*t * x[1] / std::sqrt(n)) : errorResult(Error::Num);
    });
}

Operand fnZTest(ArgList& a, EvalContext& ctx)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a.operand(0), ctx, xs))
        return errorResult(*e);
    const Value mu = numberArg(a, 1);
    if (mu.isError())
        return mu;
    if (xs.size() < 2 && !hasArg(a, 2))
        return errorResult(Error::Div0);
    double mean = 0;
    for (double x : xs)
        mean += x;
    if (xs.empty())
        return errorResult(Error::NA);
    mean /= double(xs.size());
    double sigma;
    if (hasArg(a, 2)) {
        const Value s = numberArg(a, 2);
        if (s.isError())
            return s;
        sigma = s.asNumber();
    } else {
        double ss = 0;
        for (double x : xs)
            ss += (x - mean) * (x - mean);
        sigma = std::sqrt(ss / double(xs.size() - 1));
    }
    if (sigma <= 0)
        return errorResult(Error::Div0);
    return numOrNum(1 - normalCdf((mean - mu.asNumber()) / (sigma / std::sqrt(double(xs.size())))));
}

const FunctionDescriptor kTable[] = {
    {"BINOM.DIST", 4, 4, fnBinomDist},
    {"BINOMDIST", 4, 4, fnBinomDist},
    {"BINOM.INV", 3, 3, fnBinomInv},
    {"CRITBINOM", 3, 3, fnBinomInv},
    {"NEGBINOM.DIST", 4, 4, fnNegBinomDist},
    {"NEGBINOMDIST", 3, 3, fnNegBinomDistOld},
    {"HYPGEOM.DIST", 5, 5, fnHypGeomDist},
    {"HYPGEOMDIST", 4, 4, fnHypGeomDistOld},
    {"POISSON.DIST", 3, 3, fnPoisson},
    {"POISSON", 3, 3, fnPoisson},
    {"EXPON.DIST", 3, 3, fnExponDist},
    {"EXPONDIST", 3, 3, fnExponDist},
    {"GAMMA.DIST", 4, 4, fnGammaDist},
    {"GAMMADIST", 4, 4, fnGammaDist},
    {"GAMMA.INV", 3, 3, fnGammaInv},
    {"GAMMAINV", 3, 3, fnGammaInv},
    {"GAMMA", 1, 1, fnGamma},
    {"GAMMALN", 1, 1, fnGammaLn},
    {"GAMMALN.PRECISE", 1, 1, fnGammaLn},
    {"BETA.DIST", 4, 6, fnBetaDist},
    {"BETADIST", 3, 5, fnBetaDistOld},
    {"BETA.INV", 3, 5, fnBetaInv},
    {"BETAINV", 3, 5, fnBetaInv},
    {"LOGNORM.DIST", 4, 4, fnLogNormDist},
    {"LOGNORMDIST", 3, 3, fnLogNormDistOld},
    {"LOGNORM.INV", 3, 3, fnLogNormInv},
    {"LOGINV", 3, 3, fnLogNormInv},
    {"WEIBULL.DIST", 4, 4, fnWeibull},
    {"WEIBULL", 4, 4, fnWeibull},
    {"T.DIST", 3, 3, fnTDist},
    {"T.DIST.2T", 2, 2, fnTDist2T},
    {"T.DIST.RT", 2, 2, fnTDistRT},
    {"TDIST", 3, 3, fnTDistOld},
    {"T.INV", 2, 2, fnTInv},
    {"T.INV.2T", 2, 2, fnTInv2T},
    {"TINV", 2, 2, fnTInv2T},
    {"CHISQ.DIST", 3, 3, fnChiSqDist},
    {"CHISQ.DIST.RT", 2, 2, fnChiSqDistRT},
    {"CHIDIST", 2, 2, fnChiSqDistRT},
    {"CHISQ.INV", 2, 2, fnChiSqInv},
    {"CHISQ.INV.RT", 2, 2, fnChiSqInvRT},
    {"CHIINV", 2, 2, fnChiSqInvRT},
    {"F.DIST", 4, 4, fnFDist},
    {"F.DIST.RT", 3, 3, fnFDistRT},
    {"FDIST", 3, 3, fnFDistRT},
    {"F.INV", 3, 3, fnFInv},
    {"F.INV.RT", 3, 3, fnFInvRT},
    {"FINV", 3, 3, fnFInvRT},
    {"CONFIDENCE", 3, 3, fnConfidenceNorm},
    {"CONFIDENCE.NORM", 3, 3, fnConfidenceNorm},
    {"CONFIDENCE.T", 3, 3, fnConfidenceT},
    {"Z.TEST", 2, 3, fnZTest},
    {"ZTEST", 2, 3, fnZTest},
};

} // namespace

std::span<const FunctionDescriptor> distributionMoreFunctions() { return kTable; }

} // namespace sheet::fn
