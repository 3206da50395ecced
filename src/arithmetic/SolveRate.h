// The yearly interest rate, found from Payment, LoanAmount and Years.
#pragma once

#include <functional>

#include "arithmetic/LoanValues.h"

namespace Arithmetic {

// One pass of the Newton iteration, as a test or a benchmark may watch it.
struct RatePass {
  int Number;             // counted from 1
  Float80 PrevRate;       // the iterate the pass started from (a monthly fraction)
  Float80 Residual;       // the centre residual f at PrevRate
  Float80 Slope;          // the central-difference slope s
  Float80 NextRate;       // PrevRate - f / s
};

struct RateStatistics {
  int Passes = 0;              // passes run
  Float80 FirstIterate = 0;    // the iterate after pass 1
};

using RateObserver = std::function<void(const RatePass&)>;

// SolveRate: the Newton iteration with a central-difference slope, exactly as designed: start
// at 0.1 a month, stop when an iterate moves by 0.00001 or less, store the result in percent
// per year. Reads LoanAmount, Payment, Years; stores AnnualRate only when it ends without a
// fault. maxPasses bounds the passes (0: no bound; reaching the bound is Fault::NoRate).
Fault SolveRate(LoanValues& v, RateStatistics* stats = nullptr,
                const RateObserver& observer = {}, int maxPasses = 0);

// DetermineRate: what F3 runs. SolveRate within 10 000 passes, accepted where its result
// leaves a residual close to 0; otherwise a safeguarded bracketing search for the root of the
// same residual. Stores AnnualRate, or returns the fault (Fault::NoRate where no rate exists)
// and leaves every value untouched.
Fault DetermineRate(LoanValues& v, RateStatistics* stats = nullptr);

}  // namespace Arithmetic
