// Arithmetic, rounding, powers, logarithms and trigonometry. Sums and other
// functions over ranges are in math_aggregate.cpp.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <numbers>

namespace sheet::fn {

namespace {

template <typename F>
Operand unary(ArgList& args, F f)
{
    const Value x = numberArg(args, 0);
    if (x.isError())
        return x;
    return f(x.asNumber());
}

template <typename F>
Operand binary(ArgList& args, F f)
{
    const Value x = numberArg(args, 0);
    if (x.isError())
        return x;
    const Value y = numberArg(args, 1);
    if (y.isError())
        return y;
    return f(x.asNumber(), y.asNumber());
}

// Rounds to 15 significant digits, the precision Excel works in, so that
// 2.675 * 100 is 267.5 and not 267.49999999999997 before rounding.
double toPrecision(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    // to_chars rounds exactly as "%.15g" does, at a fraction of its cost.
    char buf[40];
    const auto printed = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    double back = x;
    std::from_chars(buf, printed.ptr, back);
    return back;
}

enum class RoundMode
{
    Nearest,
    Up,
    Down
};

double roundTo(double x, double digits, RoundMode mode)
{
    const int d = int(std::clamp(std::trunc(digits), -400.0, 400.0));
    // Powers of ten up to 10^22 are exact doubles; the table saves a pow
    // per call for the digits people round to.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double scale = std::abs(d) < int(std::size(kPowers)) ? kPowers[std::abs(d)] : std::pow(10.0, std::abs(d));
    if (!std::isfinite(scale) || scale == 0)
        return d > 0 ? x : 0;
    double scaled = toPrecision(d >= 0 ? x * scale : x / scale);
    if (!std::isfinite(scaled))
        return x;
    switch (mode) {
    case RoundMode::Nearest: scaled = std::round(scaled); break; // halves away from zero
    case RoundMode::Up: scaled = scaled < 0 ? std::floor(scaled) : std::ceil(scaled); break;
    case RoundMode::Down: scaled = std::trunc(scaled); break;
    }
    return d >= 0 ? scaled / scale : scaled * scale;
}

Operand roundWith(ArgList& args, RoundMode mode)
{
    return binary(args, [mode](double x, double d) { return numberResult(roundTo(x, d, mode)); });
}

Operand fnRound(ArgList& a, EvalContext&) { return roundWith(a, RoundMode::Nearest); }
Operand fnRoundUp(ArgList& a, EvalContext&) { return roundWith(a, RoundMode::Up); }
Operand fnRoundDown(ArgList& a, EvalContext&) { return roundWith(a, RoundMode::Down); }

Operand fnTrunc(ArgList& a, EvalContext&)
{
    const Value x = numberArg(a, 0);
    if (x.isError())
        return x;
    const Value d = numberArgOr(a, 1, 0);
    if (d.isError())
        return d;
    return numberResult(roundTo(x.asNumber(), d.asNumber(), RoundMode::Down));
}

Operand fnInt(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return numberResult(std::floor(x)); });
}

Operand fnMround(ArgList& a, EvalContext&)
{
    return binary(a, [](double x, double m) -> Operand {
        if (m == 0)
            return numberResult(0);
        if ((x > 0 && m < 0) || (x < 0 && m > 0))
            return errorResult(Error::Num);
        return numberResult(std::round(toPrecision(x / m)) * m);
    });
}

Operand fnCeiling(ArgList& a, EvalContext&)
{
    return binary(a, [](double x, double s) -> Operand {
        if (x == 0 || s == 0)
            return numberResult(0);
        if (x > 0 && s < 0)
            return errorResult(Error::Num);
        return numberResult(std::ceil(toPrecision(x / s)) * s);
    });
}

Operand fnFloor(ArgList& a, EvalContext&)
{
    return binary(a, [](double x, double s) -> Operand {
        if (x == 0)
            return numberResult(0);
        if (s == 0)
            return errorResult(Error::Div0);
        if (x > 0 && s < 0)
            return errorResult(Error::Num);
        return numberResult(std::floor(toPrecision(x / s)) * s);
    });
}

// CEILING.MATH and FLOOR.MATH: the sign of the significance is ignored; the
// mode decides which way negative numbers go.
Operand roundMath(ArgList& a, bool up)
{
    const Value x = numberArg(a, 0);
    if (x.isError())
        return x;
    const Value s = numberArgOr(a, 1, 1);
    if (s.isError())
        return s;
    const Value mode = numberArgOr(a, 2, 0);
    if (mode.isError())
        return mode;
    const double sig = std::abs(s.asNumber());
    if (sig == 0 || x.asNumber() == 0)
        return numberResult(0);
    const double q = toPrecision(x.asNumber() / sig);
    const bool awayFromZero = x.asNumber() < 0 && mode.asNumber() != 0;
    double r;
    if (x.asNumber() < 0)
        r = (awayFromZero == up) ? std::floor(q) : std::ceil(q);
    else
        r = up ? std::ceil(q) : std::floor(q);
    return numberResult(r * sig);
}

Operand fnCeilingMath(ArgList& a, EvalContext&) { return roundMath(a, true); }
Operand fnFloorMath(ArgList& a, EvalContext&) { return roundMath(a, false); }

Operand fnEven(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) {
        const double r = std::ceil(toPrecision(std::abs(x)) / 2) * 2;
        return numberResult(x < 0 ? -r : r);
    });
}

Operand fnOdd(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) {
        double r = std::ceil(toPrecision(std::abs(x)));
        if (std::fmod(r, 2) == 0)
            r += 1;
        return numberResult(x < 0 ? -r : r);
    });
}

Operand fnMod(ArgList& a, EvalContext&)
{
    return binary(a, [](double n, double d) -> Operand {
        if (d == 0)
            return errorResult(Error::Div0);
        // The result takes the divisor's sign.
        double r = n - d * std::floor(toPrecision(n / d));
        // What is left of a division that came out whole is noise.
        if (std::abs(r) <= 1e-14 * std::abs(n))
            r = 0;
        if (r != 0 && (r < 0) != (d < 0))
            r += d;
        return numberResult(toPrecision(r));
    });
}

Operand fnQuotient(ArgList& a, EvalContext&)
{
    return binary(a, [](double n, double d) -> Operand {
        if (d == 0)
            return errorResult(Error::Div0);
        return numberResult(std::trunc(toPrecision(n / d)));
    });
}

Operand fnAbs(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return numberResult(std::abs(x)); });
}

Operand fnSign(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return numberResult(x > 0 ? 1 : (x < 0 ? -1 : 0)); });
}

Operand fnSqrt(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return x < 0 ? errorResult(Error::Num) : numberResult(std::sqrt(x)); });
}

Operand fnSqrtPi(ArgList& a, EvalContext&)
{
    return unary(
        a, [](double x) { return x < 0 ? errorResult(Error::Num) : numberResult(std::sqrt(x * std::numbers::pi)); });
}

Operand fnPower(ArgList& a, EvalContext&)
{
    return binary(a, [](double b, double e) -> Operand {
        if (b == 0 && e == 0)
            return errorResult(Error::Num);
        if (b == 0 && e < 0)
            return errorResult(Error::Div0);
        if (b < 0 && e != std::trunc(e))
            return errorResult(Error::Num);
        return numberResult(std::pow(b, e));
    });
}

Operand fnExp(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return numberResult(std::exp(x)); });
}

Operand fnLn(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return x <= 0 ? errorResult(Error::Num) : numberResult(std::log(x)); });
}

Operand fnLog10(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return x <= 0 ? errorResult(Error::Num) : numberResult(std::log10(x)); });
}

Operand fnLog(ArgList& a, EvalContext&)
{
    const Value x = numberArg(a, 0);
    if (x.isError())
        return x;
    const Value b = numberArgOr(a, 1, 10);
    if (b.isError())
        return b;
    if (x.asNumber() <= 0 || b.asNumber() <= 0)
        return errorResult(Error::Num);
    if (b.asNumber() == 1)
        return errorResult(Error::Div0);
    return numberResult(std::log(x.asNumber()) / std::log(b.asNumber()));
}

Operand fnPi(ArgList&, EvalContext&) { return numberResult(std::numbers::pi); }

template <double (*F)(double)>
Operand trig(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return numberResult(F(x)); });
}

double sinD(double x) { return std::sin(x); }
double cosD(double x) { return std::cos(x); }
double tanD(double x) { return std::tan(x); }
double atanD(double x) { return std::atan(x); }
double sinhD(double x) { return std::sinh(x); }
double coshD(double x) { return std::cosh(x); }
double tanhD(double x) { return std::tanh(x); }
double asinhD(double x) { return std::asinh(x); }
double degreesD(double x) { return x * 180 / std::numbers::pi; }
double radiansD(double x) { return x * std::numbers::pi / 180; }

Operand fnAsin(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return std::abs(x) > 1 ? errorResult(Error::Num) : numberResult(std::asin(x)); });
}

Operand fnAcos(ArgList& a, EvalContext&)
{
    return unary(a, [](double x) { return std::abs(x) > 1 ? errorResult(Error::Num) : numberResult(std::acos(x)); });
}

Operand fnAtan2(ArgList& a, EvalContext&)
{
    // Excel's order: x first, then y.
    return binary(a, [](double x, double y) {
        return x == 0 && y == 0 ? errorResult(Error::Div0) : numberResult(std::atan2(y, x));
    });
}

Operand fnRand(ArgList&, EvalContext& ctx) { return numberResult(ctx.random()); }

Operand fnRandBetween(ArgList& a, EvalContext& ctx)
{
    return binary(a, [&ctx](double lo, double hi) -> Operand {
        const double bottom = std::ceil(lo), top = std::floor(hi);
        if (bottom > top)
            return errorResult(Error::Num);
        return numberResult(bottom + std::floor(ctx.random() * (top - bottom + 1)));
    });
}

const FunctionDescriptor kTable[] = {
    {"ROUND", 2, 2, fnRound},
    {"ROUNDUP", 2, 2, fnRoundUp},
    {"ROUNDDOWN", 2, 2, fnRoundDown},
    {"TRUNC", 1, 2, fnTrunc},
    {"INT", 1, 1, fnInt},
    {"MROUND", 2, 2, fnMround},
    {"CEILING", 2, 2, fnCeiling},
    {"FLOOR", 2, 2, fnFloor},
    {"CEILING.MATH", 1, 3, fnCeilingMath},
    {"FLOOR.MATH", 1, 3, fnFloorMath},
    {"CEILING.PRECISE", 1, 2, fnCeilingMath},
    {"ISO.CEILING", 1, 2, fnCeilingMath},
    {"FLOOR.PRECISE", 1, 2, fnFloorMath},
    {"EVEN", 1, 1, fnEven},
    {"ODD", 1, 1, fnOdd},
    {"MOD", 2, 2, fnMod},
    {"QUOTIENT", 2, 2, fnQuotient},
    {"ABS", 1, 1, fnAbs},
    {"SIGN", 1, 1, fnSign},
    {"SQRT", 1, 1, fnSqrt},
    {"SQRTPI", 1, 1, fnSqrtPi},
    {"POWER", 2, 2, fnPower},
    {"EXP", 1, 1, fnExp},
    {"LN", 1, 1, fnLn},
    {"LOG", 1, 2, fnLog},
    {"LOG10", 1, 1, fnLog10},
    {"PI", 0, 0, fnPi},
    {"SIN", 1, 1, trig<sinD>},
    {"COS", 1, 1, trig<cosD>},
    {"TAN", 1, 1, trig<tanD>},
    {"ASIN", 1, 1, fnAsin},
    {"ACOS", 1, 1, fnAcos},
    {"ATAN", 1, 1, trig<atanD>},
    {"ATAN2", 2, 2, fnAtan2},
    {"SINH", 1, 1, trig<sinhD>},
    {"COSH", 1, 1, trig<coshD>},
    {"TANH", 1, 1, trig<tanhD>},
    {"ASINH", 1, 1, trig<asinhD>},
    {"DEGREES", 1, 1, trig<degreesD>},
    {"RADIANS", 1, 1, trig<radiansD>},
    {"RAND", 0, 0, fnRand, Volatile},
    {"RANDBETWEEN", 2, 2, fnRandBetween, Volatile},
};

} // namespace

std::span<const FunctionDescriptor> mathFunctions() { return kTable; }

} // namespace sheet::fn
