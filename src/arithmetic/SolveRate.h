// The yearly interest rate, found from Payment, LoanAmount and Years by the Newton iteration
// with a central-difference slope: SolveRate on the loan values, SolveRateOn on the residual's
// terms already formed.
#pragma once

#include <optional>

#include "arithmetic/Float80Literal.h"
#include "arithmetic/LoanValues.h"
#include "arithmetic/RateResidual.h"

namespace Arithmetic {

// Where the iteration starts (0.1 a month) and when it stops: an iterate that moves by
// kRateTolerance or less.
inline constexpr Float80 kRateStart = 0.1_f80;
inline constexpr Float80 kRateTolerance = 0.00001_f80;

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

// SolveRate on terms already formed: the same passes, for a caller that has the terms anyway
// (DetermineRate, which searches on the same residual afterwards).
RateOutcome SolveRateOn(const RateTerms& t, std::optional<int> maxPasses) noexcept;

}  // namespace Arithmetic
