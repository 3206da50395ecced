// The x87 backend's setting of the x87 unit's precision and rounding.
#include <fpu_control.h>

#include <cfenv>
#include <cmath>

#include "arithmetic/Float80.h"

namespace Arithmetic {

void EnforceArithmeticRules() {
  fpu_control_t word;
  _FPU_GETCW(word);
  word = static_cast<fpu_control_t>((word & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_EXTENDED |
                                    _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_ZM | _FPU_MASK_OM |
                                    _FPU_MASK_UM | _FPU_MASK_PM);
  _FPU_SETCW(word);
  std::fesetround(FE_TONEAREST);
}

}  // namespace Arithmetic
