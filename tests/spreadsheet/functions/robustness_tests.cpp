// Every registered function called with every argument count it accepts
// (up to a few beyond the minimum) and awkward arguments: huge and negative
// numbers, texts, errors, empty and omitted arguments, whole columns and
// arrays. Each call must come back with a value, never crash or hang; the
// sanitizer build turns undefined behaviour here into a failure.
#include "fake_sheet.h"

#include <limits>

using namespace sheet;
using namespace sheet::testing;

namespace {

std::vector<Arg> awkwardArgs()
{
    return {
        Arg(0),
        Arg(-1),
        Arg(1e300),
        Arg(-1e300),
        Arg(2.5),
        Arg(1e-300),
        Arg(std::numeric_limits<int>::max() * 4.0),
        Arg(1e9),
        Arg(-1e9),
        Arg(2958465.0),
        Arg(0.999999),
        Arg(12),
        Arg("text"),
        Arg(""),
        Arg("*?~"),
        Arg(">=1"),
        Arg("0;-0;;@"),
        Arg("[h]:mm:ss.000 AM/PM"),
        Arg(true),
        Arg(Error::NA),
        Arg(Error::Div0),
        omit(),
        Arg(Value()),
        ref("A1"),
        ref("A1:C3"),
        ref("A:A"),
        ref("A1:XFD1"),
        ref("D5"),
        Arg(array(2, 2, {num(1), txt("x"), err(Error::Ref), Value()})),
    };
}

FakeSheet awkwardSheet()
{
    FakeSheet s;
    s.setColumn("A1", {num(1), txt("two"), err(Error::Value), num(-4), boo(false)});
    s.setColumn("B1", {num(1e308), num(-1e308), txt(""), num(45352)});
    s.setColumn("C1", {num(3), num(0), num(-0.5)});
    return s;
}

TEST(FunctionRobustness, EveryFunctionAnswersEveryArgumentCount)
{
    FakeSheet s = awkwardSheet();
    const std::vector<Arg> pool = awkwardArgs();
    long calls = 0;
    for (const FunctionDescriptor& d : builtinFunctions()) {
        const int top = std::min(d.maxArgs, d.minArgs + 4);
        for (int count = d.minArgs; count <= top; ++count) {
            // Rotate through the pool so that each position meets each kind.
            for (std::size_t shift = 0; shift < pool.size(); ++shift) {
                std::vector<Arg> args;
                for (int k = 0; k < count; ++k)
                    args.push_back(pool[(shift + std::size_t(k) * 7) % pool.size()]);
                const Operand r = callOperand(s, d.name, args);
                ++calls;
                if (const auto* v = std::get_if<Value>(&r); v && v->isNumber()) {
                    EXPECT_TRUE(std::isfinite(v->asNumber())) << d.name;
                }
                if (const auto* v = std::get_if<Value>(&r); v && v->isText()) {
                    EXPECT_LE(v->asText().size(), 32767) << d.name;
                }
                if (const auto* m = std::get_if<Matrix>(&r)) {
                    EXPECT_EQ(m->cells.size(), std::size_t(m->rows) * std::size_t(m->cols)) << d.name;
                }
                if (const auto* range = std::get_if<RangeAddress>(&r)) {
                    EXPECT_GE(range->row1, 0) << d.name;
                    EXPECT_LT(range->row2, kMaxRows) << d.name;
                    EXPECT_LT(range->col2, kMaxCols) << d.name;
                }
            }
        }
    }
    EXPECT_GT(calls, 0);
}

} // namespace
