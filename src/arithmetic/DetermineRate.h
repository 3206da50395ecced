// The interest rate from the other three loan values: SolveRate first, and a bracketing
// search for the root of the same residual where the iteration does not give it.
#pragma once

#include "arithmetic/LoanValues.h"

namespace Arithmetic {

// DetermineRate: SolveRate within 10 000 passes, accepted where its result leaves a residual
// close to 0; otherwise a safeguarded bracketing search for the root of the same residual.
// Payment 699.21, LoanAmount 100000, Years 30 give 7.49993415780855 (the iteration faults in
// pass 2 and the search finds it); NoRate where no rate exists.
Result<Float80> DetermineRate(const LoanValues& v) noexcept;

}  // namespace Arithmetic
