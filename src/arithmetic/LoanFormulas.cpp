// The closed-form loan calculations, each step one checked Float80 operation in a fixed
// order, with the limits for a rate of 0 (or a rate so small that the narrowed base of the
// power is exactly 1), where the formulas would divide 0 by 0.
#include "arithmetic/LoanFormulas.h"

#include "arithmetic/LoanSteps.h"

namespace Arithmetic {
namespace {

// AnnuityFactor(v) is q = (1 - 1 / (1 + i)^n) / i with the base 1 + i and n = Years x 12
// narrowed for Power and the divisor i at full precision: 143.0176273208683 for 7.5 % and
// 30 years. Where the narrowed base is exactly 1 (a rate of 0, or below about 1e-9 %) q is
// its limit n, the number of months. Throws FaultError.
Float80 AnnuityFactor(const LoanValues& v) {
  const Float80 i = MonthlyRate(v);
  const Float48 x = ToFloat48(Add(i, kOne));
  const Float80 m = Months(v);
  const Float48 y = ToFloat48(m);
  if (NarrowsToOne(x)) return m;
  const Float80 e = Power(x, y);
  const Float80 u = Sub(kOne, Div(kOne, e));
  return Div(u, i);
}

// The months are n = ln(P / (P - L i)) / ln(1 + i), nothing narrowed; where 1 + i narrows to
// exactly 1 the limit L / P months is used instead. Throws FaultError.
Float80 Years(const LoanValues& v) {
  const Float80 b = Add(MonthlyRate(v), kOne);
  const Result<Float48> x = TryToFloat48(b);
  Float80 months = 0;
  if (x && NarrowsToOne(x.Value)) {
    months = Div(v.LoanAmount, v.Payment);
  } else {
    const Float80 d = Sub(v.Payment, FirstMonthInterest(v));
    const Float80 l1 = Ln(Div(v.Payment, d));  // before Ln(b): the first fault met is the one told
    const Float80 l2 = Ln(b);
    months = Div(l1, l2);
  }
  return Div(months, kMonthsPerYear);
}

}  // namespace

Result<Float80> ComputePayment(const LoanValues& v) noexcept {
  return Guarded([&v] { return Div(v.LoanAmount, AnnuityFactor(v)); });
}

Result<Float80> ComputeLoanAmount(const LoanValues& v) noexcept {
  return Guarded([&v] { return Mul(AnnuityFactor(v), v.Payment); });
}

Result<Float80> ComputeYears(const LoanValues& v) noexcept {
  return Guarded([&v] { return Years(v); });
}

}  // namespace Arithmetic
