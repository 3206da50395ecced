// The software extended-format operations on hand-picked operands, against the x87 unit's bits
// stored in SoftFloat80Cases.h; these run on every CPU. Also the ten-byte memory layout.
#include <gtest/gtest.h>

#include <climits>

#include "arithmetic/SoftFloat80.h"
#include "arithmetic/SoftFloat80Cases.h"

namespace {

using Arithmetic::Float80Fields;
namespace Soft = Arithmetic::Soft;
namespace Cases = SoftFloat80Cases;

// No default label, so a compiler that warns about unhandled enumerators can point out an
// operation missing here.
Float80Fields Apply(Cases::Op op, Float80Fields a, Float80Fields b) {
  switch (op) {
    case Cases::Op::Add: return Soft::Add(a, b);
    case Cases::Op::Sub: return Soft::Sub(a, b);
    case Cases::Op::Mul: return Soft::Mul(a, b);
    case Cases::Op::Div: return Soft::Div(a, b);
  }
  return {};
}

TEST(SoftFloat80, BinaryOperations) {
  for (const Cases::BinaryCase& c : Cases::kBinaryCases) {
    SCOPED_TRACE(c.Name);
    // The fields are compared, not the numbers: +0 and -0 differ, and a NaN matches a NaN with the
    // same bits.
    EXPECT_EQ(Apply(c.Operation, c.A, c.B), c.Expected);
  }
}

TEST(SoftFloat80, Compare) {
  for (const Cases::CompareCase& c : Cases::kCompareCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Soft::Compare(c.A, c.B), c.Expected);
  }
}

TEST(SoftFloat80, RoundToInteger) {
  for (const Cases::RoundCase& c : Cases::kRoundCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Soft::RoundToInteger(c.X), c.Expected);
  }
}

TEST(SoftFloat80, Scale) {
  for (const Cases::ScaleCase& c : Cases::kScaleCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Soft::Scale(c.X, c.N), c.Expected);
  }
}

TEST(SoftFloat80, FromIntIsExact) {
  EXPECT_EQ(Soft::FromInt(0), Cases::kZero);
  // 3 is 1.5 x 2^1, hence exponent bias + 1 and the top two significand bits set.
  EXPECT_EQ(Soft::FromInt(-3), (Float80Fields{true, Cases::kBias + 1, 0xC000000000000000}));
  // The magnitude 2^31 does not fit in an int, so negating the argument as an int would overflow.
  EXPECT_EQ(Soft::FromInt(INT_MIN), (Float80Fields{true, Cases::kBias + 31, 0x8000000000000000}));
  // 2^31 - 1 is 31 one bits, shifted left by 33 to bring the first to bit 63.
  EXPECT_EQ(Soft::FromInt(INT_MAX), (Float80Fields{false, Cases::kBias + 30, 0xFFFFFFFE00000000}));
  // 12 is 1.5 x 2^3; the static_assert also requires FromInt to work in constant expressions.
  static_assert(Soft::FromInt(12) == Float80Fields{false, Cases::kBias + 3, 0xC000000000000000});
}

TEST(SoftFloat80, AbsTouchesOnlyTheSign) {
  EXPECT_EQ(Soft::Abs(Cases::kMinusZero), Cases::kZero);
  EXPECT_EQ(Soft::Abs(Soft::kIndefinite), (Float80Fields{false, 0x7FFF, 0xC000000000000000}));
  // Unlike Add, Abs does not turn a refused encoding into the indefinite NaN.
  EXPECT_EQ(Soft::Abs(Cases::kUnnormal), Cases::kUnnormal);
}

TEST(SoftFloat80, TenByteLayout) {
  const Arithmetic::Float80Bytes one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(Arithmetic::BytesOfFields(Cases::kOne), one);
  // The sign is the top bit of the last byte: 0x8000 | 0x1234 is 0x9234, stored as 34 92. Distinct
  // bytes expose any swap.
  const Arithmetic::Float80Bytes mixed{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x34, 0x92};
  const Float80Fields fields{true, 0x1234, 0xEFCDAB8967452301};
  EXPECT_EQ(Arithmetic::BytesOfFields(fields), mixed);
  EXPECT_EQ(Arithmetic::FieldsOfBytes(mixed), fields);
}

}  // namespace
