// The x87 backend: EnforceArithmeticRules puts 64-bit precision and round-to-nearest back in
// force, whatever the x87 unit was left in.
#include <gtest/gtest.h>

#include <fpu_control.h>

#include "arithmetic/Float80.h"
#include "arithmetic/TypedLoan.h"

namespace {

using Arithmetic::Float80;

// 1 + 2^-60 survives (it would not at double precision), and three quarters of a last place
// rounds up (it would not when rounding toward zero). The operands are read at run time, so
// that the sums are formed by the unit under the rules in force and not by the compiler.
TEST(EnforceArithmeticRules, RestoresFullPrecisionAndRoundToNearest) {
  const Float80 one = TestSupport::Decimal("1");
  const Float80 tiny = Arithmetic::Scale(one, -60);
  const Float80 threeQuarters = Arithmetic::Scale(TestSupport::Decimal("3"), -65);
  fpu_control_t word;
  _FPU_GETCW(word);
  const fpu_control_t saved = word;
  word = static_cast<fpu_control_t>((word & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_DOUBLE |
                                    _FPU_RC_ZERO);
  _FPU_SETCW(word);

  Arithmetic::EnforceArithmeticRules();
  const Float80 withTiny = Arithmetic::Add(one, tiny);
  const Float80 rounded = Arithmetic::Add(one, threeQuarters);
  _FPU_SETCW(saved);

  EXPECT_NE(withTiny, 1);
  EXPECT_EQ(rounded, Arithmetic::Add(1, Arithmetic::Scale(1, -63)));
}

}  // namespace
