// For the tests only: one pass of SolveRate's Newton iteration on its own, so that a test can
// follow the iteration pass by pass. The program calls SolveRate and never this.
#pragma once

#include "arithmetic/LoanValues.h"

namespace Arithmetic {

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

}  // namespace Arithmetic
