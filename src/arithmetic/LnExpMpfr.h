// Ln and Exp of a Float80 through GNU MPFR: correctly rounded to the x87 format, with its
// exponent range and its denormals. The reference for the fast path and its fallback.
#pragma once

#include "arithmetic/Float80Fields.h"

namespace Arithmetic {

// LnByMpfr({false, 16384, 0x8000000000000000}) (ln 2) gives {false, 16382, 0xB17217F7D1CF79AC}.
// 0 gives -inf, x < 0 and NaNs a NaN, +inf gives +inf.
Float80Fields LnByMpfr(Float80Fields x);

// ExpByMpfr({true, 16396, 0xB17217F7D1CF79AC}) (-16384 ln 2, rounded up) gives the denormal
// {false, 0, 0x1FFFFFFFFFFFFE4F}; beyond the range it gives +inf or +0.
Float80Fields ExpByMpfr(Float80Fields x);

}  // namespace Arithmetic
