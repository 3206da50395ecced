// The software extended-format operations on hand-picked operands, against the x87 unit's bits
// stored in SoftFloat80Cases.h; these run on every CPU. Also the ten-byte memory layout.
#include <gtest/gtest.h>

#include "arithmetic/SoftFloat80.h"
#include "arithmetic/SoftFloat80Cases.h"

namespace {

using Arithmetic::Float80Fields;
namespace Soft = Arithmetic::Soft;
namespace Cases = SoftFloat80Cases;

// Runs the software operations over the tables of SoftFloat80Cases and checks both the result and
// the exceptions raised. Apply maps a row's Op to the matching function and passes the exceptions
// through by reference. The conversions from int64, the sign operations and the byte layout have
// no table and are checked on literal values.
Float80Fields Apply(Cases::Op op, Float80Fields a, Float80Fields b, Soft::Exceptions& raised) {
  switch (op) {
    case Cases::Op::Add: return Soft::Add(a, b, raised);
    case Cases::Op::Sub: return Soft::Sub(a, b, raised);
    case Cases::Op::Mul: return Soft::Mul(a, b, raised);
    case Cases::Op::Div: return Soft::Div(a, b, raised);
  }
  // Reached only if op holds none of the four enumerators, since each case returns.
  return {};
}

TEST(SoftFloat80, BinaryOperations) {
  for (const Cases::BinaryCase& c : Cases::kBinaryCases) {
    // Adds the row's name to a failure message; EXPECT_EQ does not stop the loop, so later rows
    // still run.
    SCOPED_TRACE(c.Name);
    // Fresh for each row, so that a flag from one row cannot show up in the next.
    Soft::Exceptions raised = Soft::kNoExceptions;
    EXPECT_EQ(Apply(c.Operation, c.A, c.B, raised), c.Expected);
    // Must follow the line above, whose call fills raised.
    EXPECT_EQ(raised, c.Raised);
  }
}

TEST(SoftFloat80, Compare) {
  for (const Cases::CompareCase& c : Cases::kCompareCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Soft::Compare(c.A, c.B), c.Expected);
  }
}

TEST(SoftFloat80, RoundToIntegerAndToInt64) {
  for (const Cases::RoundCase& c : Cases::kRoundCases) {
    SCOPED_TRACE(c.Name);
    // Called without an exceptions argument: only the value is checked here.
    EXPECT_EQ(Soft::RoundToInteger(c.X), c.ExpectedFloat);
    Soft::Exceptions raised = Soft::kNoExceptions;
    EXPECT_EQ(Soft::ToInt64(c.X, raised), c.ExpectedInteger);
    EXPECT_EQ(raised, c.RaisedByInteger);
  }
}

TEST(SoftFloat80, Scale) {
  for (const Cases::ScaleCase& c : Cases::kScaleCases) {
    SCOPED_TRACE(c.Name);
    Soft::Exceptions raised = Soft::kNoExceptions;
    EXPECT_EQ(Soft::Scale(c.X, c.N, raised), c.Expected);
    EXPECT_EQ(raised, c.Raised);
  }
}

// The 64-bit significand holds any int64 without rounding. INT64_MAX has 63 bits, so it moves up
// one place to 0xFFFFFFFFFFFFFFFE at kBias + 62; -3 is -1.5 x 2.
TEST(SoftFloat80, FromInt64IsExact) {
  EXPECT_EQ(Soft::FromInt64(0), Cases::kZero);
  EXPECT_EQ(Soft::FromInt64(-3), (Float80Fields{true, Cases::kBias + 1, 0xC000000000000000}));
  EXPECT_EQ(Soft::FromInt64(INT64_MIN), (Float80Fields{true, Cases::kBias + 63, 0x8000000000000000}));
  EXPECT_EQ(Soft::FromInt64(INT64_MAX), (Float80Fields{false, Cases::kBias + 62, 0xFFFFFFFFFFFFFFFE}));
}

// Unlike arithmetic, these leave a signalling NaN signalling and pass an unnormal through without
// turning it into the indefinite NaN.
TEST(SoftFloat80, NegateAndAbsTouchOnlyTheSign) {
  EXPECT_EQ(Soft::Negate(Cases::kZero), Cases::kMinusZero);
  EXPECT_EQ(Soft::Negate(Cases::kSignalingNaN3), (Float80Fields{true, 0x7FFF, 0x8000000000000003}));
  EXPECT_EQ(Soft::Abs(Soft::kIndefinite), (Float80Fields{false, 0x7FFF, 0xC000000000000000}));
  EXPECT_EQ(Soft::Abs(Cases::kUnnormal), Cases::kUnnormal);
}

// The significand comes first, lowest byte first, then two bytes with the exponent and the sign on
// top: 0x1234 with the sign bit is 0x9234, stored as 0x34, 0x92. The bytes of mixed all differ, so
// a swapped pair would be noticed.
TEST(SoftFloat80, TenByteLayout) {
  const Arithmetic::Float80Bytes one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(Arithmetic::BytesOfFields(Cases::kOne), one);
  const Arithmetic::Float80Bytes mixed{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x34, 0x92};
  const Float80Fields fields{true, 0x1234, 0xEFCDAB8967452301};
  EXPECT_EQ(Arithmetic::BytesOfFields(fields), mixed);
  EXPECT_EQ(Arithmetic::FieldsOfBytes(mixed), fields);
}

}  // namespace
