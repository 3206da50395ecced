// ToFloat48, ToFloat80 and Power: the rounding and range of the 6-byte real, its byte layout,
// and the power through it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "arithmetic/Float48.h"
#include "arithmetic/Float80Decimal.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/MakeFloat80.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Fault;
using Arithmetic::Float48;
using Arithmetic::Float80;
using Arithmetic::Negate;
using TestSupport::MakeFloat80;

// Checks the narrowing of Float80 to the 6-byte Float48, the widening back, the bytes in between,
// and Power, which takes both its operands as Float48. The narrowing and layout tests run over
// tables whose inputs are often built bit by bit from the masks below, so that a case lands
// exactly on, or one bit beside, a rounding or range limit. Faults are checked through both forms
// of a call: the Try form returns them, the plain form throws FaultError.
constexpr std::uint64_t kOne = std::uint64_t{1} << 63;    // significand of 1.0
constexpr std::uint64_t kBit40 = std::uint64_t{1} << 24;  // last kept bit (2^-39 at 1.0)
// Half of kBit40, so kOne | kBit41 is an exact tie, and kOne | (kBit41 - 1), with all the lower
// bits set, is the largest significand below that tie.
constexpr std::uint64_t kBit41 = std::uint64_t{1} << 23;  // first dropped bit (2^-40)

// Expected is what the narrowed value widens back to, hence a Float80: 0.1 returns as
// 0.10000000000002273..., not as 0.1.
struct NarrowCase {
  const char* Name;
  Float80 Input;
  std::optional<Float80> Expected;  // empty: an overflow fault
};

// Decimal literals are the Float80 nearest to them, as a typed number would be.
const NarrowCase kNarrowCases[] = {
    {"7.5", 7.5_f80, 7.5_f80},
    {"30", 30, 30},
    {"360", 360, 360},
    {"100000", 100000, 100000},
    {"699.21", 699.21_f80, 699.209999999962747097015380859375_f80},
    {"0.1", 0.1_f80, 0.1000000000000227373675443232059478759765625_f80},
    {"1.00625", 1.00625_f80, 1.006250000000363797880709171295166015625_f80},
    {"TieRoundsUp", MakeFloat80(false, 0, kOne | kBit41), MakeFloat80(false, 0, kOne | kBit40)},
    {"NegativeTieRoundsAway", MakeFloat80(true, 0, kOne | kBit41),
     MakeFloat80(true, 0, kOne | kBit40)},
    {"JustBelowTieRoundsDown", MakeFloat80(false, 0, kOne | (kBit41 - 1)), 1},
    {"TieAboveOddUnitCarries", MakeFloat80(false, 0, kOne | kBit40 | kBit41),
     MakeFloat80(false, 0, kOne | 2 * kBit40)},
    {"CarryOutRaisesExponent", MakeFloat80(false, 3, ~std::uint64_t{0}), 16},
    {"SmallestKept", MakeFloat80(false, -128, kOne), MakeFloat80(false, -128, kOne)},
    {"JustBelowSmallestIsZero", MakeFloat80(false, -129, ~std::uint64_t{0}), 0},
    {"MinusZeroIsPlusZero", Negate(0), 0},
    {"TinyNegativeIsPlusZero", MakeFloat80(true, -200, kOne), 0},
    {"DenormalIsZero", TestSupport::MakeRawFloat80(false, 0, 1), 0},
    {"1e-39", 1e-39_f80, 0},
    {"LargestKept", MakeFloat80(false, 126, ~std::uint64_t{0} << 24),
     MakeFloat80(false, 126, ~std::uint64_t{0} << 24)},
    {"RoundsUpTo2^127", MakeFloat80(false, 126, ~std::uint64_t{0} << 23), std::nullopt},
    {"2^127", MakeFloat80(false, 127, kOne), std::nullopt},
    {"-2^127", MakeFloat80(true, 127, kOne), std::nullopt},
    {"1e39", 1e39_f80, std::nullopt},
    {"Infinity", TestSupport::Infinity(), std::nullopt},
    {"-Infinity", TestSupport::Infinity(true), std::nullopt},
    {"NaN", TestSupport::QuietNaN(), std::nullopt},
};

// Rounding comes before the range check. With exponent 126, a significand of 40 one bits is kept,
// but one more one bit below them is a tie that carries to 2^127 and overflows. At the low end
// nothing faults: a value just under 2^-128 becomes 0.
TEST(ToFloat48, RoundsTo40BitsTiesAwayAndOverflowsAt2To127) {
  for (const NarrowCase& c : kNarrowCases) {
    SCOPED_TRACE(c.Name);
    const Arithmetic::Result<Float48> r = Arithmetic::TryToFloat48(c.Input);
    if (!c.Expected) {
      EXPECT_EQ(r.Error, Fault::Overflow);
      EXPECT_THROW(Arithmetic::ToFloat48(c.Input), Arithmetic::FaultError);
      continue;
    }
    // A failure here leaves the whole test, so the cases after it are not run.
    ASSERT_TRUE(r);
    const Float80 widened = Arithmetic::ToFloat80(r.Value);
    EXPECT_EQ(widened, *c.Expected);
    // -0 compares equal to +0, so the comparison above cannot see a wrong sign on a zero; the sign
    // bit is read separately.
    EXPECT_FALSE(Arithmetic::SplitFloat80(widened).Negative && widened == 0)
        << "a zero must come back as +0";
  }
}

// Checked in both directions, so Value must fit 40 significant bits exactly; a rounded one would
// not widen back to itself.
struct LayoutCase {
  Float80 Value;
  Float48 Bytes;
};

// Byte 0 the exponent + 129, bytes 1-5 the fraction from its least significant byte, bit 7 of
// byte 5 the sign: 7.5 = 1.875 x 2^2 has exponent byte 131 and fraction 0.875 x 2^39.
const LayoutCase kLayoutCases[] = {
    {7.5_f80, {{131, 0, 0, 0, 0, 0x70}}},
    {Negate(7.5_f80), {{131, 0, 0, 0, 0, 0xF0}}},
    {1, {{129, 0, 0, 0, 0, 0}}},
    {MakeFloat80(false, 0, kOne | kBit40), {{129, 1, 0, 0, 0, 0}}},
    {MakeFloat80(false, -128, kOne), {{1, 0, 0, 0, 0, 0}}},
    {MakeFloat80(true, 126, ~std::uint64_t{0} << 24), {{255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}},
};

// For 7.5 the fraction 0.875 is binary 0.111, whose top seven bits, 1110000, give 0x70 in byte 5;
// the sign bit makes that 0xF0 for -7.5.
TEST(ToFloat48, BytesFollowTheLayout) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(Arithmetic::DecimalText(c.Value, 21));
    EXPECT_EQ(Arithmetic::ToFloat48(c.Value), c.Bytes);
    EXPECT_EQ(Arithmetic::ToFloat80(c.Bytes), c.Value);
  }
}

TEST(ToFloat80, ExponentByteZeroIsPlusZeroWhateverTheRest) {
  // The last byte has the sign bit set as well as fraction bits, so a widening that looked at the
  // sign before the zero exponent would give -0.
  const Float48 v{{0, 0x12, 0x34, 0x56, 0x78, 0xFF}};
  const Float80 x = Arithmetic::ToFloat80(v);
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(Arithmetic::SplitFloat80(x).Negative);
}

TEST(Power, MonthlyFactorToThe360th) {
  // Narrowing moves 1.00625 up by about 3.6e-13, which the 360th power magnifies to about 1.2e-9
  // in the result. The expected digits from the ninth decimal on therefore depend on this step.
  const Float48 base = Arithmetic::ToFloat48(1.00625_f80);
  const Float48 exponent = Arithmetic::ToFloat48(360);
  EXPECT_EQ(Arithmetic::DecimalText(Arithmetic::Power(base, exponent), 17), "9.4215339059548373");
}

// Base and Exponent are given as Float80 and narrowed in the test, so a base too small for Float48
// reaches Power as +0.
struct PowerFaultCase {
  const char* Name;
  Float80 Base;
  Float80 Exponent;
  Fault Expected;
};

const PowerFaultCase kPowerFaults[] = {
    {"ZeroBase", 0, 2, Fault::InvalidOperation},
    {"NegativeTinyBase", Negate(1e-39_f80), 2, Fault::InvalidOperation},  // narrows to +0
    {"NegativeBase", -2, 2, Fault::InvalidOperation},
    {"ProductBeyondExpRange", 10, 5000, Fault::Overflow},              // 11512.9
    {"ProductBeyondExpRangeBelow", 10, -5000, Fault::Overflow},        // -11512.9
    {"ProductFarBeyondExpRange", 10, 10000, Fault::InvalidOperation},  // 23025.9
};

TEST(Power, FaultsOfLnAndExp) {
  for (const PowerFaultCase& c : kPowerFaults) {
    SCOPED_TRACE(c.Name);
    const Float48 base = Arithmetic::ToFloat48(c.Base);
    const Float48 exponent = Arithmetic::ToFloat48(c.Exponent);
    EXPECT_EQ(Arithmetic::TryPower(base, exponent).Error, c.Expected);
    EXPECT_THROW(Arithmetic::Power(base, exponent), Arithmetic::FaultError);
  }
}

}  // namespace
