// The x87 unit's control word as the program's arithmetic rules want it: 64-bit precision,
// round to nearest, ties to even, every fault masked (each checked operation looks at its own
// result). x86-64 only; the x87 backend puts it in force at start-up, and the tests that
// measure the software Float80 against the unit put it in force on the unit itself.
#pragma once

#include <fpu_control.h>

namespace Arithmetic {

inline void PutX87RulesInForce() {
  fpu_control_t word;
  _FPU_GETCW(word);
  word = static_cast<fpu_control_t>((word & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_EXTENDED |
                                    _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_ZM | _FPU_MASK_OM |
                                    _FPU_MASK_UM | _FPU_MASK_PM);
  _FPU_SETCW(word);
}

}  // namespace Arithmetic
