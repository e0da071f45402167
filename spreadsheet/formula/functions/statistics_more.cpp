// More statistics: the shape of a distribution (KURT, SKEW), percent ranks,
// TRIMMEAN, PROB, the t-, F- and chi-squared tests, and least squares
// (LINEST, LOGEST, TREND, GROWTH) for one variable.
#include "formula/functions/categories.h"
#include "formula/functions/incomplete_gamma_beta.h"
#include "formula/functions/numeric_args.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sheet::fn {

namespace {

struct Moments
{
    double n = 0, mean = 0, m2 = 0, m3 = 0, m4 = 0; // central sums
};

Moments momentsOf(const std::vector<double>& xs)
{
    Moments m;
    m.n = double(xs.size());
    for (double x : xs)
        m.mean += x;
    m.mean /= m.n;
    for (double x : xs) {
        const double d = x - m.mean;
        m.m2 += d * d;
        m.m3 += d * d * d;
        m.m4 += d * d * d * d;
    }
    return m;
}

template <typename F>
Operand overNumbers(ArgList& a, EvalContext& ctx, F f)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a, ctx, xs))
        return errorResult(*e);
    return f(xs);
}

Operand fnKurt(ArgList& a, EvalContext& ctx)
{
    return overNumbers(a, ctx, [](const std::vector<double>& xs) {
        const Moments m = momentsOf(xs);
        const double n = m.n;
        if (n < 4 || m.m2 == 0)
            return errorResult(Error::Div0);
        const double s2 = m.m2 / (n - 1);
        return numberResult(n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * m.m4 / (s2 * s2)
                            - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
    });
}

Operand skew(ArgList& a, EvalContext& ctx, bool population)
{
    return overNumbers(a, ctx, [population](const std::vector<double>& xs) {
        const Moments m = momentsOf(xs);
        const double n = m.n;
        if (n < (population ? 1 : 3) || m.m2 == 0)
            return errorResult(Error::Div0);
        if (population)
            return numberResult((m.m3 / n) / std::pow(m.m2 / n, 1.5));
        const double s = std::sqrt(m.m2 / (n - 1));
        return numberResult(n / ((n - 1) * (n - 2)) * m.m3 / (s * s * s));
    });
}
Operand fnSkew(ArgList& a, EvalContext& ctx) { return skew(a, ctx, false); }
Operand fnSkewP(ArgList& a, EvalContext& ctx) { return skew(a, ctx, true); }

// The rank of x among the numbers as a fraction, cut (not rounded) to the
// significance's digits; x between two numbers is interpolated.
Operand percentRank(ArgList& a, EvalContext& ctx, bool exclusive)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a.operand(0), ctx, xs))
        return errorResult(*e);
    const Value xv = numberArg(a, 1);
    if (xv.isError())
        return xv;
    const Value sig = numberArgOr(a, 2, 3);
    if (sig.isError())
        return sig;
    const double digits = std::trunc(sig.asNumber()), x = xv.asNumber();
    if (xs.empty() || digits < 1)
        return errorResult(Error::Num);
    std::sort(xs.begin(), xs.end());
    if (x < xs.front() || x > xs.back())
        return errorResult(Error::NA);
    const double n = double(xs.size());
    auto rankAt = [&](double below) { return exclusive ? (below + 1) / (n + 1) : below / (n - 1); };
    double r;
    const auto lo = std::lower_bound(xs.begin(), xs.end(), x);
    if (*lo == x) {
        r = n == 1 && !exclusive ? 1 : rankAt(double(lo - xs.begin()));
    } else {
        const double i = double(lo - xs.begin()) - 1, x0 = *(lo - 1), x1 = *lo;
        r = rankAt(i) + (x - x0) / (x1 - x0) * (rankAt(i + 1) - rankAt(i));
    }
    const double scale = std::pow(10.0, digits);
    return numberResult(std::floor(r * scale + 1e-9) / scale);
}
Operand fnPercentRank(ArgList& a, EvalContext& ctx) { return percentRank(a, ctx, false); }
Operand fnPercentRankExc(ArgList& a, EvalContext& ctx) { return percentRank(a, ctx, true); }

Operand fnTrimMean(ArgList& a, EvalContext& ctx)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a.operand(0), ctx, xs))
        return errorResult(*e);
    const Value p = numberArg(a, 1);
    if (p.isError())
        return p;
    if (xs.empty() || p.asNumber() < 0 || p.asNumber() >= 1)
        return errorResult(Error::Num);
    std::sort(xs.begin(), xs.end());
    // Points are trimmed in pairs, rounded down to an even count.
    const std::size_t cut = std::size_t(std::floor(p.asNumber() * double(xs.size()) / 2));
    double sum = 0;
    for (std::size_t i = cut; i < xs.size() - cut; ++i)
        sum += xs[i];
    return numberResult(sum / double(xs.size() - 2 * cut));
}

Operand fnProb(ArgList& a, EvalContext& ctx)
{
    const Block xs(a.operand(0), ctx), ps(a.operand(1), ctx);
    if (xs.rows() * xs.cols() != ps.rows() * ps.cols())
        return errorResult(Error::NA);
    const Value lower = numberArg(a, 2);
    if (lower.isError())
        return lower;
    const Value upper = hasArg(a, 3) ? numberArg(a, 3) : lower;
    if (upper.isError())
        return upper;
    double total = 0, sum = 0;
    for (int i = 0; i < xs.rows() * xs.cols(); ++i) {
        const Value x = xs.at(i / xs.cols(), i % xs.cols()), p = ps.at(i / ps.cols(), i % ps.cols());
        if (!p.isNumber() || p.asNumber() < 0 || p.asNumber() > 1)
            return errorResult(Error::Num);
        total += p.asNumber();
        if (x.isNumber() && x.asNumber() >= lower.asNumber() && x.asNumber() <= upper.asNumber())
            sum += p.asNumber();
    }
    if (std::fabs(total - 1) > 1e-7)
        return errorResult(Error::Num);
    return numberResult(sum);
}

// ---- tests ------------------------------------------------------------------

std::optional<Error> numbersOf(const Operand& op, EvalContext& ctx, std::vector<double>& xs)
{
    return collectNumbers(op, ctx, xs);
}

Operand fnTTest(ArgList& a, EvalContext& ctx)
{
    std::vector<double> x, y;
    if (auto e = numbersOf(a.operand(0), ctx, x))
        return errorResult(*e);
    if (auto e = numbersOf(a.operand(1), ctx, y))
        return errorResult(*e);
    double v[4];
    for (std::size_t i = 2; i < 4; ++i) {
        const Value n = numberArg(a, i);
        if (n.isError())
            return n;
        v[i] = std::trunc(n.asNumber());
    }
    const double tails = v[2], type = v[3];
    if ((tails != 1 && tails != 2) || type < 1 || type > 3)
        return errorResult(Error::Num);
    double t = 0, df = 0;
    if (type == 1) {
        // Paired: the differences of the pairs where both are numbers.
        const Block bx(a.operand(0), ctx), by(a.operand(1), ctx);
        if (bx.rows() * bx.cols() != by.rows() * by.cols())
            return errorResult(Error::NA);
        std::vector<double> diff;
        for (int i = 0; i < bx.rows() * bx.cols(); ++i) {
            const Value p = bx.at(i / bx.cols(), i % bx.cols()), q = by.at(i / by.cols(), i % by.cols());
            if (p.isNumber() && q.isNumber())
                diff.push_back(p.asNumber() - q.asNumber());
        }
        const Moments m = momentsOf(diff);
        if (m.n < 2 || m.m2 == 0)
            return errorResult(Error::Div0);
        t = m.mean / std::sqrt(m.m2 / (m.n - 1) / m.n);
        df = m.n - 1;
    } else {
        const Moments mx = momentsOf(x), my = momentsOf(y);
        if (mx.n < 2 || my.n < 2)
            return errorResult(Error::Div0);
        const double vx = mx.m2 / (mx.n - 1), vy = my.m2 / (my.n - 1);
        if (type == 2) {
            df = mx.n + my.n - 2;
            const double pooled = (mx.m2 + my.m2) / df;
            t = (mx.mean - my.mean) / std::sqrt(pooled * (1 / mx.n + 1 / my.n));
        } else {
            const double sx = vx / mx.n, sy = vy / my.n;
            t = (mx.mean - my.mean) / std::sqrt(sx + sy);
            df = (sx + sy) * (sx + sy) / (sx * sx / (mx.n - 1) + sy * sy / (my.n - 1));
        }
        if (!std::isfinite(t))
            return errorResult(Error::Div0);
    }
    return numberResult(tails * (1 - studentT(std::fabs(t), df)));
}

Operand fnFTest(ArgList& a, EvalContext& ctx)
{
    std::vector<double> x, y;
    if (auto e = numbersOf(a.operand(0), ctx, x))
        return errorResult(*e);
    if (auto e = numbersOf(a.operand(1), ctx, y))
        return errorResult(*e);
    const Moments mx = momentsOf(x), my = momentsOf(y);
    if (mx.n < 2 || my.n < 2 || mx.m2 == 0 || my.m2 == 0)
        return errorResult(Error::Div0);
    const double f = (mx.m2 / (mx.n - 1)) / (my.m2 / (my.n - 1));
    const double p = fisherF(f, mx.n - 1, my.n - 1);
    return numberResult(2 * std::min(p, 1 - p));
}

Operand fnChiTest(ArgList& a, EvalContext& ctx)
{
    const Block obs(a.operand(0), ctx), exp(a.operand(1), ctx);
    if (obs.rows() != exp.rows() || obs.cols() != exp.cols())
        return errorResult(Error::NA);
    double chi = 0;
    for (int r = 0; r < obs.rows(); ++r)
        for (int c = 0; c < obs.cols(); ++c) {
            const Value o = obs.at(r, c), e = exp.at(r, c);
            if (!o.isNumber() || !e.isNumber())
                continue;
            if (e.asNumber() == 0)
                return errorResult(Error::Div0);
            chi += (o.asNumber() - e.asNumber()) * (o.asNumber() - e.asNumber()) / e.asNumber();
        }
    const double df = obs.rows() > 1 && obs.cols() > 1 ? double(obs.rows() - 1) * (obs.cols() - 1)
                                                       : double(obs.rows() * obs.cols() - 1);
    if (df < 1)
        return errorResult(Error::NA);
    return numberResult(1 - chiSquare(chi, df));
}

// ---- least squares for one variable -----------------------------------------

struct Line
{
    double slope = 0, intercept = 0, n = 0, sxx = 0, syy = 0, sxy = 0;
};

// ys against xs (1, 2, 3, ... when xs is left out); through the origin
// when withConstant is false. log fits the logarithm of ys.
std::optional<Error> fit(ArgList& a, EvalContext& ctx, bool log, std::vector<double>& xs, std::vector<double>& ys,
                         Line& line, bool& withConstant)
{
    const Block by(a.operand(0), ctx);
    const bool haveX = hasArg(a, 1);
    const Block bx(haveX ? a.operand(1) : Operand(Value()), ctx);
    if (haveX && bx.rows() * bx.cols() != by.rows() * by.cols())
        return Error::Ref;
    for (int i = 0; i < by.rows() * by.cols(); ++i) {
        const Value y = by.at(i / by.cols(), i % by.cols());
        const Value x = haveX ? bx.at(i / bx.cols(), i % bx.cols()) : Value::number(i + 1);
        if (y.isError())
            return y.asError();
        if (!y.isNumber() || !x.isNumber())
            return Error::Value;
        if (log && y.asNumber() <= 0)
            return Error::Num;
        ys.push_back(log ? std::log(y.asNumber()) : y.asNumber());
        xs.push_back(x.asNumber());
    }
    const Value c = boolArgOr(a, 2, true);
    if (c.isError())
        return c.asError();
    withConstant = c.asBoolean();
    line.n = double(xs.size());
    if (line.n < 1)
        return Error::Value;
    double mx = 0, my = 0;
    if (withConstant) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            mx += xs[i];
            my += ys[i];
        }
        mx /= line.n;
        my /= line.n;
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        line.sxx += (xs[i] - mx) * (xs[i] - mx);
        line.syy += (ys[i] - my) * (ys[i] - my);
        line.sxy += (xs[i] - mx) * (ys[i] - my);
    }
    if (line.sxx == 0)
        return Error::Div0;
    line.slope = line.sxy / line.sxx;
    line.intercept = my - line.slope * mx;
    return std::nullopt;
}

Operand estimate(ArgList& a, EvalContext& ctx, bool log)
{
    std::vector<double> xs, ys;
    Line line;
    bool withConstant = true;
    if (auto e = fit(a, ctx, log, xs, ys, line, withConstant))
        return errorResult(*e);
    const Value stats = boolArgOr(a, 3, false);
    if (stats.isError())
        return stats;
    auto out = [log](double v) { return Value::number(log ? std::exp(v) : v); };
    if (!stats.asBoolean())
        return Matrix{1, 2, {out(line.slope), out(line.intercept)}};
    const double residual = line.syy - line.slope * line.sxy;
    const double df = line.n - (withConstant ? 2 : 1);
    const double se = df > 0 ? std::sqrt(residual / df) : 0;
    double sumX2 = 0;
    for (double x : xs)
        sumX2 += x * x;
    const double r2 = line.syy == 0 ? 1 : 1 - residual / line.syy;
    const Value na = Value::error(Error::NA);
    const double seSlope = se / std::sqrt(line.sxx);
    const Value seIntercept = withConstant ? Value::number(se * std::sqrt(sumX2 / (line.n * line.sxx))) : na;
    const Value fStat =
        residual == 0 || df <= 0 ? Value::error(Error::Num) : Value::number((line.syy - residual) / (residual / df));
    return Matrix{5,
                  2,
                  {out(line.slope), out(line.intercept), Value::number(seSlope), seIntercept, Value::number(r2),
                   Value::number(se), fStat, Value::number(df), Value::number(line.syy - residual),
                   Value::number(residual)}};
}
Operand fnLinest(ArgList& a, EvalContext& ctx) { return estimate(a, ctx, false); }
Operand fnLogest(ArgList& a, EvalContext& ctx) { return estimate(a, ctx, true); }

// TREND and GROWTH: the fitted values at new xs (the known ones when left
// out), in the new xs' shape.
Operand predict(ArgList& a, EvalContext& ctx, bool log)
{
    std::vector<double> xs, ys;
    Line line;
    bool withConstant = true;
    // The constant flag is the fourth argument here.
    struct Shifted : ArgList
    {
        ArgList& in;
        explicit Shifted(ArgList& a) : in(a) {}
        static std::size_t from(std::size_t i) { return i == 2 ? 3 : i; }
        std::size_t size() const override { return 3; }
        bool isOmitted(std::size_t i) const override { return from(i) >= in.size() || in.isOmitted(from(i)); }
        Operand operand(std::size_t i) override { return from(i) < in.size() ? in.operand(from(i)) : Value(); }
        Value value(std::size_t i) override { return from(i) < in.size() ? in.value(from(i)) : Value(); }
    } shifted(a);
    if (auto e = fit(shifted, ctx, log, xs, ys, line, withConstant))
        return errorResult(*e);
    const Block by(a.operand(0), ctx);
    Matrix out;
    if (hasArg(a, 2)) {
        const Block nx(a.operand(2), ctx);
        out = Matrix{nx.rows(), nx.cols(), {}};
        for (int r = 0; r < nx.rows(); ++r)
            for (int c = 0; c < nx.cols(); ++c) {
                const Value x = nx.at(r, c);
                if (!x.isNumber())
                    return errorResult(Error::Value);
                out.cells.push_back(Value::number(0));
                const double y = line.intercept + line.slope * x.asNumber();
                out.cells.back() = Value::number(log ? std::exp(y) : y);
            }
    } else {
        out = Matrix{by.rows(), by.cols(), {}};
        for (double x : xs) {
            const double y = line.intercept + line.slope * x;
            out.cells.push_back(Value::number(log ? std::exp(y) : y));
        }
    }
    return out;
}
Operand fnTrend(ArgList& a, EvalContext& ctx) { return predict(a, ctx, false); }
Operand fnGrowth(ArgList& a, EvalContext& ctx) { return predict(a, ctx, true); }

const FunctionDescriptor kTable[] = {
    {"KURT", 1, kVariadic, fnKurt},
    {"SKEW", 1, kVariadic, fnSkew},
    {"SKEW.P", 1, kVariadic, fnSkewP},
    {"PERCENTRANK", 2, 3, fnPercentRank},
    {"PERCENTRANK.INC", 2, 3, fnPercentRank},
    {"PERCENTRANK.EXC", 2, 3, fnPercentRankExc},
    {"TRIMMEAN", 2, 2, fnTrimMean},
    {"PROB", 3, 4, fnProb},
    {"T.TEST", 4, 4, fnTTest},
    {"TTEST", 4, 4, fnTTest},
    {"F.TEST", 2, 2, fnFTest},
    {"FTEST", 2, 2, fnFTest},
    {"CHISQ.TEST", 2, 2, fnChiTest},
    {"CHITEST", 2, 2, fnChiTest},
    {"LINEST", 1, 4, fnLinest},
    {"LOGEST", 1, 4, fnLogest},
    {"TREND", 1, 4, fnTrend},
    {"GROWTH", 1, 4, fnGrowth},
};

} // namespace

std::span<const FunctionDescriptor> statisticsMoreFunctions() { return kTable; }

} // namespace sheet::fn
