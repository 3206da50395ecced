// Correctly rounded natural logarithm and exponential on the fields of a Float80: the result
// is the Float80 nearest to the exact value (ties to even), computed in integer arithmetic
// alone, so every machine gives the same bits. A fast path in 128-bit fixed point answers
// almost every call; where its error bound cannot decide the rounding, MPFR does.
#pragma once

#include "arithmetic/Float80Fields.h"

namespace Arithmetic {

// LnNearest(x) is ln x rounded to nearest, for finite x > 0, denormals included.
// LnNearest({false, 16384, 0x8000000000000000}) (ln 2) gives {false, 16382, 0xB17217F7D1CF79AC};
// LnNearest of 1 gives +0. Other arguments give what MPFR gives (a NaN for x < 0, +inf for +inf).
Float80Fields LnNearest(Float80Fields x);

// ExpNearest(x) is e^x rounded to nearest, for |x| <= 16384 ln 2 (about 11356.52) and a little
// beyond: a result past the largest Float80 is +inf, one below the normal range is a denormal
// (gradual underflow) or 0. ExpNearest of 1 gives {false, 16384, 0xADF85458A2BB4A9B} (e).
Float80Fields ExpNearest(Float80Fields x);

}  // namespace Arithmetic
