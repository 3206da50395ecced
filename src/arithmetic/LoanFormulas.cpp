// The closed-form loan calculations, each step one checked Float80 operation in a fixed
// order, with the limits for a rate of 0 (or a rate so small that the narrowed
// base of the power is exactly 1), where the formulas would divide 0 by 0.
#include "arithmetic/LoanFormulas.h"

#include "arithmetic/Float48.h"

namespace Arithmetic {
namespace {

constexpr Float80 kOne = 1;
constexpr Float80 kMonthsPerYear = 12;
constexpr Float80 kPercent = 100;

// AnnuityFactor(v) is q = (1 - 1 / (1 + i)^n) / i with the base 1 + i and n = Years x 12
// narrowed for Power and the divisor i formed afresh at full precision: 143.0176273208683
// for 7.5 % and 30 years. Where the narrowed base is exactly 1 (a rate of 0, or below about
// 1e-9 %) q is its limit n, the number of months. Throws FaultError.
Float80 AnnuityFactor(const LoanValues& v) {
  const Float80 t1 = Div(v.AnnualRate, kMonthsPerYear);
  const Float80 t2 = Div(t1, kPercent);
  const Float80 b = Add(t2, kOne);
  const Float48 x = ToFloat48(b);
  const Float80 m = Mul(v.Years, kMonthsPerYear);
  const Float48 y = ToFloat48(m);
  if (ToFloat80(x) == kOne) return m;
  const Float80 e = Power(x, y);
  const Float80 r = Div(kOne, e);
  const Float80 u = Sub(kOne, r);
  const Float80 i = Div(Div(v.AnnualRate, kMonthsPerYear), kPercent);
  return Div(u, i);
}

// Whether 1 + i narrows to exactly 1, as the base of the power in the other two formulas does
// for rates below about 1e-9 %. There the two logarithms of ComputeYears have lost their
// digits to cancellation (1e-15 % would give 8.01 years for 8.33), and the limit is the answer.
bool NarrowsToOne(Float80 b) {
  const Result<Float48> x = TryToFloat48(b);
  return x && ToFloat80(x.Value) == kOne;
}

}  // namespace

Fault ComputePayment(LoanValues& v) {
  try {
    const Float80 q = AnnuityFactor(v);
    v.Payment = Div(v.LoanAmount, q);
  } catch (const FaultError& fault) {
    return fault.Kind;
  }
  return Fault::None;
}

Fault ComputeLoanAmount(LoanValues& v) {
  try {
    const Float80 q = AnnuityFactor(v);
    v.LoanAmount = Mul(q, v.Payment);
  } catch (const FaultError& fault) {
    return fault.Kind;
  }
  return Fault::None;
}

// The months are n = ln(P / (P - L i)) / ln(1 + i), nothing narrowed; where 1 + i narrows to
// exactly 1 the limit L / P months is used instead.
Fault ComputeYears(LoanValues& v) {
  try {
    const Float80 b = Add(Div(Div(v.AnnualRate, kMonthsPerYear), kPercent), kOne);
    Float80 months = 0;
    if (NarrowsToOne(b)) {
      months = Div(v.LoanAmount, v.Payment);
    } else {
      Float80 a = Mul(v.LoanAmount, v.AnnualRate);
      a = Div(a, kMonthsPerYear);
      a = Div(a, kPercent);
      const Float80 d = Sub(v.Payment, a);
      const Float80 t = Div(v.Payment, d);
      const Float80 l1 = Ln(t);
      const Float80 l2 = Ln(b);
      months = Div(l1, l2);
    }
    v.Years = Div(months, kMonthsPerYear);
  } catch (const FaultError& fault) {
    return fault.Kind;
  }
  return Fault::None;
}

}  // namespace Arithmetic
