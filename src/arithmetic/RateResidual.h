// The residual whose root is the monthly interest rate, and the conversion of that rate to
// percent per year, shared by the Newton iteration and the bracketing search that backs it up.
#pragma once

#include "arithmetic/Float48.h"
#include "arithmetic/LoanValues.h"

namespace Arithmetic {

// RateResidual(v, base, w) = (1 - 1 / Power(ToFloat48(base), ToFloat48(Years x 12))) / w
// - LoanAmount / Payment, each step checked, in this order; the denominator w is not
// narrowed. With LoanAmount 10000, Payment 1000, Years 1, base 1.1 and w 0.1 it gives
// -3.18630817709 (6.8137 - 10). Throws FaultError.
inline Float80 RateResidual(const LoanValues& v, Float80 base, Float80 w) {
  const Float48 x = ToFloat48(base);
  const Float48 n = ToFloat48(Mul(v.Years, 12));
  const Float80 e = Power(x, n);
  const Float80 u = Sub(1, Div(1, e));
  return Sub(Div(u, w), Div(v.LoanAmount, v.Payment));
}

// RateResidualAt(v, p) is the residual at the monthly rate p (base p + 1, w = p). Where the
// narrowed base is exactly 1 (p = 0 or |p| below about 1e-12) the annuity factor takes its
// limit, the number of months n, instead of dividing 0 by p: RateResidualAt(v, 0) with
// LoanAmount 1200, Payment 100, Years 1 gives 12 - 12 = 0. Throws FaultError.
inline Float80 RateResidualAt(const LoanValues& v, Float80 p) {
  const Float80 base = Add(p, 1);
  if (ToFloat80(ToFloat48(base)) == 1) {
    const Float80 n = ToFloat80(ToFloat48(Mul(v.Years, 12)));
    return Sub(n, Div(v.LoanAmount, v.Payment));
  }
  return RateResidual(v, base, p);
}

// YearlyPercent(0.00625) is 7.5: a monthly fraction as percent per year, (p x 100) x 12.
// Throws FaultError.
inline Float80 YearlyPercent(Float80 monthly) { return Mul(Mul(monthly, 100), 12); }

}  // namespace Arithmetic
