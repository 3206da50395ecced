// The plain Newton iteration for the interest rate: start at 10 % a month, slope by a central
// difference over +-0.001, stop once an iterate moves by 0.00001 or less, with no safeguard
// against an iterate that leaves the root's side or ends far from it.
#include "arithmetic/SolveRate.h"

#include "arithmetic/Float80Literal.h"
#include "arithmetic/RateResidual.h"
#include "arithmetic/SolveRateTestHooks.h"

namespace Arithmetic {
namespace {

constexpr Float80 kStep = 0.001_f80;
constexpr Float80 kDivisor = 0.002_f80;  // twice kStep, exactly: both are the nearest Float80

// Throws FaultError.
RatePass Pass(const RateTerms& t, Float80 prevRate) {
  const Float80 onePlus = Add(prevRate, kOne);
  const Float80 residualPlus = RateResidual(t, Add(onePlus, kStep), Add(prevRate, kStep));
  const Float80 residualMinus = RateResidual(t, Sub(onePlus, kStep), Sub(prevRate, kStep));
  const Float80 f = RateResidual(t, onePlus, prevRate);
  const Float80 s = Div(Sub(residualPlus, residualMinus), kDivisor);
  return RatePass{prevRate, f, s, Sub(prevRate, Div(f, s))};
}

}  // namespace

Result<RatePass> NewtonPass(const LoanValues& v, Float80 prevRate) noexcept {
  const RateTerms t = RateTermsOf(v);
  return Guarded([&] { return Pass(t, prevRate); });
}

// The passes run inside one fault boundary; what they have counted and seen stays in `out`
// when one of them faults. The terms every residual shares are formed once, before the first
// pass; a fault among them surfaces in the first residual that uses the term.
RateOutcome SolveRate(const LoanValues& v, std::optional<int> maxPasses) noexcept {
  return SolveRateOn(RateTermsOf(v), maxPasses);
}

RateOutcome SolveRateOn(const RateTerms& t, std::optional<int> maxPasses) noexcept {
  RateOutcome out;
  const Result<Float80> yearly = Guarded([&] {
    Float80 rate = kRateStart;
    Float80 prevRate = 0;
    while (Abs(Sub(rate, prevRate)) > kRateTolerance) {
      if (maxPasses && out.Passes == *maxPasses) Raise(Fault::NoRate);
      ++out.Passes;
      prevRate = rate;
      rate = Pass(t, prevRate).NextRate;
      out.FinalIterate = rate;
      if (out.Passes == 1) out.FirstIterate = rate;
    }
    return YearlyPercent(rate);
  });
  out.AnnualRate = yearly.Value;
  out.Error = yearly.Error;
  return out;
}

}  // namespace Arithmetic
