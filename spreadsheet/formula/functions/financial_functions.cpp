// Time value of money on Excel's sign convention (money paid out is
// negative): PMT, PV, FV, NPER, RATE, IPMT, PPMT, CUMIPMT, CUMPRINC, plus
// interest-rate conversions. Cash-flow series and depreciation are in
// financial_flows.cpp.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <cmath>

namespace sheet::fn {

namespace {

// Reads numeric arguments from 0 on; optional ones after required take
// their defaults. Returns the first error met.
std::optional<Value> readNumbers(ArgList& a, std::initializer_list<double> defaults, std::size_t required, double* out)
{
    std::size_t i = 0;
    for (double d : defaults) {
        const Value v = i < required ? numberArg(a, i) : numberArgOr(a, i, d);
        if (v.isError())
            return v;
        out[i++] = v.asNumber();
    }
    return std::nullopt;
}

double fvOf(double r, double n, double pmt, double pv, double type)
{
    if (r == 0)
        return -(pv + pmt * n);
    const double g = std::pow(1 + r, n);
    return -(pv * g + pmt * (1 + r * type) * (g - 1) / r);
}

double pmtOf(double r, double n, double pv, double fv, double type)
{
    if (r == 0)
        return -(pv + fv) / n;
    if (r > 0) {
        // In powers of 1/(1+r), which cannot overflow for long terms.
        const double h = std::exp(-n * std::log1p(r));
        return -(fv * h + pv) * r / ((1 + r * type) * -std::expm1(-n * std::log1p(r)));
    }
    const double g = std::pow(1 + r, n);
    return -(fv + pv * g) * r / ((1 + r * type) * (g - 1));
}

double ipmtOf(double r, double per, double n, double pv, double fv, double type)
{
    if (type != 0 && per == 1)
        return 0;
    const double pmt = pmtOf(r, n, pv, fv, type);
    const double interest = fvOf(r, per - 1, pmt, pv, type) * r;
    return type != 0 ? interest / (1 + r) : interest;
}

Operand fnPmt(ArgList& a, EvalContext&)
{
    double x[5];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0}, 3, x))
        return *e;
    if (x[1] == 0)
        return errorResult(Error::Num);
    return numberResult(pmtOf(x[0], x[1], x[2], x[3], x[4] != 0));
}

Operand fnFv(ArgList& a, EvalContext&)
{
    double x[5];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0}, 3, x))
        return *e;
    return numberResult(fvOf(x[0], x[1], x[2], x[3], x[4] != 0));
}

Operand fnPv(ArgList& a, EvalContext&)
{
    double x[5];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0}, 3, x))
        return *e;
    const double r = x[0], n = x[1], pmt = x[2], fv = x[3], type = x[4] != 0;
    if (r == 0)
        return numberResult(-(fv + pmt * n));
    if (r == -1)
        return errorResult(Error::Div0);
    const double g = std::pow(1 + r, n);
    return numberResult(-(fv + pmt * (1 + r * type) * (g - 1) / r) / g);
}

Operand fnNper(ArgList& a, EvalContext&)
{
    double x[5];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0}, 3, x))
        return *e;
    const double r = x[0], pmt = x[1], pv = x[2], fv = x[3], type = x[4] != 0;
    if (r == 0) {
        if (pmt == 0)
            return errorResult(Error::Num);
        return numberResult(-(pv + fv) / pmt);
    }
    const double k = pmt * (1 + r * type);
    const double ratio = (k - fv * r) / (k + pv * r);
    if (!(ratio > 0) || r <= -1)
        return errorResult(Error::Num);
    return numberResult(std::log(ratio) / std::log(1 + r));
}

// The balance equation RATE solves, and its derivative in r.
double rateEquation(double r, double n, double pmt, double pv, double fv, double type, double& slope)
{
    if (std::abs(r) < 1e-12) {
        slope = pv * n + pmt * (type * n + n * (n - 1) / 2);
        return pv + pmt * n + fv;
    }
    // expm1 and log1p keep the annuity factor exact for rates near zero.
    const double gm1 = std::expm1(n * std::log1p(r));
    const double g = gm1 + 1;
    const double dg = n * g / (1 + r);
    const double annuity = gm1 / r;
    const double dAnnuity = (dg * r - gm1) / (r * r);
    slope = pv * dg + pmt * (type * annuity + (1 + r * type) * dAnnuity);
    return pv * g + pmt * (1 + r * type) * annuity + fv;
}

Operand fnRate(ArgList& a, EvalContext&)
{
    double x[6];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0, 0.1}, 3, x))
        return *e;
    const double n = x[0], pmt = x[1], pv = x[2], fv = x[3], type = x[4] != 0;
    if (n <= 0)
        return errorResult(Error::Num);
    // Newton from the guess, then from a few other starting points.
    for (double start : {x[5], 0.01, 0.1, 0.5, -0.5, 1.0}) {
        double r = start;
        const double scale = std::max(1.0, std::abs(pv) + std::abs(fv) + std::abs(pmt * n));
        for (int i = 0; i < 100 && std::isfinite(r) && r > -1; ++i) {
            double slope = 0;
            const double f = rateEquation(r, n, pmt, pv, fv, type, slope);
            if (slope == 0 || !std::isfinite(slope))
                break;
            const double step = f / slope;
            r -= step;
            // Near zero the annuity factor loses digits; a small residual
            // with a small step is as good as it gets there.
            if (std::abs(step) < 1e-13 * std::max(1.0, std::abs(r)) || f == 0
                || (std::abs(f) < 1e-9 * scale && std::abs(step) < 1e-9))
                return numberResult(r);
        }
    }
    return errorResult(Error::Num);
}

Operand fnIpmt(ArgList& a, EvalContext&)
{
    double x[6];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0, 0}, 4, x))
        return *e;
    if (x[1] < 1 || x[1] > x[2] || x[2] <= 0)
        return errorResult(Error::Num);
    return numberResult(ipmtOf(x[0], x[1], x[2], x[3], x[4], x[5] != 0));
}

Operand fnPpmt(ArgList& a, EvalContext&)
{
    double x[6];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0, 0}, 4, x))
        return *e;
    if (x[1] < 1 || x[1] > x[2] || x[2] <= 0)
        return errorResult(Error::Num);
    const double type = x[5] != 0;
    return numberResult(pmtOf(x[0], x[2], x[3], x[4], type) - ipmtOf(x[0], x[1], x[2], x[3], x[4], type));
}

// CUMIPMT and CUMPRINC: interest or principal paid from period start to end.
Operand cumulative(ArgList& a, bool isInterest)
{
    double x[6];
    if (auto e = readNumbers(a, {0, 0, 0, 0, 0, 0}, 6, x))
        return *e;
    const double r = x[0], n = std::trunc(x[1]), pv = x[2];
    const double from = std::ceil(x[3]), to = std::trunc(x[4]), type = x[5];
    if (r <= 0 || n <= 0 || pv <= 0 || from < 1 || to < from || to > n || (type != 0 && type != 1))
        return errorResult(Error::Num);
    // Interest of period p is r times the balance after p - 1 periods (and
    // nothing in the first period when paying in advance). With nothing
    // left at the end, the balance after k periods is pv (1 - g^(k-n)) /
    // (1 - g^-n), g = 1 + r; its sum over the periods is a geometric series
    // written in powers no greater than one, so that a billion periods
    // neither overflow nor need a walk.
    const double pmt = pmtOf(r, n, pv, 0, type);
    const double first = (type != 0 && from == 1) ? 2 : from;
    double interest = 0;
    if (first <= to) {
        const double k = first - 1, m = to - first + 1, l = std::log1p(r);
        const double tail =
            m * l < 700 ? std::exp((k - n) * l) * std::expm1(m * l) : std::exp((k + m - n) * l) - std::exp((k - n) * l);
        interest = -pv * r * (m - tail / r) / -std::expm1(-n * l) / (type != 0 ? 1 + r : 1);
    }
    return numberResult(isInterest ? interest : pmt * (to - from + 1) - interest);
}

Operand fnCumIpmt(ArgList& a, EvalContext&) { return cumulative(a, true); }
Operand fnCumPrinc(ArgList& a, EvalContext&) { return cumulative(a, false); }

Operand fnEffect(ArgList& a, EvalContext&)
{
    double x[2];
    if (auto e = readNumbers(a, {0, 0}, 2, x))
        return *e;
    const double p = std::trunc(x[1]);
    if (x[0] <= 0 || p < 1)
        return errorResult(Error::Num);
    return numberResult(std::pow(1 + x[0] / p, p) - 1);
}

Operand fnNominal(ArgList& a, EvalContext&)
{
    double x[2];
    if (auto e = readNumbers(a, {0, 0}, 2, x))
        return *e;
    const double p = std::trunc(x[1]);
    if (x[0] <= 0 || p < 1)
        return errorResult(Error::Num);
    return numberResult(p * (std::pow(1 + x[0], 1 / p) - 1));
}

const FunctionDescriptor kTable[] = {
    {"PMT", 3, 5, fnPmt},       {"PV", 3, 5, fnPv},           {"FV", 3, 5, fnFv},
    {"NPER", 3, 5, fnNper},     {"RATE", 3, 6, fnRate},       {"IPMT", 4, 6, fnIpmt},
    {"PPMT", 4, 6, fnPpmt},     {"CUMIPMT", 6, 6, fnCumIpmt}, {"CUMPRINC", 6, 6, fnCumPrinc},
    {"EFFECT", 2, 2, fnEffect}, {"NOMINAL", 2, 2, fnNominal},
};

} // namespace

std::span<const FunctionDescriptor> financialFunctions() { return kTable; }

} // namespace sheet::fn
