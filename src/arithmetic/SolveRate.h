// The yearly interest rate, found from Payment, LoanAmount and Years: one pass of the Newton
// iteration, the plain iteration from 0.1 a month to its stopping step, and the rate as F3
// determines it.
#pragma once

#include <optional>

#include "arithmetic/Float80Literal.h"
#include "arithmetic/LoanValues.h"

namespace Arithmetic {

// Where the iteration starts (0.1 a month) and when it stops: an iterate that moves by
// kRateTolerance or less.
inline constexpr Float80 kRateStart = 0.1_f80;
inline constexpr Float80 kRateTolerance = 0.00001_f80;

// One pass of the Newton iteration, from the monthly iterate PrevRate.
struct RatePass {
  Float80 PrevRate;  // the iterate the pass started from (a monthly fraction)
  Float80 Residual;  // the centre residual f at PrevRate
  Float80 Slope;     // the central-difference slope s over PrevRate +- 0.001
  Float80 NextRate;  // PrevRate - f / s
};

// NewtonPass(v, 0.1) with LoanAmount 10000, Payment 1000, Years 1 gives the residual
// -3.18630817709, the slope -33.3776050051 and the next iterate 0.0045375431638205834; or the
// fault the pass met.
Result<RatePass> NewtonPass(const LoanValues& v, Float80 prevRate) noexcept;

// What the iteration ended with.
struct RateOutcome {
  Float80 AnnualRate = 0;     // percent per year; 0 unless Error is None
  int Passes = 0;             // passes begun: after a fault, the pass that met it
  Float80 FirstIterate = 0;   // the iterate after pass 1 (0 if pass 1 faulted)
  Float80 FinalIterate = 0;   // the monthly iterate after the last completed pass
  Fault Error = Fault::None;  // NoRate where the bound was reached
  explicit operator bool() const { return Error == Fault::None; }
};

// SolveRate: the plain Newton iteration with a central-difference slope, with no safeguard:
// NewtonPass from kRateStart until an iterate moves by kRateTolerance or less, the result in
// percent per year. maxPasses, where given, bounds the passes: reaching it is Fault::NoRate.
// LoanAmount 10000, Payment 1000, Years 1 give 35.074248927282094 % after 5 passes.
RateOutcome SolveRate(const LoanValues& v, std::optional<int> maxPasses = std::nullopt) noexcept;

// How F3 found the rate: the iteration, and whether the bracketing search gave the result.
struct RateDetermination {
  Result<Float80> Rate;   // percent per year, or the fault (NoRate where no rate exists)
  RateOutcome Iteration;  // SolveRate within its 10 000 passes
  bool Searched = false;  // the iteration's result was not accepted
};

// DetermineRate: what F3 runs. SolveRate within 10 000 passes, accepted where its result
// leaves a residual close to 0; otherwise a safeguarded bracketing search for the root of the
// same residual. Payment 699.21, LoanAmount 100000, Years 30 give 7.49993415780855 (the
// iteration faults in pass 2 and the search finds it).
Result<Float80> DetermineRate(const LoanValues& v) noexcept;
RateDetermination DetermineRateInDetail(const LoanValues& v) noexcept;

}  // namespace Arithmetic
