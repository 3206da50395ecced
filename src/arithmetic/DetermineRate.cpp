// The interest rate from the other three loan values: the Newton iteration first, and where
// it faults, runs past its pass bound or stops away from the root, a bracketing search for
// the root of the same residual on the monthly rate.
//
// For a positive number of months n the annuity factor falls strictly from +infinity (monthly
// rate near -1) to 0 (rate towards infinity), so a rate exists, and only one, exactly when
// LoanAmount / Payment is positive. A negative Years is taken as the same equation read
// backwards (payments that accumulate to -LoanAmount): the residual is still monotone in the
// rate, so a sign change is sought on both sides of 0 where the residual can be evaluated,
// and where there is none no rate exists.
#include "arithmetic/DetermineRate.h"

#include "arithmetic/DetermineRateTestHooks.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/RateResidual.h"
#include "arithmetic/SolveRate.h"

namespace Arithmetic {
namespace {

constexpr int kMaxPasses = 10000;

// The iteration's result is accepted where the residual R at its final iterate is close to 0
// relative to K = LoanAmount / Payment. The payment at the rate found is Payment / (1 + R / K),
// off by about Payment x R / K, and that must stay within a tenth of a cent (kPaymentBound),
// with |R| / K itself at most kRelativeBound. The 2601-pass solve is off by 0.0002; the
// slowest convergent iterations of 30 to 40 years stop up to 0.007 off, and the search below
// does better for them; one that stops short of the root near -0.999 leaves R at 1e300 x K
// and more. Near a rate of 0 the residual cannot resolve a tenth of a cent: one step of the
// narrowed base moves R by about n 2^-40 / p (0.0036 for (1200, 100, 1), whose root is 0),
// and there a residual within that step is as close to 0 as it can be.
constexpr Float80 kRelativeBound = 1e-3_f80;
constexpr Float80 kPaymentBound = 0.001_f80;

constexpr Float80 kFirstStepUp = 0.01_f80;  // the upward walk: 0.01, 0.02, 0.04, ... a month
constexpr int kWalkSteps = 140;             // 0.01 x 2^140 is beyond the 2^127 a base can hold

// A residual evaluated where the arithmetic allows: a fault where it does not.
using Sample = Result<Float80>;

Sample SampleAt(const RateTerms& t, Float80 p) {
  return Guarded([&] { return RateResidualAt(t, p); });
}

// How far the residual r at p moves when the narrowed base p + 1 moves up by one unit in its
// 40th bit. Throws FaultError.
Float80 ResidualStep(const RateTerms& t, Float80 p, Float80 r) {
  const Float80 x = ToFloat80(ToFloat48(Add(p, kOne)));
  const Float80 up = Add(x, Scale(kOne, BinaryExponent(x) - 39));
  return Abs(Sub(RateResidual(t, up, p), r));
}

// Whether the iteration's final monthly rate p leaves a residual close to 0 (above).
// A fault on the way is no closeness.
bool CloseToRoot(const LoanValues& v, const RateTerms& t, Float80 p) {
  const Result<bool> close = Guarded([&] {
    const Float80 ratio = Abs(Use(t.Ratio));
    const Float80 r = RateResidualAt(t, p);
    const Float80 size = Abs(r);
    if (size > Mul(kRelativeBound, ratio)) return false;
    return Mul(size, Abs(v.Payment)) <= Mul(kPaymentBound, ratio) || size <= ResidualStep(t, p, r);
  });
  return close && close.Value;
}

// An interval with the residual of sign Sign at Near and of the other sign, 0 or a fault at
// Far. Near and Far may lie either way round.
struct Bracket {
  Float80 Near = 0;
  Float80 Far = 0;
  int Sign = 0;
};

int SignOf(Float80 x) { return (x > 0) - (x < 0); }

// The k-th point of a walk from 0: 0.01 x 2^(k-1) upward, -1 + 2^-k downward (exact, and
// reaching -1, where the base is 0 and the residual faults, at k = 65).
Float80 WalkPoint(bool upward, int k) {
  return upward ? Scale(kFirstStepUp, k - 1) : Add(-1, Scale(kOne, -k));
}

// Walks from 0 (residual r0, not 0) along one side until the residual changes sign. A fault
// ends the walk: with acceptFault the fault point closes the bracket (where the root is known
// to lie on this side, a fault only comes beyond it), without it the walk finds nothing.
bool Walk(const RateTerms& t, Float80 r0, bool upward, bool acceptFault, Bracket& out) {
  const int sign = SignOf(r0);
  Float80 near = 0;
  for (int k = 1; k <= kWalkSteps; ++k) {
    const Float80 p = WalkPoint(upward, k);
    const Sample s = SampleAt(t, p);
    if (!s && !acceptFault) return false;
    if (!s || SignOf(s.Value) != sign) {
      out = Bracket{near, p, sign};
      return true;
    }
    near = p;
  }
  return false;
}

// Bisects the bracket down to neighbouring Float80 values (or a residual of exactly 0), a
// faulting midpoint counting as the far side. Gives the end with the smaller residual, or
// raises Overflow where the residual changes from finite to a fault rather than across 0: the
// root lies where the powers leave the range of the arithmetic. Throws FaultError.
Float80 Bisect(const RateTerms& t, Bracket b) {
  Float80 nearResidual = SampleAt(t, b.Near).Value;
  Sample far = SampleAt(t, b.Far);
  for (;;) {
    const Float80 mid = Add(b.Near, Div(Sub(b.Far, b.Near), 2));
    if (mid == b.Near || mid == b.Far) break;
    const Sample s = SampleAt(t, mid);
    if (s && s.Value == 0) return mid;
    if (s && SignOf(s.Value) == b.Sign) {
      b.Near = mid;
      nearResidual = s.Value;
    } else {
      b.Far = mid;
      far = s;
    }
  }
  if (!far) Raise(Fault::Overflow);
  return Abs(far.Value) < Abs(nearResidual) ? b.Far : b.Near;
}

// The root of the residual on the monthly rate, by the walk and bisection above; NoRate where
// there is none. With no months there is no residual to search: the iteration has already
// met the division by zero that says so, and its fault is raised again. Throws FaultError.
Float80 SearchRate(const RateTerms& t, Fault newton) {
  const Float80 n = ToFloat80(Use(t.Months));
  if (n == 0) Raise(newton != Fault::None ? newton : Fault::NoRate);
  const Float80 ratio = Use(t.Ratio);
  if (n > 0 && ratio <= 0) Raise(Fault::NoRate);
  const Float80 r0 = RateResidualAt(t, 0);
  if (r0 == 0) return 0;
  Bracket b;
  if (n > 0) {
    // The residual falls with the rate: the root lies above 0 exactly when r0 > 0.
    if (!Walk(t, r0, r0 > 0, true, b)) Raise(Fault::NoRate);
  } else if (!Walk(t, r0, true, false, b) && !Walk(t, r0, false, false, b)) {
    Raise(Fault::NoRate);
  }
  return Bisect(t, b);
}

}  // namespace

RateDetermination DetermineRateInDetail(const LoanValues& v) noexcept {
  RateDetermination d;
  const RateTerms t = RateTermsOf(v);
  d.Iteration = SolveRateOn(t, kMaxPasses);
  if (d.Iteration && CloseToRoot(v, t, d.Iteration.FinalIterate)) {
    d.Rate = {d.Iteration.AnnualRate};
    return d;
  }
  d.Searched = true;
  d.Rate = Guarded([&] { return YearlyPercent(SearchRate(t, d.Iteration.Error)); });
  return d;
}

Result<Float80> DetermineRate(const LoanValues& v) noexcept {
  return DetermineRateInDetail(v).Rate;
}

}  // namespace Arithmetic
