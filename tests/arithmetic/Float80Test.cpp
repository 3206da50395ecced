// Ln and Exp: their values within a unit in the last place and the faults at the edges of
// their domains; the decimal constants and the decimal reference, exact against the fields;
// the named operations where they differ from plain arithmetic (signed zeros, ties, NaNs).
#include <gtest/gtest.h>

#include "arithmetic/Float80.h"
#include "arithmetic/Float80Decimal.h"
#include "arithmetic/MakeFloat80.h"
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
    {"ExpOfMinusInfinity", Arithmetic::TryExp, TestSupport::Infinity(true), Fault::InvalidOperation},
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
  EXPECT_LE(Arithmetic::Abs(Arithmetic::Sub(Arithmetic::Ln(2), ln2)),
            TestSupport::UnitInLastPlace(ln2));
  EXPECT_LE(Arithmetic::Abs(Arithmetic::Sub(Arithmetic::Exp(1), e)),
            TestSupport::UnitInLastPlace(e));
  EXPECT_EQ(Arithmetic::Ln(1), 0);
  EXPECT_EQ(Arithmetic::Exp(0), 1);
}

struct LiteralCase {
  const char* Text;
  Float80 Literal;
  Float80Fields Fields;
};

// The nearest Float80, worked out apart with exact integer arithmetic: 0.1 rounds up to
// ...CCCD, 2^-16445 is the smallest denormal, and the two integers halfway between
// neighbours round to the even significand.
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
  EXPECT_FALSE(Arithmetic::ParseDecimal("1,5"));
  EXPECT_FALSE(Arithmetic::ParseDecimal("e5"));
}

TEST(Float80Decimal, TextHasTheSignificantDigitsAsked) {
  EXPECT_EQ(Arithmetic::DecimalText(0.1_f80, 21), "0.100000000000000000001");
  EXPECT_EQ(Arithmetic::DecimalText(1.00625_f80, 5), "1.0063");
  EXPECT_EQ(Arithmetic::DecimalText(0.0000001_f80, 3), "1e-07");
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
