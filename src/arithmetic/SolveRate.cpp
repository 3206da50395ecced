// The Newton iteration for the interest rate, exactly as designed: start at 10 % a month,
// slope by a central difference over +-0.001, stop once an iterate moves by 0.00001 or less.
// The iterate is kept in locals; AnnualRate receives only the final yearly percentage, so a
// fault or the pass bound leaves the loan values as they were.
#include <cmath>

#include "arithmetic/RateResidual.h"
#include "arithmetic/SolveRate.h"

namespace Arithmetic {
namespace {

constexpr Float80 kStart = 0.1L;
constexpr Float80 kTolerance = 0.00001L;
constexpr Float80 kStep = 0.001L;
constexpr Float80 kDivisor = 0.002L;  // twice kStep, exactly: both are the nearest Float80

}  // namespace

// Statistics count every pass begun: after a fault, Passes is the number of the pass that met
// it (2 for LoanAmount 100000, Payment 699.21, Years 30), and FirstIterate is set once pass 1
// has completed.
Fault SolveRate(LoanValues& v, RateStatistics* stats, const RateObserver& observer,
                int maxPasses) {
  RateStatistics local;
  Fault result = Fault::None;
  try {
    Float80 rate = kStart;
    Float80 prevRate = 0;
    while (std::fabs(Sub(rate, prevRate)) > kTolerance) {
      if (maxPasses > 0 && local.Passes == maxPasses) Raise(Fault::NoRate);
      ++local.Passes;
      prevRate = rate;
      const Float80 onePlus = Add(prevRate, 1);
      const Float80 residualPlus = RateResidual(v, Add(onePlus, kStep), Add(prevRate, kStep));
      const Float80 residualMinus = RateResidual(v, Sub(onePlus, kStep), Sub(prevRate, kStep));
      const Float80 f = RateResidual(v, onePlus, prevRate);
      const Float80 s = Div(Sub(residualPlus, residualMinus), kDivisor);
      rate = Sub(prevRate, Div(f, s));
      if (local.Passes == 1) local.FirstIterate = rate;
      if (observer) observer(RatePass{local.Passes, prevRate, f, s, rate});
    }
    v.AnnualRate = YearlyPercent(rate);
  } catch (const FaultError& fault) {
    result = fault.Kind;
  }
  if (stats) *stats = local;
  return result;
}

}  // namespace Arithmetic
