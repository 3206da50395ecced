// Ln and Exp: their values within a unit in the last place and the faults at the edges of
// their domains.
#include <gtest/gtest.h>

#include <fpu_control.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "arithmetic/Float80.h"
#include "arithmetic/MakeFloat80.h"

namespace {

using Arithmetic::Fault;
using Arithmetic::Float80;

Fault FaultOf(Float80 (*f)(Float80), Float80 x) {
  try {
    f(x);
    return Fault::None;
  } catch (const Arithmetic::FaultError& e) {
    return e.Kind;
  }
}

struct DomainCase {
  const char* Name;
  Float80 (*Function)(Float80);
  Float80 Argument;
  Fault Expected;
};

const DomainCase kDomainCases[] = {
    {"LnOfZero", Arithmetic::Ln, 0, Fault::InvalidOperation},
    {"LnOfMinusZero", Arithmetic::Ln, -0.0L, Fault::InvalidOperation},
    {"LnOfNegative", Arithmetic::Ln, -1, Fault::InvalidOperation},
    {"LnOfDenormal", Arithmetic::Ln, TestSupport::MakeRawFloat80(false, 0, 1), Fault::None},
    {"LnOfLargest", Arithmetic::Ln, LDBL_MAX, Fault::None},
    {"LnOfInfinity", Arithmetic::Ln, HUGE_VALL, Fault::Overflow},
    {"LnOfMinusInfinity", Arithmetic::Ln, -HUGE_VALL, Fault::InvalidOperation},
    {"LnOfNaN", Arithmetic::Ln, std::numeric_limits<Float80>::quiet_NaN(), Fault::InvalidOperation},
    {"ExpOfNaN", Arithmetic::Exp, std::numeric_limits<Float80>::quiet_NaN(), Fault::InvalidOperation},
    {"ExpOfInfinity", Arithmetic::Exp, HUGE_VALL, Fault::InvalidOperation},
    {"ExpOfMinusInfinity", Arithmetic::Exp, -HUGE_VALL, Fault::InvalidOperation},
    {"ExpOfLimit", Arithmetic::Exp, 16384 * 0.6931471805599453094172321214581765680755L, Fault::Overflow},
    {"ExpJustInside", Arithmetic::Exp, 11356.52L, Fault::None},
    {"ExpJustInsideBelow", Arithmetic::Exp, -11356.52L, Fault::None},
    {"ExpJustBeyond", Arithmetic::Exp, 11356.53L, Fault::Overflow},
    {"ExpJustBeyondBelow", Arithmetic::Exp, -11356.53L, Fault::Overflow},
    {"ExpBeforeInvalid", Arithmetic::Exp, 22713.04L, Fault::Overflow},
    {"ExpFromInvalid", Arithmetic::Exp, 22713.05L, Fault::InvalidOperation},
    {"ExpFromInvalidBelow", Arithmetic::Exp, -22713.05L, Fault::InvalidOperation},
};

TEST(LnExp, DomainFaults) {
  for (const DomainCase& c : kDomainCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FaultOf(c.Function, c.Argument), c.Expected);
  }
}

TEST(LnExp, WithinAUnitInTheLastPlace) {
  // ln 2 and e, each rounded to Float80.
  const Float80 ln2 = 0.6931471805599453094172321214581765680755L;
  const Float80 e = 2.7182818284590452353602874713526624977572L;
  EXPECT_LE(std::fabs(Arithmetic::Ln(2) - ln2), std::nextafter(ln2, 1.0L) - ln2);
  EXPECT_LE(std::fabs(Arithmetic::Exp(1) - e), std::nextafter(e, 3.0L) - e);
  EXPECT_EQ(Arithmetic::Ln(1), 0);
  EXPECT_EQ(Arithmetic::Exp(0), 1);
}

}  // namespace

namespace {

// Whatever precision and rounding the x87 unit was left in, the rules afterwards are 64-bit
// precision and round to nearest: 1 + 2^-60 survives (it would not at double precision), and
// three quarters of a last place rounds up (it would not when rounding toward zero).
TEST(EnforceArithmeticRules, RestoresFullPrecisionAndRoundToNearest) {
  fpu_control_t word;
  _FPU_GETCW(word);
  const fpu_control_t saved = word;
  word = static_cast<fpu_control_t>((word & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_DOUBLE |
                                    _FPU_RC_ZERO);
  _FPU_SETCW(word);

  Arithmetic::EnforceArithmeticRules();
  volatile Float80 one = 1;
  volatile Float80 tiny = std::ldexp(Float80{1}, -60);
  volatile Float80 threeQuarters = std::ldexp(Float80{3}, -65);
  const Float80 withTiny = one + tiny;
  const Float80 rounded = one + threeQuarters;
  _FPU_SETCW(saved);

  EXPECT_NE(withTiny, 1);
  EXPECT_EQ(rounded, 1 + std::ldexp(Float80{1}, -63));
}

}  // namespace
