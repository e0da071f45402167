// Financial functions, checked against the worked examples published for
// them (rounded as published) and against each other.
#include "fake_sheet.h"

#include <cmath>

using namespace sheet;
using namespace sheet::testing;

namespace {

struct Approx
{
    const char* name;
    std::vector<Arg> args;
    double expected;
    double tolerance;
};

void runApprox(FakeSheet& s, const std::vector<Approx>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Approx& c = cases[i];
        const Value v = call(s, c.name, c.args);
        ASSERT_TRUE(v.isNumber()) << c.name << " (case " << i << ") gave " << describe(v);
        EXPECT_NEAR(v.asNumber(), c.expected, c.tolerance) << c.name << " (case " << i << ")";
    }
}

TEST(FinancialFunctions, AnnuitiesMatchPublishedExamples)
{
    FakeSheet s;
    runApprox(s, {
                     {"PMT", {0.08 / 12, 10, 10000}, -1037.03, 0.005},
                     {"PMT", {0.08 / 12, 10, 10000, 0, 1}, -1030.16, 0.005},
                     {"PMT", {0.06 / 12, 18 * 12, 0, 50000}, -129.08, 0.005},
                     {"PMT", {0, 10, 1000}, -100, 1e-9},
                     {"FV", {0.06 / 12, 10, -200, -500, 1}, 2581.40, 0.005},
                     {"FV", {0.12 / 12, 12, -1000}, 12682.50, 0.005},
                     {"FV", {0, 12, -100, -1000}, 2200, 1e-9},
                     {"PV", {0.08 / 12, 12 * 20, 500, 0, 0}, -59777.15, 0.005},
                     {"PV", {0, 10, -100}, 1000, 1e-9},
                     {"NPER", {0.12 / 12, -100, -1000, 10000, 1}, 59.6739, 0.00005},
                     {"NPER", {0.12 / 12, -100, -1000}, -9.5786, 0.00005},
                     {"NPER", {0, -100, 1000}, 10, 1e-9},
                     {"RATE", {48, -200, 8000}, 0.0077014724, 1e-9},
                     {"RATE", {10, -100, 1000}, 0, 1e-9},
                     {"RATE", {12, -1000, 10000, 0, 1}, 0.03503, 0.00001},
                     {"IPMT", {0.1 / 12, 1, 36, 8000}, -66.67, 0.005},
                     {"IPMT", {0.1, 3, 3, 8000}, -292.45, 0.005},
                     {"IPMT", {0.1, 1, 3, 8000, 0, 1}, 0, 1e-9},
                     {"PPMT", {0.1 / 12, 1, 24, 2000}, -75.62, 0.005},
                     {"PPMT", {0.08, 10, 10, 200000}, -27598.05, 0.005},
                     {"CUMIPMT", {0.09 / 12, 30 * 12, 125000, 13, 24, 0}, -11135.23, 0.005},
                     {"CUMIPMT", {0.09 / 12, 30 * 12, 125000, 1, 1, 0}, -937.50, 0.005},
                     {"CUMPRINC", {0.09 / 12, 30 * 12, 125000, 13, 24, 0}, -934.1071, 0.00005},
                     {"CUMIPMT", {0.09 / 12, 30 * 12, 125000, 13, 24, 1}, -11052.3395838718, 1e-7},
                     {"CUMPRINC", {0.09 / 12, 30 * 12, 125000, 13, 24, 1}, -927.153472378064, 1e-7},
                     {"CUMIPMT", {0.09 / 12, 30 * 12, 125000, 1, 1, 1}, 0, 1e-9},
                     {"CUMIPMT", {1e-7, 1e9, 1000, 1, 1e9, 0}, -99000, 0.01}, // a billion periods, summed at once
                     {"EFFECT", {0.0525, 4}, 0.0535427, 1e-7},
                     {"NOMINAL", {0.053543, 4}, 0.0525003, 1e-7},
                 });
}

TEST(FinancialFunctions, AnnuityIdentitiesAndErrors)
{
    FakeSheet s;
    // Paying PMT for n periods leaves nothing of the loan.
    const double r = 0.07 / 12, n = 60, pv = 25000;
    const double pmt = call(s, "PMT", {r, n, pv}).asNumber();
    EXPECT_NEAR(call(s, "FV", {r, n, pmt, pv}).asNumber(), 0, 1e-6);
    EXPECT_NEAR(call(s, "PV", {r, n, pmt}).asNumber(), pv, 1e-6);
    EXPECT_NEAR(call(s, "NPER", {r, pmt, pv}).asNumber(), n, 1e-9);
    EXPECT_NEAR(call(s, "RATE", {n, pmt, pv}).asNumber(), r, 1e-10);
    double principal = 0;
    for (int p = 1; p <= 60; ++p)
        principal += call(s, "PPMT", {r, p, n, pv}).asNumber();
    EXPECT_NEAR(principal, -pv, 1e-6);
    runCases(s, {
                    {"PMT", {0.1, 0, 1000}, err(Error::Num)},
                    {"PMT", {"x", 10, 1000}, err(Error::Value)},
                    {"PMT", {0.1, 10, Error::Ref}, err(Error::Ref)},
                    {"NPER", {0, 0, 1000}, err(Error::Num)},
                    {"NPER", {0.1, -50, 1000}, err(Error::Num)}, // interest outruns the payment
                    {"RATE", {10, 100, 1000}, err(Error::Num)},  // no rate gives this
                    {"IPMT", {0.1, 4, 3, 8000}, err(Error::Num)},
                    {"IPMT", {0.1, 0, 3, 8000}, err(Error::Num)},
                    {"CUMIPMT", {0.09 / 12, 360, 125000, 0, 24, 0}, err(Error::Num)},
                    {"CUMIPMT", {0.09 / 12, 360, 125000, 13, 24, 2}, err(Error::Num)},
                    {"EFFECT", {0.05, 0.5}, err(Error::Num)},
                });
}

TEST(FinancialFunctions, CashFlowSeries)
{
    FakeSheet s;
    s.setColumn("A1", {num(-10000), num(3000), num(4200), num(6800)});
    s.setColumn("B1", {num(-70000), num(12000), num(15000), num(18000), num(21000), num(26000)});
    s.setColumn("C1", {num(-120000), num(39000), num(30000), num(21000), num(37000), num(46000)});
    s.setColumn("D1", {num(-10000), num(2750), num(4250), num(3250), num(2750)});
    s.setColumn("E1", {txt("2008-01-01"), num(39508), num(39751), num(39859), num(39904)});
    runApprox(s, {
                     {"NPV", {0.1, ref("A1:A4")}, 1188.44, 0.005},
                     {"NPV", {0.1, -10000, 3000, 4200, 6800}, 1188.44, 0.005},
                     {"NPV", {0.08, ref("B2:B6")}, 71390.96, 0.005},
                     {"IRR", {ref("B1:B6")}, 0.086631, 0.000001},
                     {"IRR", {ref("B1:B3")}, -0.443507, 0.000001},
                     {"IRR", {ref("B1:B5"), -0.1}, -0.021245, 0.000001},
                     {"MIRR", {ref("C1:C6"), 0.1, 0.12}, 0.126094, 0.000001},
                     {"XNPV", {0.09, ref("D1:D5"), ref("E1:E5")}, 2086.65, 0.005},
                     {"XIRR", {ref("D1:D5"), ref("E1:E5")}, 0.373362535, 1e-8},
                 });
    runCases(s, {
                    {"NPV", {-1, 100}, err(Error::Div0)},
                    {"IRR", {ref("B2:B6")}, err(Error::Num)}, // no outlay
                    {"MIRR", {ref("B2:B6"), 0.1, 0.1}, err(Error::Div0)},
                    {"XNPV", {0.09, ref("D1:D5"), ref("E1:E4")}, err(Error::Num)},
                    {"XIRR", {ref("D2:D5"), ref("E2:E5")}, err(Error::Num)},
                });
    s.set("A3", err(Error::NA));
    runCases(s, {{"NPV", {0.1, ref("A1:A4")}, err(Error::NA)}, {"IRR", {ref("A1:A4")}, err(Error::NA)}});
}

TEST(FinancialFunctions, Depreciation)
{
    FakeSheet s;
    runApprox(s, {
                     {"SLN", {30000, 7500, 10}, 2250, 1e-9},
                     {"SYD", {30000, 7500, 10, 1}, 4090.91, 0.005},
                     {"SYD", {30000, 7500, 10, 10}, 409.09, 0.005},
                     {"DDB", {2400, 300, 10 * 365, 1}, 1.32, 0.005},
                     {"DDB", {2400, 300, 10 * 12, 1, 2}, 40.00, 0.005},
                     {"DDB", {2400, 300, 10, 1, 2}, 480.00, 0.005},
                     {"DDB", {2400, 300, 10, 2, 1.5}, 306.00, 0.005},
                     {"DDB", {2400, 300, 10, 10}, 22.12, 0.005},
                     {"DB", {1000000, 100000, 6, 1, 7}, 186083.33, 0.005},
                     {"DB", {1000000, 100000, 6, 2, 7}, 259639.42, 0.005},
                     {"DB", {1000000, 100000, 6, 6, 7}, 55841.76, 0.005},
                     {"DB", {1000000, 100000, 6, 7, 7}, 15845.0984738481, 1e-6},
                     {"DB", {1000000, 100000, 6, 1}, 319000, 1e-9},
                     {"DB", {1000, 100, 1e9, 1e9}, 0, 1e-9}, // a long life is computed, not walked
                 });
    runCases(s, {
                    {"SLN", {100, 10, 0}, err(Error::Div0)},
                    {"SYD", {100, 10, 5, 6}, err(Error::Num)},
                    {"DDB", {2400, 300, 10, 11}, err(Error::Num)},
                    {"DB", {1000000, 100000, 6, 7}, err(Error::Num)}, // a full first year leaves no seventh
                    {"DB", {1000000, 100000, 6, 1, 13}, err(Error::Num)},
                });
}

} // namespace
