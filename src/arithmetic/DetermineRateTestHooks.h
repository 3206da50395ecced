// For the tests only: DetermineRate with the course it took, so that a test can tell whether
// the iteration or the search gave the rate. The program calls DetermineRate and never this.
#pragma once

#include "arithmetic/LoanValues.h"
#include "arithmetic/SolveRate.h"

namespace Arithmetic {

// How DetermineRate found the rate: the iteration, and whether the bracketing search gave the
// result.
struct RateDetermination {
  Result<Float80> Rate;   // percent per year, or the fault (NoRate where no rate exists)
  RateOutcome Iteration;  // SolveRate within its 10 000 passes
  bool Searched = false;  // the iteration's result was not accepted
};

// DetermineRateInDetail(v).Rate is DetermineRate(v).
RateDetermination DetermineRateInDetail(const LoanValues& v) noexcept;

}  // namespace Arithmetic
