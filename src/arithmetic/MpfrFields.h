// A Float80's fields as a GNU MPFR number: the one bridge from the format to MPFR that the
// MPFR fallback of Ln and Exp and the tests' MPFR reference both take.
#pragma once

// stdint.h before mpfr.h makes MPFR declare its uintmax_t functions.
#include <stdint.h>  // NOLINT

#include <mpfr.h>

#include "arithmetic/Float80Fields.h"

namespace Arithmetic {

// The exact value of the fields, into v, which has 64 bits of precision or more: {true, 16383,
// 0xC000000000000000} gives -1.5, the denormal {false, 0, 1} gives 2^-16445, and zero keeps its
// sign. An infinity's or a NaN's fields read as a finite number: callers deal with those first.
void SetFromFields(mpfr_t v, Float80Fields x);

}  // namespace Arithmetic
