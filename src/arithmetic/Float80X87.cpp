// The x87 backend's Ln, Exp and rounding to an integer, with the faults that bound their
// domains, and the setting of the x87 unit's precision and rounding.
#include <fpu_control.h>

#include <cfenv>
#include <cmath>

#include "arithmetic/Float80.h"

namespace Arithmetic {

namespace {

// ln 2 rounded to Float80; scaling it by a power of two is exact.
constexpr long double kLn2 = 0.6931471805599453094172321214581765680755L;
// Beyond 16384 ln 2 (about 11356.52) e^x leaves the Float80 range, and e^-x its normal range.
constexpr long double kExpOverflowLimit = 16384 * kLn2;
// From 32768 ln 2 (about 22713.05) on, the argument is out of the exponential's reach.
constexpr long double kExpInvalidLimit = 32768 * kLn2;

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

Result<Float80> TryLn(Float80 x) noexcept {
  if (!(x.X > 0)) return {0, Fault::InvalidOperation};  // also a NaN
  if (std::isinf(x.X)) return {0, Fault::Overflow};
  return {Float80::Of(std::log(x.X))};
}

Result<Float80> TryExp(Float80 x) noexcept {
  if (std::isnan(x.X)) return {0, Fault::InvalidOperation};
  const long double magnitude = std::fabs(x.X);
  if (magnitude >= kExpInvalidLimit) return {0, Fault::InvalidOperation};
  if (magnitude > kExpOverflowLimit) return {0, Fault::Overflow};
  const long double r = std::exp(x.X);
  if (!std::isfinite(r)) return {0, Fault::Overflow};
  return {Float80::Of(r)};
}

Float80 RoundToInteger(Float80 x) { return Float80::Of(std::nearbyint(x.X)); }

}  // namespace Arithmetic
