// The residual whose root is the monthly interest rate, shared by the Newton iteration and
// the bracketing search that backs it up.
#pragma once

#include "arithmetic/LoanSteps.h"

namespace Arithmetic {

// RateResidual(v, base, w) = (1 - 1 / Power(ToFloat48(base), ToFloat48(Years x 12))) / w
// - LoanAmount / Payment, each step checked, in this order; the denominator w is not
// narrowed. With LoanAmount 10000, Payment 1000, Years 1, base 1.1 and w 0.1 it gives
// -3.18630817709 (6.8137 - 10). Throws FaultError.
inline Float80 RateResidual(const LoanValues& v, Float80 base, Float80 w) {
  const Float48 x = ToFloat48(base);
  const Float48 n = NarrowedMonths(v);
  const Float80 e = Power(x, n);
  const Float80 u = Sub(kOne, Div(kOne, e));
  return Sub(Div(u, w), Div(v.LoanAmount, v.Payment));
}

// RateResidualAt(v, p) is the residual at the monthly rate p (base p + 1, w = p). Where the
// narrowed base is exactly 1 (p = 0 or |p| below about 1e-12) the annuity factor takes its
// limit, the number of months n, instead of dividing 0 by p: RateResidualAt(v, 0) with
// LoanAmount 1200, Payment 100, Years 1 gives 12 - 12 = 0. Throws FaultError.
inline Float80 RateResidualAt(const LoanValues& v, Float80 p) {
  const Float80 base = Add(p, kOne);
  if (NarrowsToOne(ToFloat48(base))) {
    return Sub(ToFloat80(NarrowedMonths(v)), Div(v.LoanAmount, v.Payment));
  }
  return RateResidual(v, base, p);
}

}  // namespace Arithmetic
