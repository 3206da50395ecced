// ConvertNumber: which tokens are numbers and the value each one gets.
#include <gtest/gtest.h>

#include <optional>

#include "arithmetic/ConvertNumber.h"
#include "arithmetic/Float48.h"
#include "arithmetic/Float80Decimal.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/PowersOfTen.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::ConvertNumber;
using Arithmetic::Float80;
using Arithmetic::Negate;

bool IsNegative(Float80 x) { return Arithmetic::SplitFloat80(x).Negative; }

struct TokenCase {
  const char* Typed;
  std::optional<Float80> Value;  // empty: not a number
};

void ExpectOutcome(const TokenCase& c) {
  SCOPED_TRACE(c.Typed);
  const Arithmetic::Result<Float80> r = ConvertNumber(c.Typed);
  if (!c.Value) {
    EXPECT_FALSE(r) << "accepted as " << Arithmetic::DecimalText(r.Value, 21);
    EXPECT_EQ(r.Error, Arithmetic::Fault::InvalidOperation);
    return;
  }
  ASSERT_TRUE(r);
  EXPECT_EQ(r.Value, *c.Value);
  EXPECT_EQ(IsNegative(r.Value), IsNegative(*c.Value));
}

const TokenCase kTokenTable[] = {
    {"150", 150},
    {"+5", 5},
    {"-5", -5},
    {".5", 0.5_f80},
    {"5.", 5},
    {".", 0},
    {"1e5", 1e5_f80},
    {"1E+5", 1e5_f80},
    {"25e-1", 2.5_f80},
    {"-0", Negate(0)},
    {"1e-39", 1e-39_f80},
    {"1,000", {}},
    {"$100", {}},
    {"7.5%", {}},
    {"12abc", {}},
    {"1e", {}},
    {"1e+", {}},
    {"e5", {}},
    {"+", {}},
    {"-", {}},
    {"1.2.3", {}},
    {"1e5000", {}},
};

TEST(ConvertNumber, TokenTable) {
  for (const TokenCase& c : kTokenTable) ExpectOutcome(c);
}

TEST(ConvertNumber, TinyAndNegativeZeroNarrowToPlusZero) {
  for (const char* typed : {"-0", "1e-39", "-1e-39"}) {
    SCOPED_TRACE(typed);
    const Arithmetic::Result<Float80> r = ConvertNumber(typed);
    ASSERT_TRUE(r);
    EXPECT_EQ(Arithmetic::ToFloat48(r.Value), Arithmetic::Float48{});
  }
}

const TokenCase kSyntaxEdges[] = {
    // The mantissa: a point alone, with or without sign or exponent.
    {"+.", 0},
    {"-.", Negate(0)},
    {".e1", 0},
    {"", {}},
    {"e", {}},
    {"1 2", {}},
    {"1e5.0", {}},
    {"0x10", {}},
    {"1e1e1", {}},
    // Decimal exponents: leading zeros, and no wrap-around of a long one.
    {"1e00000000000000000005", 1e5_f80},
    {"1e-0", 1},
    {"1e99999999999999999999", {}},
    // Hexadecimal exponents, read as 32-bit two's complement.
    {"1E$10", 1e16_f80},
    {"1e$ff", 1e255_f80},
    {"1e$FFFFFFFF", 0.1_f80},
    {"1e-$FFFFFFFF", 10},
    {"1e$0000000010", 1e16_f80},
    {"1e$100000000", {}},
    {"1e$80000000", {}},
    {"1e$", {}},
    {"1e$G", {}},
    {"1e$-1", {}},
    {"1$10", {}},
    // The exponent range, where no overflow can decide.
    {"0e4998", 0},
    {"0e4999", {}},
    {"0e-4998", 0},
    {"0e-4999", {}},
    {"0e$1386", 0},
    {"0e$1387", {}},
    {"0e$FFFFEC7A", 0},
    {"0e$FFFFEC79", {}},
};

TEST(ConvertNumber, SyntaxEdges) {
  for (const TokenCase& c : kSyntaxEdges) ExpectOutcome(c);
}

// An overflow in any step rejects the token; an underflow does not.
const TokenCase kStepFaults[] = {
    {"1e4932", 1e4932_f80}, {"1e4933", {}}, {"12e4931", {}},         {"0.1e4933", 1e4932_f80},
    {"1e4998", {}},         {"1e-4998", 0}, {"-1e-4998", Negate(0)},
};

TEST(ConvertNumber, OverflowInAStepRejectsUnderflowDoesNot) {
  for (const TokenCase& c : kStepFaults) ExpectOutcome(c);
}

TEST(ConvertNumber, ExactMantissaAndSmallPowerRoundOnce) {
  // With at most 19 digits the mantissa is exact, and so is 10^k up to 10^27: the value is one
  // correctly rounded division or multiplication, the same as the exact decimal reference.
  for (const char* typed :
       {"0.1", "699.21", "1.00625", "123.456", "3.14159265358979323", "9.999999999999999999",
        "1e27", "1e-27", "12345678901234567e10", "-0.000000000000000000000000001"}) {
    SCOPED_TRACE(typed);
    const Arithmetic::Result<Float80> r = ConvertNumber(typed);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.Value, Arithmetic::ParseDecimal(typed).Value);
  }
}

TEST(ConvertNumber, TheLargestStepIsTheStoredPower) {
  const Float80 tenTo4096 = Arithmetic::kStoredPowersOfTen[Arithmetic::kStoredPowerCount - 1];
  EXPECT_EQ(ConvertNumber("1e4096").Value, tenTo4096);
  EXPECT_EQ(ConvertNumber("1e-4096").Value, Arithmetic::Div(1, tenTo4096));
  // k above 4096: first A x 10^4096, then the rest.
  EXPECT_EQ(ConvertNumber("3e4100").Value, Arithmetic::Mul(Arithmetic::Mul(3, tenTo4096), 10000));
}

}  // namespace
