// Ln and Exp of a Float80 through GNU MPFR at 64-bit precision: MPFR rounds its result
// correctly to the precision asked, and with the exponent range set to the x87 one and the
// result subnormalized, it rounds below the normal range as gradual underflow does.
#include "arithmetic/LnExpMpfr.h"

#include <cstdint>

#include "arithmetic/MpfrFields.h"

namespace Arithmetic {

namespace {

constexpr int kSignificandBits = 64;
// MPFR writes a value as f 2^e with f in [1/2, 1). The smallest Float80 denormal is
// 2^-16445 = 1/2 2^-16444; the largest finite value lies below 2^16384.
constexpr mpfr_exp_t kMpfrMinExponent = -16444;
constexpr mpfr_exp_t kMpfrMaxExponent = 16384;
// The value of the lowest significand bit of a denormal: 2^(1 - 16383 - 63).
constexpr int kDenormalScale = 1 - kFloat80Bias - 63;

constexpr Float80Fields kQuietNaN{false, kFloat80MaxBiasedExponent, 0xC000000000000000};

// The fields of v, which already holds a Float80 value (zero, infinity, NaN, normal, or a
// denormal with no more bits than the format keeps): 2^-16445 gives {false, 0, 1}.
Float80Fields FieldsOf(const mpfr_t v) {
  const bool negative = mpfr_signbit(v) != 0;
  if (mpfr_nan_p(v)) return kQuietNaN;
  if (mpfr_inf_p(v)) return {negative, kFloat80MaxBiasedExponent, kFloat80IntegerBit};
  if (mpfr_zero_p(v)) return {negative, 0, 0};
  const mpfr_exp_t e = mpfr_get_exp(v);
  int biased = static_cast<int>(e - 1 + kFloat80Bias);
  mpfr_t scaled;
  mpfr_init2(scaled, kSignificandBits);
  mpfr_abs(scaled, v, MPFR_RNDN);
  if (biased >= 1) {
    mpfr_mul_2si(scaled, scaled, kSignificandBits - static_cast<long>(e), MPFR_RNDN);
  } else {
    mpfr_mul_2si(scaled, scaled, -kDenormalScale, MPFR_RNDN);
    biased = 0;
  }
  const std::uint64_t significand = mpfr_get_uj(scaled, MPFR_RNDN);
  mpfr_clear(scaled);
  return {negative, biased, significand};
}

// f(x) rounded to the Float80 format, denormals as gradual underflow gives them:
// Evaluate(mpfr_exp, {false, 16383, 0x8000000000000000}) gives e, {false, 16384, 0xADF85458A2BB4A9B}.
Float80Fields Evaluate(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), Float80Fields x) {
  mpfr_t a;
  mpfr_t r;
  mpfr_init2(a, kSignificandBits);
  mpfr_init2(r, kSignificandBits);
  if (x.BiasedExponent == kFloat80MaxBiasedExponent) {
    if ((x.Significand << 1) != 0) {
      mpfr_set_nan(a);
    } else {
      mpfr_set_inf(a, x.Negative ? -1 : 1);
    }
  } else {
    SetFromFields(a, x);
  }
  const mpfr_exp_t savedMin = mpfr_get_emin();
  const mpfr_exp_t savedMax = mpfr_get_emax();
  mpfr_set_emin(kMpfrMinExponent);
  mpfr_set_emax(kMpfrMaxExponent);
  int inexact = f(r, a, MPFR_RNDN);
  inexact = mpfr_check_range(r, inexact, MPFR_RNDN);
  mpfr_subnormalize(r, inexact, MPFR_RNDN);
  mpfr_set_emin(savedMin);
  mpfr_set_emax(savedMax);
  const Float80Fields result = FieldsOf(r);
  mpfr_clear(a);
  mpfr_clear(r);
  return result;
}

}  // namespace

Float80Fields LnByMpfr(Float80Fields x) { return Evaluate(mpfr_log, x); }

Float80Fields ExpByMpfr(Float80Fields x) { return Evaluate(mpfr_exp, x); }

}  // namespace Arithmetic
