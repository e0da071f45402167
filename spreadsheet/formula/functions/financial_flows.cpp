// Cash-flow series (NPV, IRR, MIRR, XNPV, XIRR) and depreciation (SLN, SYD,
// DDB, DB).
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <cmath>
#include <functional>

namespace sheet::fn {

namespace {

Operand fnNpv(ArgList& a, EvalContext& ctx)
{
    const Value r = numberArg(a, 0);
    if (r.isError())
        return r;
    if (r.asNumber() == -1)
        return errorResult(Error::Div0);
    std::vector<double> flows;
    if (auto e = collectNumbers(a, ctx, flows, {}, 1))
        return errorResult(*e);
    double npv = 0, discount = 1;
    for (double f : flows) {
        discount *= 1 + r.asNumber();
        npv += f / discount;
    }
    return numberResult(npv);
}

bool hasBothSigns(const std::vector<double>& xs)
{
    bool pos = false, neg = false;
    for (double x : xs) {
        pos = pos || x > 0;
        neg = neg || x < 0;
    }
    return pos && neg;
}

// A root of f near guess: Newton with a numeric derivative, then bisection
// over a bracket found by scanning rates above -1.
std::optional<double> solveRate(const std::function<double(double)>& f, double guess)
{
    double r = guess;
    for (int i = 0; i < 100 && r > -1 && std::isfinite(r); ++i) {
        const double y = f(r);
        if (std::abs(y) < 1e-10)
            return r;
        const double h = 1e-7 * std::max(1.0, std::abs(r));
        const double slope = (f(r + h) - y) / h;
        if (slope == 0 || !std::isfinite(slope))
            break;
        const double next = r - y / slope;
        if (std::abs(next - r) < 1e-14)
            return next;
        r = next;
    }
    // The bracket's upper end walks up in small steps below 100%, then
    // doubles.
    double lo = -0.999999, flo = f(lo);
    double hi = -0.99;
    while (hi < 1e6) {
        const double fhi = f(hi);
        if (std::isfinite(flo) && std::isfinite(fhi) && (flo < 0) != (fhi < 0)) {
            for (int i = 0; i < 200; ++i) {
                const double mid = (lo + hi) / 2, fm = f(mid);
                if ((fm < 0) == (flo < 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            return (lo + hi) / 2;
        }
        lo = hi;
        flo = fhi;
        hi = hi < 1 ? hi + 0.01 : hi * 2;
    }
    return std::nullopt;
}

Operand fnIrr(ArgList& a, EvalContext& ctx)
{
    std::vector<double> flows;
    if (auto e = collectNumbers(a.operand(0), ctx, flows))
        return errorResult(*e);
    const Value guess = numberArgOr(a, 1, 0.1);
    if (guess.isError())
        return guess;
    if (!hasBothSigns(flows))
        return errorResult(Error::Num);
    auto npv = [&](double r) {
        double s = 0, d = 1;
        for (double f : flows) {
            s += f / d;
            d *= 1 + r;
        }
        return s;
    };
    const auto r = solveRate(npv, guess.asNumber());
    return r ? numberResult(*r) : errorResult(Error::Num);
}

Operand fnMirr(ArgList& a, EvalContext& ctx)
{
    std::vector<double> flows;
    if (auto e = collectNumbers(a.operand(0), ctx, flows))
        return errorResult(*e);
    const Value fr = numberArg(a, 1);
    if (fr.isError())
        return fr;
    const Value rr = numberArg(a, 2);
    if (rr.isError())
        return rr;
    if (!hasBothSigns(flows) || flows.size() < 2)
        return errorResult(Error::Div0);
    const double n = double(flows.size());
    double pvNeg = 0, fvPos = 0;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        if (flows[i] < 0)
            pvNeg += flows[i] / std::pow(1 + fr.asNumber(), double(i));
        else
            fvPos += flows[i] * std::pow(1 + rr.asNumber(), n - 1 - double(i));
    }
    return numberResult(std::pow(-fvPos / pvNeg, 1 / (n - 1)) - 1);
}

// The values and dates of XNPV and XIRR: pairs, the dates as whole days.
std::optional<Error> datedFlows(ArgList& a, EvalContext& ctx, std::size_t vi, std::size_t di,
                                std::vector<double>& values, std::vector<double>& dates)
{
    const Block vb(a.operand(vi), ctx), db(a.operand(di), ctx);
    const double cells = double(vb.rows()) * double(vb.cols());
    if (cells != double(db.rows()) * double(db.cols()))
        return Error::Num;
    // Every cell takes part, blanks as well; a series longer than this is a
    // mistaken reference, not a schedule.
    if (cells > 1 << 20)
        return Error::Value;
    const int count = int(cells);
    for (int k = 0; k < count; ++k) {
        const Value v = toNumber(vb.at(k / vb.cols(), k % vb.cols()));
        const Value d = toNumber(db.at(k / db.cols(), k % db.cols()));
        if (v.isError() || d.isError())
            return Error::Value;
        if (d.asNumber() < 0 || (k > 0 && d.asNumber() < dates.front()))
            return Error::Num;
        values.push_back(v.asNumber());
        dates.push_back(std::floor(d.asNumber()));
    }
    return std::nullopt;
}

double xnpvOf(double r, const std::vector<double>& values, const std::vector<double>& dates)
{
    double s = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        s += values[i] / std::pow(1 + r, (dates[i] - dates[0]) / 365);
    return s;
}

Operand fnXnpv(ArgList& a, EvalContext& ctx)
{
    const Value r = numberArg(a, 0);
    if (r.isError())
        return r;
    std::vector<double> values, dates;
    if (auto e = datedFlows(a, ctx, 1, 2, values, dates))
        return errorResult(*e);
    if (r.asNumber() <= -1)
        return errorResult(Error::Num);
    return numberResult(xnpvOf(r.asNumber(), values, dates));
}

Operand fnXirr(ArgList& a, EvalContext& ctx)
{
    std::vector<double> values, dates;
    if (auto e = datedFlows(a, ctx, 0, 1, values, dates))
        return errorResult(*e);
    const Value guess = numberArgOr(a, 2, 0.1);
    if (guess.isError())
        return guess;
    if (!hasBothSigns(values))
        return errorResult(Error::Num);
    const auto r = solveRate([&](double x) { return xnpvOf(x, values, dates); }, guess.asNumber());
    return r ? numberResult(*r) : errorResult(Error::Num);
}

// ---- depreciation --------------------------------------------------------

bool readAll(ArgList& a, std::size_t count, double* out, Value& error)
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

Operand fnSln(ArgList& a, EvalContext&)
{
    double x[3];
    Value error;
    if (!readAll(a, 3, x, error))
        return error;
    if (x[2] == 0)
        return errorResult(Error::Div0);
    return numberResult((x[0] - x[1]) / x[2]);
}

Operand fnSyd(ArgList& a, EvalContext&)
{
    double x[4];
    Value error;
    if (!readAll(a, 4, x, error))
        return error;
    const double cost = x[0], salvage = x[1], life = x[2], per = x[3];
    if (life <= 0 || per <= 0 || per > life)
        return errorResult(Error::Num);
    return numberResult((cost - salvage) * (life - per + 1) * 2 / (life * (life + 1)));
}

Operand fnDdb(ArgList& a, EvalContext&)
{
    double x[4];
    Value error;
    if (!readAll(a, 4, x, error))
        return error;
    const Value fv = numberArgOr(a, 4, 2);
    if (fv.isError())
        return fv;
    const double cost = x[0], salvage = x[1], life = x[2], period = x[3], factor = fv.asNumber();
    if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || period > life || factor <= 0)
        return errorResult(Error::Num);
    const double rate = std::min(1.0, factor / life);
    const double before = cost * (1 - std::pow(1 - rate, period - 1)); // taken in earlier periods
    const double dep = std::min(cost * rate * std::pow(1 - rate, period - 1), cost - salvage - before);
    return numberResult(std::max(0.0, dep));
}

Operand fnDb(ArgList& a, EvalContext&)
{
    double x[4];
    Value error;
    if (!readAll(a, 4, x, error))
        return error;
    const Value mv = numberArgOr(a, 4, 12);
    if (mv.isError())
        return mv;
    const double cost = x[0], salvage = x[1], life = std::trunc(x[2]), period = std::trunc(x[3]);
    const double months = std::trunc(mv.asNumber());
    if (cost < 0 || salvage < 0 || life <= 0 || period < 1 || months < 1 || months > 12
        || period > life + (months < 12 ? 1 : 0))
        return errorResult(Error::Num);
    if (cost == 0)
        return numberResult(0);
    // The fixed rate is rounded to three places, as the method prescribes.
    // The first year takes its months' share, each full year the rate of
    // what is left, and a year after the life the rest of the last share.
    const double rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
    const double firstYear = cost * rate * months / 12;
    if (period == 1)
        return numberResult(firstYear);
    const double bookBefore = (cost - firstYear) * std::pow(1 - rate, period - 2);
    if (period == life + 1)
        return numberResult(bookBefore * rate * (12 - months) / 12);
    return numberResult(bookBefore * rate);
}

const FunctionDescriptor kTable[] = {
    {"NPV", 2, kVariadic, fnNpv}, {"IRR", 1, 2, fnIrr},   {"MIRR", 3, 3, fnMirr},
    {"XNPV", 3, 3, fnXnpv},       {"XIRR", 2, 3, fnXirr}, {"SLN", 3, 3, fnSln},
    {"SYD", 4, 4, fnSyd},         {"DDB", 4, 5, fnDdb},   {"DB", 4, 5, fnDb},
};

} // namespace

std::span<const FunctionDescriptor> financialFlowFunctions() { return kTable; }

} // namespace sheet::fn
