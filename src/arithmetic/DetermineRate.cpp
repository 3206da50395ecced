// The interest rate as F3 determines it: the Newton iteration first, and where it faults,
// runs past its pass bound or stops away from the root, a bracketing search for the root of
// the same residual on the monthly rate.
//
// For a positive number of months n the annuity factor falls strictly from +infinity (monthly
// rate near -1) to 0 (rate towards infinity), so a rate exists, and only one, exactly when
// LoanAmount / Payment is positive. A negative Years is taken as the same equation read
// backwards (payments that accumulate to -LoanAmount): the residual is still monotone in the
// rate, so a sign change is sought on both sides of 0 where the residual can be evaluated,
// and where there is none no rate exists.
#include <cmath>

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
constexpr Float80 kRelativeBound = 1e-3L;
constexpr Float80 kPaymentBound = 0.001L;

constexpr Float80 kFirstStepUp = 0.01L;  // the upward walk: 0.01, 0.02, 0.04, ... a month
constexpr int kWalkSteps = 140;          // 0.01 x 2^140 is beyond the 2^127 a base can hold

// A residual evaluated where the arithmetic allows: Faulted where it does not.
struct Sample {
  Float80 Residual = 0;
  bool Faulted = false;
};

Sample SampleAt(const LoanValues& v, Float80 p) {
  try {
    return Sample{RateResidualAt(v, p), false};
  } catch (const FaultError&) {
    return Sample{0, true};
  }
}

// How far the residual r at p moves when the narrowed base p + 1 moves up by one unit in its
// 40th bit. Throws FaultError.
Float80 ResidualStep(const LoanValues& v, Float80 p, Float80 r) {
  const Float80 x = ToFloat80(ToFloat48(Add(p, 1)));
  const Float80 up = Add(x, std::ldexp(Float80{1}, std::ilogb(x) - 39));
  return std::fabs(Sub(RateResidual(v, up, p), r));
}

// Whether the iteration's final monthly rate p leaves a residual close to 0 (above).
bool CloseToRoot(const LoanValues& v, Float80 p) {
  try {
    const Float80 ratio = std::fabs(Div(v.LoanAmount, v.Payment));
    const Float80 r = RateResidualAt(v, p);
    const Float80 size = std::fabs(r);
    if (size > kRelativeBound * ratio) return false;
    return size * std::fabs(v.Payment) <= kPaymentBound * ratio || size <= ResidualStep(v, p, r);
  } catch (const FaultError&) {
    return false;
  }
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
  return upward ? std::ldexp(kFirstStepUp, k - 1) : -1 + std::ldexp(Float80{1}, -k);
}

// Walks from 0 (residual r0, not 0) along one side until the residual changes sign. A fault
// ends the walk: with acceptFault the fault point closes the bracket (where the root is known
// to lie on this side, a fault only comes beyond it), without it the walk finds nothing.
bool Walk(const LoanValues& v, Float80 r0, bool upward, bool acceptFault, Bracket& out) {
  const int sign = SignOf(r0);
  Float80 near = 0;
  for (int k = 1; k <= kWalkSteps; ++k) {
    const Float80 p = WalkPoint(upward, k);
    const Sample s = SampleAt(v, p);
    if (s.Faulted && !acceptFault) return false;
    if (s.Faulted || SignOf(s.Residual) != sign) {
      out = Bracket{near, p, sign};
      return true;
    }
    near = p;
  }
  return false;
}

// Bisects the bracket down to neighbouring Float80 values (or a residual of exactly 0), a
// faulting midpoint counting as the far side. Gives the end with the smaller residual, or
// Overflow where the residual changes from finite to a fault rather than across 0: the root
// lies where the powers leave the range of the arithmetic.
Result<Float80> Bisect(const LoanValues& v, Bracket b) {
  Float80 nearResidual = SampleAt(v, b.Near).Residual;
  Sample far = SampleAt(v, b.Far);
  for (;;) {
    const Float80 mid = b.Near + (b.Far - b.Near) / 2;
    if (mid == b.Near || mid == b.Far) break;
    const Sample s = SampleAt(v, mid);
    if (!s.Faulted && s.Residual == 0) return {mid};
    if (!s.Faulted && SignOf(s.Residual) == b.Sign) {
      b.Near = mid;
      nearResidual = s.Residual;
    } else {
      b.Far = mid;
      far = s;
    }
  }
  if (far.Faulted) return {0, Fault::Overflow};
  return {std::fabs(far.Residual) < std::fabs(nearResidual) ? b.Far : b.Near};
}

// The root of the residual on the monthly rate, by the walk and bisection above. With no
// months there is no residual to search: the iteration has already met the division by zero
// that says so, and its fault is given back.
Result<Float80> SearchRate(const LoanValues& v, Fault newton) {
  try {
    const Float80 n = ToFloat80(ToFloat48(Mul(v.Years, 12)));
    if (n == 0) return {0, newton != Fault::None ? newton : Fault::NoRate};
    const Float80 ratio = Div(v.LoanAmount, v.Payment);
    if (n > 0 && ratio <= 0) return {0, Fault::NoRate};
    const Float80 r0 = RateResidualAt(v, 0);
    if (r0 == 0) return {0};
    Bracket b;
    if (n > 0) {
      // The residual falls with the rate: the root lies above 0 exactly when r0 > 0.
      if (!Walk(v, r0, r0 > 0, true, b)) return {0, Fault::NoRate};
    } else if (!Walk(v, r0, true, false, b) && !Walk(v, r0, false, false, b)) {
      return {0, Fault::NoRate};
    }
    return Bisect(v, b);
  } catch (const FaultError& fault) {
    return {0, fault.Kind};
  }
}

}  // namespace

Fault DetermineRate(LoanValues& v, RateStatistics* stats) {
  LoanValues trial = v;
  Float80 lastIterate = 0;
  const Fault newton = SolveRate(
      trial, stats, [&lastIterate](const RatePass& pass) { lastIterate = pass.NextRate; },
      kMaxPasses);
  if (newton == Fault::None && CloseToRoot(v, lastIterate)) {
    v.AnnualRate = trial.AnnualRate;
    return Fault::None;
  }
  const Result<Float80> monthly = SearchRate(v, newton);
  if (!monthly) return monthly.Error;
  try {
    v.AnnualRate = YearlyPercent(monthly.Value);
  } catch (const FaultError& fault) {
    return fault.Kind;
  }
  return Fault::None;
}

}  // namespace Arithmetic
