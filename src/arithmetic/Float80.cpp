// Ln and Exp on Float80, correctly rounded, with the faults that bound their domains, and the
// setting of the x87 unit's precision and rounding.
#include "arithmetic/Float80.h"

#include <fpu_control.h>

#include <cfenv>
#include <cstdint>

#include "arithmetic/Float80Bits.h"
#include "arithmetic/LnExp.h"

namespace Arithmetic {

namespace {

// ln 2 rounded to Float80; scaling it by a power of two is exact.
constexpr Float80 kLn2 = 0.6931471805599453094172321214581765680755L;
// Beyond 16384 ln 2 (about 11356.52) e^x leaves the Float80 range, and e^-x its normal range.
constexpr Float80 kExpOverflowLimit = 16384 * kLn2;
// From 32768 ln 2 (about 22713.05) on, the argument is out of the exponential's reach.
constexpr Float80 kExpInvalidLimit = 32768 * kLn2;

// The fields of a positive normal constant, worked out at compile time (scaling by 2 is exact).
// FieldsOfConstant(1.5) gives {false, 16383, 0xC000000000000000}.
constexpr Float80Fields FieldsOfConstant(Float80 x) {
  int biased = kFloat80Bias;
  for (; x >= 2; x /= 2) ++biased;
  for (; x < 1; x *= 2) --biased;
  return {false, biased, static_cast<std::uint64_t>(x * 0x1p63L)};
}
constexpr Float80Fields kExpOverflowLimitFields = FieldsOfConstant(kExpOverflowLimit);
constexpr Float80Fields kExpInvalidLimitFields = FieldsOfConstant(kExpInvalidLimit);
static_assert(kExpOverflowLimitFields.Significand == kExpInvalidLimitFields.Significand &&
              kExpOverflowLimitFields.BiasedExponent == kFloat80Bias + 13);

// IsInfinity({true, 0x7FFF, 0x8000000000000000}) is true: -inf.
bool IsInfinity(Float80Fields f) {
  return f.BiasedExponent == kFloat80MaxBiasedExponent && f.Significand == kFloat80IntegerBit;
}

// IsZero({true, 0, 0}) is true: -0.
bool IsZero(Float80Fields f) { return f.BiasedExponent == 0 && f.Significand == 0; }

// A finite value the x87 unit accepts: zero, a denormal, or a value with its integer bit set.
// IsFinite({false, 16383, 0x4000000000000000}) is false: no valid encoding (an unnormal).
bool IsFinite(Float80Fields f) {
  if (f.BiasedExponent == kFloat80MaxBiasedExponent) return false;
  return f.BiasedExponent == 0 || (f.Significand & kFloat80IntegerBit) != 0;
}

// |a| > |b| for a finite or infinite a and a normal b: such fields order as their magnitudes.
// MagnitudeAbove({true, 16384, 0x8000000000000000}, {false, 16383, 0xC000000000000000}) is
// true: |-2| > 1.5.
bool MagnitudeAbove(Float80Fields a, Float80Fields b) {
  if (a.BiasedExponent != b.BiasedExponent) return a.BiasedExponent > b.BiasedExponent;
  return a.Significand > b.Significand;
}

}  // namespace

void EnforceArithmeticRules() {
  fpu_control_t word;
  _FPU_GETCW(word);
  word = static_cast<fpu_control_t>((word & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_EXTENDED |
                                    _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_ZM | _FPU_MASK_OM |
                                    _FPU_MASK_UM | _FPU_MASK_PM);
  _FPU_SETCW(word);
  std::fesetround(FE_TONEAREST);
}

// The domain checks test the fields, which LnNearest and ExpNearest take anyway: integer tests
// on them cost less than loading the value into the x87 unit to compare it.
Float80 Ln(Float80 x) {
  const Float80Fields f = SplitFloat80(x);
  if (IsInfinity(f) && !f.Negative) Raise(Fault::Overflow);
  if (f.Negative || IsZero(f) || !IsFinite(f)) Raise(Fault::InvalidOperation);  // also a NaN
  return JoinFloat80(LnNearest(f));
}

Float80 Exp(Float80 x) {
  const Float80Fields f = SplitFloat80(x);
  if (!IsFinite(f) && !IsInfinity(f)) Raise(Fault::InvalidOperation);  // a NaN
  if (!MagnitudeAbove(kExpInvalidLimitFields, f)) Raise(Fault::InvalidOperation);
  if (MagnitudeAbove(f, kExpOverflowLimitFields)) Raise(Fault::Overflow);
  const Float80Fields r = ExpNearest(f);
  if (r.BiasedExponent == kFloat80MaxBiasedExponent) Raise(Fault::Overflow);
  return JoinFloat80(r);
}

}  // namespace Arithmetic
