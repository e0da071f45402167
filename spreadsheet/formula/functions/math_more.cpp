// The rest of the mathematics: reciprocal and inverse hyperbolic
// trigonometry, counting (COMBINA, FACTDOUBLE, MULTINOMIAL), SERIESSUM, sums
// of squares of two arrays, the matrix functions, and the small
// engineering tests DELTA and GESTEP.
#include "formula/functions/categories.h"
#include "formula/functions/numeric_args.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace sheet::fn {

namespace {

constexpr double kOne[] = {kRequired};
constexpr double kTwo[] = {kRequired, kRequired};

template <typename F>
Operand one(ArgList& a, F f)
{
    return withNumbers(a, kOne, [&](const double* x) { return f(x[0]); });
}

Operand fnAcosh(ArgList& a, EvalContext&)
{
    return one(a, [](double x) { return x < 1 ? errorResult(Error::Num) : numberResult(std::acosh(x)); });
}
Operand fnAtanh(ArgList& a, EvalContext&)
{
    return one(a, [](double x) { return std::fabs(x) >= 1 ? errorResult(Error::Num) : numberResult(std::atanh(x)); });
}
Operand fnAcot(ArgList& a, EvalContext&)
{
    return one(a, [](double x) { return numberResult(std::numbers::pi / 2 - std::atan(x)); });
}
Operand fnAcoth(ArgList& a, EvalContext&)
{
    return one(a, [](double x) {
        return std::fabs(x) <= 1 ? errorResult(Error::Num) : numberResult(0.5 * std::log((x + 1) / (x - 1)));
    });
}
// Angles beyond 2^27 lose all precision; the other spreadsheets refuse them.
bool angleTooLarge(double x) { return std::fabs(x) >= 134217728; }
Operand reciprocal(ArgList& a, double (*f)(double), bool angle)
{
    return one(a, [&](double x) {
        if (angle && angleTooLarge(x))
            return errorResult(Error::Num);
        const double d = f(x);
        return d == 0 ? errorResult(Error::Div0) : numberResult(1 / d);
    });
}
Operand fnCot(ArgList& a, EvalContext&)
{
    return reciprocal(
        a, [](double x) { return std::tan(x); }, true);
}
Operand fnCsc(ArgList& a, EvalContext&)
{
    return reciprocal(
        a, [](double x) { return std::sin(x); }, true);
}
Operand fnSec(ArgList& a, EvalContext&)
{
    return reciprocal(
        a, [](double x) { return std::cos(x); }, true);
}
Operand fnCoth(ArgList& a, EvalContext&)
{
    return reciprocal(
        a, [](double x) { return std::tanh(x); }, false);
}
Operand fnCsch(ArgList& a, EvalContext&)
{
    return reciprocal(
        a, [](double x) { return std::sinh(x); }, false);
}
Operand fnSech(ArgList& a, EvalContext&)
{
    return reciprocal(
        a, [](double x) { return std::cosh(x); }, false);
}

Operand fnCombinA(ArgList& a, EvalContext&)
{
    return withNumbers(a, kTwo, [](const double* x) {
        const double n = whole(x[0]), k = whole(x[1]);
        if (n < 0 || k < 0 || (n == 0 && k > 0))
            return errorResult(Error::Num);
        if (k == 0)
            return numberResult(1);
        // C(n + k - 1, k) through the logarithm of the gamma function.
        const double ways = std::exp(std::lgamma(n + k) - std::lgamma(k + 1) - std::lgamma(n));
        return numberResult(std::round(ways));
    });
}

Operand fnFactDouble(ArgList& a, EvalContext&)
{
    return one(a, [](double x) {
        const double n = whole(x);
        // Beyond 300 the product passes the largest double.
        if (n < -1 || n > 300)
            return errorResult(Error::Num);
        double p = 1;
        for (int k = int(n); k > 1; k -= 2)
            p *= k;
        return numberResult(p);
    });
}

Operand fnMultinomial(ArgList& a, EvalContext& ctx)
{
    std::vector<double> xs;
    if (auto e = collectNumbers(a, ctx, xs))
        return errorResult(*e);
    double sum = 0, logDenominator = 0;
    for (double x : xs) {
        const double k = whole(x);
        if (k < 0)
            return errorResult(Error::Num);
        sum += k;
        logDenominator += std::lgamma(k + 1);
    }
    return numberResult(std::round(std::exp(std::lgamma(sum + 1) - logDenominator)));
}

Operand fnSeriesSum(ArgList& a, EvalContext& ctx)
{
    constexpr double d[] = {kRequired, kRequired, kRequired};
    double x[3];
    if (const auto e = readNumbers(a, 3, d, x))
        return *e;
    std::vector<double> cs;
    const Operand coefficients = a.operand(3);
    if (const auto* v = std::get_if<Value>(&coefficients); v && !v->isNumber())
        return errorResult(Error::Value);
    if (auto e = collectNumbers(coefficients, ctx, cs))
        return errorResult(*e);
    double sum = 0;
    for (std::size_t i = 0; i < cs.size(); ++i)
        sum += cs[i] * std::pow(x[0], x[1] + double(i) * x[2]);
    return numberResult(sum);
}

// Pairs of numbers at the same places of two arrays of one shape; places
// where either is not a number are left out.
Operand pairSum(ArgList& a, EvalContext& ctx, double (*term)(double, double))
{
    const Block x(a.operand(0), ctx), y(a.operand(1), ctx);
    if (x.rows() * x.cols() != y.rows() * y.cols())
        return errorResult(Error::NA);
    double sum = 0;
    for (int i = 0; i < x.rows() * x.cols(); ++i) {
        const Value p = x.at(i / x.cols(), i % x.cols()), q = y.at(i / y.cols(), i % y.cols());
        if (p.isError())
            return p;
        if (q.isError())
            return q;
        if (p.isNumber() && q.isNumber())
            sum += term(p.asNumber(), q.asNumber());
    }
    return numberResult(sum);
}
Operand fnSumX2mY2(ArgList& a, EvalContext& c)
{
    return pairSum(a, c, [](double x, double y) { return x * x - y * y; });
}
Operand fnSumX2pY2(ArgList& a, EvalContext& c)
{
    return pairSum(a, c, [](double x, double y) { return x * x + y * y; });
}
Operand fnSumXmY2(ArgList& a, EvalContext& c)
{
    return pairSum(a, c, [](double x, double y) { return (x - y) * (x - y); });
}

// A square matrix of numbers, or the error that stops it.
std::optional<Error> squareMatrix(const Operand& op, EvalContext& ctx, int& n, std::vector<double>& m)
{
    const Block b(op, ctx);
    if (b.rows() != b.cols() || b.rows() > 1024)
        return Error::Value;
    n = b.rows();
    m.resize(std::size_t(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const Value v = b.at(r, c);
            if (v.isError())
                return v.asError();
            if (!v.isNumber())
                return Error::Value;
            m[std::size_t(r) * n + c] = v.asNumber();
        }
    return std::nullopt;
}

// Gauss-Jordan elimination with partial pivoting on m, which it reduces to
// the identity; inverse (when given) receives the inverse. Returns the
// determinant (0 for a singular matrix).
double eliminate(int n, std::vector<double>& m, std::vector<double>* inverse)
{
    if (inverse) {
        inverse->assign(std::size_t(n) * n, 0);
        for (int i = 0; i < n; ++i)
            (*inverse)[std::size_t(i) * n + i] = 1;
    }
    double det = 1;
    auto at = [&](std::vector<double>& v, int r, int c) -> double& { return v[std::size_t(r) * n + c]; };
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(at(m, r, col)) > std::fabs(at(m, pivot, col)))
                pivot = r;
        if (at(m, pivot, col) == 0)
            return 0;
        if (pivot != col) {
            det = -det;
            for (int c = 0; c < n; ++c) {
                std::swap(at(m, pivot, c), at(m, col, c));
                if (inverse)
                    std::swap(at(*inverse, pivot, c), at(*inverse, col, c));
            }
        }
        const double p = at(m, col, col);
        det *= p;
        for (int c = 0; c < n; ++c) {
            at(m, col, c) /= p;
            if (inverse)
                at(*inverse, col, c) /= p;
        }
        for (int r = 0; r < n; ++r) {
            if (r == col || at(m, r, col) == 0)
                continue;
            const double f = at(m, r, col);
            for (int c = 0; c < n; ++c) {
                at(m, r, c) -= f * at(m, col, c);
                if (inverse)
                    at(*inverse, r, c) -= f * at(*inverse, col, c);
            }
        }
    }
    return det;
}

Operand fnMDeterm(ArgList& a, EvalContext& ctx)
{
    int n = 0;
    std::vector<double> m;
    if (auto e = squareMatrix(a.operand(0), ctx, n, m))
        return errorResult(*e);
    return numberResult(eliminate(n, m, nullptr));
}

Operand fnMInverse(ArgList& a, EvalContext& ctx)
{
    int n = 0;
    std::vector<double> m, inv;
    if (auto e = squareMatrix(a.operand(0), ctx, n, m))
        return errorResult(*e);
    if (eliminate(n, m, &inv) == 0)
        return errorResult(Error::Num);
    Matrix out{n, n, {}};
    for (double d : inv)
        out.cells.push_back(Value::number(d == 0 ? 0.0 : d));
    return out;
}

Operand fnMUnit(ArgList& a, EvalContext&)
{
    return one(a, [](double x) -> Operand {
        const double n = whole(x);
        if (n < 1 || n > 1024)
            return errorResult(Error::Value);
        Matrix out{int(n), int(n), {}};
        for (int r = 0; r < int(n); ++r)
            for (int c = 0; c < int(n); ++c)
                out.cells.push_back(Value::number(r == c ? 1 : 0));
        return out;
    });
}

Operand fnDelta(ArgList& a, EvalContext&)
{
    constexpr double d[] = {kRequired, 0};
    return withNumbers(a, d, [](const double* x) { return numberResult(x[0] == x[1] ? 1 : 0); });
}

Operand fnGeStep(ArgList& a, EvalContext&)
{
    constexpr double d[] = {kRequired, 0};
    return withNumbers(a, d, [](const double* x) { return numberResult(x[0] >= x[1] ? 1 : 0); });
}

const FunctionDescriptor kTable[] = {
    {"ACOSH", 1, 1, fnAcosh},
    {"ATANH", 1, 1, fnAtanh},
    {"ACOT", 1, 1, fnAcot},
    {"ACOTH", 1, 1, fnAcoth},
    {"COT", 1, 1, fnCot},
    {"COTH", 1, 1, fnCoth},
    {"CSC", 1, 1, fnCsc},
    {"CSCH", 1, 1, fnCsch},
    {"SEC", 1, 1, fnSec},
    {"SECH", 1, 1, fnSech},
    {"COMBINA", 2, 2, fnCombinA},
    {"FACTDOUBLE", 1, 1, fnFactDouble},
    {"MULTINOMIAL", 1, kVariadic, fnMultinomial},
    {"SERIESSUM", 4, 4, fnSeriesSum},
    {"SUMX2MY2", 2, 2, fnSumX2mY2},
    {"SUMX2PY2", 2, 2, fnSumX2pY2},
    {"SUMXMY2", 2, 2, fnSumXmY2},
    {"MDETERM", 1, 1, fnMDeterm},
    {"MINVERSE", 1, 1, fnMInverse},
    {"MUNIT", 1, 1, fnMUnit},
    {"DELTA", 1, 2, fnDelta},
    {"GESTEP", 1, 2, fnGeStep},
};

} // namespace

std::span<const FunctionDescriptor> mathMoreFunctions() { return kTable; }

} // namespace sheet::fn
