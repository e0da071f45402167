// Day-count conventions of the financial functions, by Excel's basis code:
// 0 US 30/360, 1 actual/actual, 2 actual/360, 3 actual/365, 4 European
// 30/360.
#pragma once

namespace sheet::fn {

inline bool validBasis(int basis) { return basis >= 0 && basis <= 4; }
// The days from start to end as the basis counts them (serials, start <= end).
double basisDays(double start, double end, int basis);
// The part of a year from start to end, as YEARFRAC gives it.
double yearFraction(double start, double end, int basis);

} // namespace sheet::fn
