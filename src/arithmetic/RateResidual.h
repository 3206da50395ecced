// The residual whose root is the monthly interest rate, shared by the Newton iteration and
// the bracketing search that backs it up, and the terms of it that one set of loan values
// fixes.
#pragma once

#include "arithmetic/LoanSteps.h"

namespace Arithmetic {

// The terms that are the same in every residual of one set of loan values, each formed once
// with the fault it met: the narrowed months n and K = LoanAmount / Payment. A residual raises
// a term's fault at the step that uses the term, so it faults just as if it had formed the
// term itself. With Years 30 and Payment 0, RateTermsOf gives Months 360 and Ratio
// {0, DivisionByZero}.
struct RateTerms {
  Result<Float48> Months;  // NarrowedMonths(v)
  Result<Float80> Ratio;   // Div(LoanAmount, Payment)
};

inline RateTerms RateTermsOf(const LoanValues& v) noexcept {
  RateTerms t;
  t.Months = Guarded([&] { return NarrowedMonths(v); });
  t.Ratio = Guarded([&] { return Div(v.LoanAmount, v.Payment); });
  return t;
}

// The value of a term, or its fault raised. Throws FaultError.
template <typename T>
T Use(const Result<T>& term) {
  if (!term) Raise(term.Error);
  return term.Value;
}

// RateResidual(t, base, w) = (1 - 1 / Power(ToFloat48(base), ToFloat48(Years x 12))) / w
// - LoanAmount / Payment, each step checked, in this order; the denominator w is not
// narrowed. With LoanAmount 10000, Payment 1000, Years 1, base 1.1 and w 0.1 it gives
// -3.18630817709 (6.8137 - 10). Throws FaultError.
inline Float80 RateResidual(const RateTerms& t, Float80 base, Float80 w) {
  const Float48 x = ToFloat48(base);
  const Float80 e = Power(x, Use(t.Months));
  const Float80 u = Sub(kOne, Div(kOne, e));
  return Sub(Div(u, w), Use(t.Ratio));
}

// RateResidualAt(t, p) is the residual at the monthly rate p (base p + 1, w = p). Where the
// narrowed base is exactly 1 (p = 0 or |p| below about 1e-12) the annuity factor takes its
// limit, the number of months n, instead of dividing 0 by p: RateResidualAt(t, 0) with
// LoanAmount 1200, Payment 100, Years 1 gives 12 - 12 = 0. Throws FaultError.
inline Float80 RateResidualAt(const RateTerms& t, Float80 p) {
  const Float80 base = Add(p, kOne);
  if (NarrowsToOne(ToFloat48(base))) {
    return Sub(ToFloat80(Use(t.Months)), Use(t.Ratio));
  }
  return RateResidual(t, base, p);
}

}  // namespace Arithmetic
