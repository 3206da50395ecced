// Ln and Exp: their values within a unit in the last place and the faults at the edges of
// their domains; the decimal constants and the decimal reference, exact against the fields
// and against MPFR's reading of seeded random decimals; the named operations where they
// differ from plain arithmetic (signed zeros, ties, NaNs).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

// stdint.h before mpfr.h makes MPFR declare its uintmax_t functions.
#include <stdint.h>  // NOLINT

#include <mpfr.h>

#include "arithmetic/Float80.h"
#include "arithmetic/Float80Decimal.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/MakeFloat80.h"
#include "arithmetic/MpfrFields.h"
#include "arithmetic/TypedLoan.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Fault;
using Arithmetic::Float80;
using Arithmetic::Float80Fields;
using Arithmetic::Negate;
using TestSupport::MakeFloat80;
using TestSupport::MakeRawFloat80;

struct DomainCase {
  const char* Name;
  // The Try forms return the fault in the result, so one table can serve both functions; noexcept
  // is part of the pointer's type, and a function that may throw cannot be entered here.
  Arithmetic::Result<Float80> (*Function)(const Float80&) noexcept;
  Float80 Argument;
  Fault Expected;
};

const DomainCase kDomainCases[] = {
    {"LnOfZero", Arithmetic::TryLn, 0, Fault::InvalidOperation},
    {"LnOfMinusZero", Arithmetic::TryLn, Negate(0), Fault::InvalidOperation},
    {"LnOfNegative", Arithmetic::TryLn, -1, Fault::InvalidOperation},
    {"LnOfDenormal", Arithmetic::TryLn, MakeRawFloat80(false, 0, 1), Fault::None},
    {"LnOfLargest", Arithmetic::TryLn, TestSupport::LargestFloat80(), Fault::None},
    {"LnOfInfinity", Arithmetic::TryLn, TestSupport::Infinity(), Fault::Overflow},
    {"LnOfMinusInfinity", Arithmetic::TryLn, TestSupport::Infinity(true), Fault::InvalidOperation},
    {"LnOfNaN", Arithmetic::TryLn, TestSupport::QuietNaN(), Fault::InvalidOperation},
    {"ExpOfNaN", Arithmetic::TryExp, TestSupport::QuietNaN(), Fault::InvalidOperation},
    {"ExpOfInfinity", Arithmetic::TryExp, TestSupport::Infinity(), Fault::InvalidOperation},
    {"ExpOfMinusInfinity", Arithmetic::TryExp, TestSupport::Infinity(true),
     Fault::InvalidOperation},
    {"ExpOfLimit", Arithmetic::TryExp, Scale(0.6931471805599453094172321214581765680755_f80, 14),
     Fault::Overflow},
    {"ExpJustInside", Arithmetic::TryExp, 11356.52_f80, Fault::None},
    {"ExpJustInsideBelow", Arithmetic::TryExp, Negate(11356.52_f80), Fault::None},
    {"ExpJustBeyond", Arithmetic::TryExp, 11356.53_f80, Fault::Overflow},
    {"ExpJustBeyondBelow", Arithmetic::TryExp, Negate(11356.53_f80), Fault::Overflow},
    {"ExpBeforeInvalid", Arithmetic::TryExp, 22713.04_f80, Fault::Overflow},
    {"ExpFromInvalid", Arithmetic::TryExp, 22713.05_f80, Fault::InvalidOperation},
    {"ExpFromInvalidBelow", Arithmetic::TryExp, Negate(22713.05_f80), Fault::InvalidOperation},
};

TEST(LnExp, DomainFaults) {
  for (const DomainCase& c : kDomainCases) {
    SCOPED_TRACE(c.Name);
    // Only the fault is compared; the accuracy of the values is the next test's matter.
    EXPECT_EQ(c.Function(c.Argument).Error, c.Expected);
  }
  // The throwing forms raise the same faults.
  EXPECT_THROW(Arithmetic::Ln(0), Arithmetic::FaultError);
  EXPECT_THROW(Arithmetic::Exp(11356.53_f80), Arithmetic::FaultError);
}

TEST(LnExp, WithinAUnitInTheLastPlace) {
  // ln 2 and e, each rounded to Float80.
  const Float80 ln2 = 0.6931471805599453094172321214581765680755_f80;
  const Float80 e = 2.7182818284590452353602874713526624977572_f80;
  // The allowance is one unit in the last place of the expected constant, so a result may be the
  // neighbour of the nearest Float80 but no further off.
  EXPECT_LE(Arithmetic::Abs(Arithmetic::Sub(Arithmetic::Ln(2), ln2)),
            TestSupport::UnitInLastPlace(ln2));
  EXPECT_LE(Arithmetic::Abs(Arithmetic::Sub(Arithmetic::Exp(1), e)),
            TestSupport::UnitInLastPlace(e));
  // These two results are exact in the format, so no allowance is given.
  EXPECT_EQ(Arithmetic::Ln(1), 0);
  EXPECT_EQ(Arithmetic::Exp(0), 1);
}

struct LiteralCase {
  // Used for the trace alone and never parsed; Literal carries the value under test.
  const char* Text;
  Float80 Literal;
  // Sign, exponent with the bias 16383 added, and the full significand with its integer bit in bit
  // 63: 7.5 = 1.875 x 2^2 gives 16385 and 0xF000000000000000.
  Float80Fields Fields;
};

// The nearest Float80, worked out apart with exact integer arithmetic: 0.1 rounds up to
// ...CCCD, 2^-16445 is the smallest denormal, the two integers and the two fractions halfway
// between neighbours round to the even significand, and at either end of the range the 100th
// digit of a decimal on each side of half a unit beyond it decides.
const LiteralCase kLiterals[] = {
    {"0.1", 0.1_f80, {false, 16379, 0xCCCCCCCCCCCCCCCD}},
    {"0.00001", 0.00001_f80, {false, 16366, 0xA7C5AC471B478423}},
    {"7.5", 7.5_f80, {false, 16385, 0xF000000000000000}},
    {"1e18", 1000000000000000000_f80, {false, 16442, 0xDE0B6B3A76400000}},
    {"1e4932", 1e4932_f80, {false, 32766, 0xD72CB2A95C7EF6CD}},
    {"2^-16445", 3.6451995318824746025e-4951_f80, {false, 0, 1}},
    {"0", 0.0_f80, {false, 0, 0}},
    {"2^64+1", 18446744073709551617_f80, {false, 16383 + 64, 0x8000000000000000}},
    {"2^64+3", 18446744073709551619_f80, {false, 16383 + 64, 0x8000000000000002}},
    {"1+2^-64",
     1.0000000000000000000542101086242752217003726400434970855712890625_f80,
     {false, 16383, 0x8000000000000000}},
    {"1+3*2^-64",
     1.0000000000000000001626303258728256651011179201304912567138671875_f80,
     {false, 16383, 0x8000000000000002}},
    {"largest, below half a unit above it",
     1.189731495357231765053511589829488667966254004695567218956499277562499181851727204760449442904570461e4932_f80,
     {false, 32766, 0xFFFFFFFFFFFFFFFF}},
    {"2^-16445, above half of it",
     1.822599765941237301264202966809709908199525407846781671860490243514185844316698868404780354312913603e-4951_f80,
     {false, 0, 1}},
    {"0, below half of 2^-16445",
     1.822599765941237301264202966809709908199525407846781671860490243514185844316698868404780354312913602e-4951_f80,
     {false, 0, 0}},
};

TEST(Float80Decimal, LiteralsAndTheReferenceAreTheNearestFloat80) {
  for (const LiteralCase& c : kLiterals) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Arithmetic::SplitFloat80(c.Literal), c.Fields);
  }
  EXPECT_EQ(Arithmetic::SplitFloat80(TestSupport::Decimal("-0.1")),
            (Float80Fields{true, 16379, 0xCCCCCCCCCCCCCCCD}));
  EXPECT_EQ(TestSupport::Decimal("1e-4952"), 0);  // below half the smallest denormal
  EXPECT_EQ(TestSupport::Decimal("1.2e4932"), TestSupport::Infinity());
  // Just beyond half a unit above the largest, by the 100th digit: the nearest is infinity.
  EXPECT_EQ(
      TestSupport::Decimal("1.18973149535723176505351158982948866796625400469556721895649927756"
                           "2499181851727204760449442904570462e4932"),
      TestSupport::Infinity());
  EXPECT_FALSE(Arithmetic::ParseDecimal("1,5"));
  EXPECT_FALSE(Arithmetic::ParseDecimal("e5"));
}

// Whether MPFR reads text as x: rounded once to 64 bits within the format's exponent range,
// then to the denormals' fixed unit below 2^-16382 (MPFR's emulation of them), an infinity
// beyond the largest.
bool MpfrReadsAs(const std::string& text, Float80 x) {
  const mpfr_exp_t emin = mpfr_get_emin();
  const mpfr_exp_t emax = mpfr_get_emax();
  mpfr_set_emin(-16444);  // 2^-16445, the smallest denormal, is 0.1b x 2^-16444
  mpfr_set_emax(16384);
  mpfr_t read;
  mpfr_t expected;
  mpfr_init2(read, 64);
  mpfr_init2(expected, 64);
  mpfr_subnormalize(read, mpfr_strtofr(read, text.c_str(), nullptr, 10, MPFR_RNDN), MPFR_RNDN);
  const Float80Fields f = Arithmetic::SplitFloat80(x);
  bool same = mpfr_signbit(read) == f.Negative;
  if (Arithmetic::IsInfinityFields(f)) {
    same = same && mpfr_inf_p(read);
  } else {
    Arithmetic::SetFromFields(expected, f);
    same = same && mpfr_equal_p(read, expected);
  }
  mpfr_clear(read);
  mpfr_clear(expected);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return same;
}

// Decimals of 1 to 100 digits drawn at both ends of the range (the infinities, the largest,
// the denormals and zero), around 1 and anywhere between.
TEST(Float80Decimal, ReferenceIsMpfrsNearestOverTheRange) {
  std::mt19937_64 draw(16);
  for (int n = 0; n < 4000; ++n) {
    const int digits = 1 + static_cast<int>(draw() % (n % 3 == 0 ? 100 : 21));
    std::string text = draw() % 2 == 0 ? "-" : "";
    text += static_cast<char>('1' + draw() % 9);
    for (int i = 1; i < digits; ++i) text += static_cast<char>('0' + draw() % 10);
    // The decimal exponent of the value, d.dd... x 10^magnitude.
    int magnitude = 0;
    switch (n % 4) {
      case 0: magnitude = 4920 + static_cast<int>(draw() % 15); break;
      case 1: magnitude = -4953 + static_cast<int>(draw() % 30); break;
      case 2: magnitude = static_cast<int>(draw() % 41) - 20; break;
      default: magnitude = static_cast<int>(draw() % 9887) - 4953; break;
    }
    text += 'e';
    text += std::to_string(magnitude - (digits - 1));
    const Arithmetic::Result<Float80> r = Arithmetic::ParseDecimal(text);
    ASSERT_TRUE(r) << text;
    EXPECT_TRUE(MpfrReadsAs(text, r.Value))
        << text << " read as " << Arithmetic::DecimalText(r.Value, 21);
  }
}

TEST(Float80Decimal, TextHasTheSignificantDigitsAsked) {
  // The twenty-first digit reveals that the nearest Float80 lies slightly above 0.1.
  EXPECT_EQ(Arithmetic::DecimalText(0.1_f80, 21), "0.100000000000000000001");
  // Not a true tie: the Float80 nearest to 1.00625 lies just above it, so the fifth digit goes up.
  EXPECT_EQ(Arithmetic::DecimalText(1.00625_f80, 5), "1.0063");
  EXPECT_EQ(Arithmetic::DecimalText(0.0000001_f80, 3), "1e-07");
  // As with printf's %g, the exponent form starts when the decimal exponent reaches the number of
  // digits asked: 1500 has exponent 3 and 3 digits are wanted.
  EXPECT_EQ(Arithmetic::DecimalText(Negate(1500), 3), "-1.5e+03");
  EXPECT_EQ(Arithmetic::DecimalText(699.21_f80, 17), "699.21");  // no trailing zeros
  EXPECT_EQ(Arithmetic::DecimalText(TestSupport::Infinity(true), 5), "-inf");
  EXPECT_EQ(Arithmetic::DecimalText(TestSupport::QuietNaN(), 5), "nan");
}

TEST(Float80, NamedOperationsKeepTheFormatsRules) {
  EXPECT_EQ(Negate(0), 0);  // -0 == +0
  EXPECT_TRUE(Arithmetic::SplitFloat80(Negate(0)).Negative);
  EXPECT_FALSE(Arithmetic::SplitFloat80(Arithmetic::Abs(Negate(0))).Negative);
  const Float80 nan = TestSupport::QuietNaN();
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < 1 || nan >= 1);
  EXPECT_EQ(Arithmetic::RoundToInteger(2.5_f80), 2);
  EXPECT_EQ(Arithmetic::RoundToInteger(3.5_f80), 4);
  EXPECT_EQ(Arithmetic::RoundToInteger(Negate(2.5_f80)), -2);
  EXPECT_EQ(Arithmetic::ToInteger(Negate(2.75_f80)), -2);
  EXPECT_EQ(Arithmetic::Scale(3, -2), 0.75_f80);
  EXPECT_EQ(Arithmetic::BinaryExponent(0.75_f80), -1);
  EXPECT_EQ(Arithmetic::BinaryExponent(MakeRawFloat80(false, 0, 1)), -16445);
  EXPECT_THROW(Arithmetic::Scale(1, 16384), Arithmetic::FaultError);
  EXPECT_THROW(Arithmetic::Div(1, 0), Arithmetic::FaultError);
  // Joined and split again, the fields come back as they were, down to the last bit.
  EXPECT_EQ(Arithmetic::SplitFloat80(MakeFloat80(true, -3, 0xC000000000000001)),
            (Float80Fields{true, Arithmetic::kFloat80Bias - 3, 0xC000000000000001}));
}

}  // namespace
