// A Float80's fields as a GNU MPFR number, exactly: the significand scaled by its power of two.
#include "arithmetic/MpfrFields.h"

#include <cassert>

namespace Arithmetic {

void SetFromFields(mpfr_t v, Float80Fields x) {
  assert(x.BiasedExponent != kFloat80MaxBiasedExponent);
  // A denormal's (exponent field 0) lowest bit is worth as much as that of exponent field 1.
  const int scale = (x.BiasedExponent == 0 ? 1 : x.BiasedExponent) - kFloat80Bias - 63;
  mpfr_set_uj_2exp(v, x.Significand, scale, MPFR_RNDN);
  if (x.Negative) mpfr_neg(v, v, MPFR_RNDN);
}

}  // namespace Arithmetic
