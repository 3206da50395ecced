// Ln and Exp on Float80, correctly rounded, with the faults that bound their domains, and the
// setting of the x87 unit's precision and rounding.
#include "arithmetic/Float80.h"

#include <fpu_control.h>

#include <cfenv>
#include <cmath>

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

Float80 Ln(Float80 x) {
  if (!(x > 0)) Raise(Fault::InvalidOperation);  // also a NaN
  if (std::isinf(x)) Raise(Fault::Overflow);
  return JoinFloat80(LnNearest(SplitFloat80(x)));
}

Float80 Exp(Float80 x) {
  if (std::isnan(x)) Raise(Fault::InvalidOperation);
  const Float80 magnitude = std::fabs(x);
  if (magnitude >= kExpInvalidLimit) Raise(Fault::InvalidOperation);
  if (magnitude > kExpOverflowLimit) Raise(Fault::Overflow);
  const Float80 r = JoinFloat80(ExpNearest(SplitFloat80(x)));
  if (!std::isfinite(r)) Raise(Fault::Overflow);
  return r;
}

}  // namespace Arithmetic
