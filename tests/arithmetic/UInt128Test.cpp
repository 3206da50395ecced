// The unsigned 128-bit integer. Hand-worked cases for every form the build has (the two-word
// form always, the compiler's where it has one), the carries, borrows and digit corrections
// that a two-word form can get wrong among them; and, where the compiler has a 128-bit
// integer, the two forms against each other operation by operation over edge and seeded
// random operands.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "arithmetic/UInt128.h"

namespace {

using Arithmetic::UInt128Words;

constexpr std::uint64_t kAll = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The division runs at compile time, as the tables of Ln and Exp need.
static_assert((~UInt128Words{}).DividedBy(6).Quotient ==
              UInt128Words{0x2AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAA});
static_assert((~UInt128Words{}).DividedBy(6).Remainder == 3);
static_assert(UInt128Words::Product(kAll, kAll) == UInt128Words{kAll - 1, 1});

template <typename T>
std::string Hex(T x) {
  char text[48];
  std::snprintf(text, sizeof text, "0x%016" PRIX64 "_%016" PRIX64, x.High(), x.Low());
  return text;
}

// ---- Hand-worked cases, on every form ----------------------------------------------------

template <typename T>
class UInt128Form : public ::testing::Test {};

#if defined(__SIZEOF_INT128__)
using Forms = ::testing::Types<Arithmetic::UInt128Words, Arithmetic::UInt128Native>;
#else
using Forms = ::testing::Types<Arithmetic::UInt128Words>;
#endif
TYPED_TEST_SUITE(UInt128Form, Forms);

struct Words {
  std::uint64_t High;
  std::uint64_t Low;
};

template <typename T>
T Of(Words w) {
  return T{w.High, w.Low};
}

TYPED_TEST(UInt128Form, ProductIsExact) {
  struct Case {
    std::uint64_t A, B;
    Words Expected;
  };
  const Case cases[] = {
      {0, kAll, {0, 0}},
      {1, kAll, {0, kAll}},
      {kAll, kAll, {kAll - 1, 1}},
      {kTop, kTop, {std::uint64_t{1} << 62, 0}},
      {0xFFFFFFFF, 0xFFFFFFFF, {0, 0xFFFFFFFE00000001}},
      // The three middle terms carry into the high word together.
      {0xFFFFFFFFFFFFFFFF, 0x00000001FFFFFFFF, {0x00000001FFFFFFFE, 0xFFFFFFFE00000001}},
      {0x0123456789ABCDEF, 0xFEDCBA9876543210, {0x0121FA00AD77D742, 0x2236D88FE5618CF0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(Of<TypeParam>(c.Expected)));
    EXPECT_EQ(TypeParam::Product(c.A, c.B), Of<TypeParam>(c.Expected));
    EXPECT_EQ(TypeParam::Product(c.B, c.A), Of<TypeParam>(c.Expected));
  }
}

TYPED_TEST(UInt128Form, AdditionAndSubtractionWrapAround) {
  const TypeParam lowAll{0, kAll};
  EXPECT_EQ(lowAll + TypeParam{1}, (TypeParam{1, 0}));             // carry into the high word
  EXPECT_EQ((TypeParam{1, 0}) - TypeParam{1}, lowAll);             // borrow from it
  EXPECT_EQ((TypeParam{kAll, kAll}) + TypeParam{1}, TypeParam{});  // modulo 2^128
  EXPECT_EQ(TypeParam{} - TypeParam{1}, (TypeParam{kAll, kAll}));
  EXPECT_EQ(-TypeParam{1}, (TypeParam{kAll, kAll}));
  EXPECT_EQ(-TypeParam{}, TypeParam{});
  EXPECT_EQ(-(TypeParam{kTop, 0}), (TypeParam{kTop, 0}));
  TypeParam x{5, kAll};
  x += TypeParam{2};
  EXPECT_EQ(x, (TypeParam{6, 1}));
  x -= TypeParam{3};
  EXPECT_EQ(x, (TypeParam{5, kAll - 1}));
}

TYPED_TEST(UInt128Form, ShiftsCrossTheWordBoundary) {
  struct Case {
    int Shift;
    Words Left, Right;  // of 0x8000000000000001_8000000000000001
  };
  const Case cases[] = {
      {0, {0x8000000000000001, 0x8000000000000001}, {0x8000000000000001, 0x8000000000000001}},
      {1, {0x0000000000000003, 0x0000000000000002}, {0x4000000000000000, 0xC000000000000000}},
      {63, {0xC000000000000000, 0x8000000000000000}, {0x0000000000000001, 0x0000000000000003}},
      {64, {0x8000000000000001, 0}, {0, 0x8000000000000001}},
      {65, {0x0000000000000002, 0}, {0, 0x4000000000000000}},
      {127, {0x8000000000000000, 0}, {0, 1}},
  };
  const TypeParam x{0x8000000000000001, 0x8000000000000001};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shift);
    EXPECT_EQ(x << c.Shift, Of<TypeParam>(c.Left));
    EXPECT_EQ(x >> c.Shift, Of<TypeParam>(c.Right));
    TypeParam y = x;
    y <<= c.Shift;
    EXPECT_EQ(y, Of<TypeParam>(c.Left));
    y = x;
    y >>= c.Shift;
    EXPECT_EQ(y, Of<TypeParam>(c.Right));
  }
}

TYPED_TEST(UInt128Form, ComparisonsPutTheHighWordFirst) {
  const TypeParam small{0, kAll}, large{1, 0};
  EXPECT_TRUE(small < large);
  EXPECT_TRUE(large > small);
  EXPECT_TRUE(small <= large && small <= small);
  EXPECT_TRUE(large >= small && large >= large);
  EXPECT_FALSE(large < small || small > large || large <= small || small >= large);
  EXPECT_TRUE(small == small);
  EXPECT_TRUE(small != large);
  EXPECT_TRUE((TypeParam{kTop, 0}).IsNegative());
  EXPECT_FALSE((TypeParam{kTop - 1, kAll}).IsNegative());
}

TYPED_TEST(UInt128Form, Logic) {
  const TypeParam a{0xFF00FF00FF00FF00, 0x0F0F0F0F0F0F0F0F};
  const TypeParam b{0x0FF00FF00FF00FF0, 0x00FF00FF00FF00FF};
  EXPECT_EQ(a & b, (TypeParam{0x0F000F000F000F00, 0x000F000F000F000F}));
  EXPECT_EQ(a | b, (TypeParam{0xFFF0FFF0FFF0FFF0, 0x0FFF0FFF0FFF0FFF}));
  EXPECT_EQ(~a, (TypeParam{0x00FF00FF00FF00FF, 0xF0F0F0F0F0F0F0F0}));
  TypeParam c = a;
  c |= b;
  EXPECT_EQ(c, a | b);
  EXPECT_EQ(a.High(), 0xFF00FF00FF00FF00u);
  EXPECT_EQ(a.Low(), 0x0F0F0F0F0F0F0F0Fu);
}

TYPED_TEST(UInt128Form, DivisionGivesQuotientAndRemainder) {
  struct Case {
    Words Dividend;
    std::uint64_t Divisor;
    Words Quotient;
    std::uint64_t Remainder;
  };
  const Case cases[] = {
      {{0, 7}, 7, {0, 1}, 0},
      {{1, 2}, 3, {0, 0x5555555555555556}, 0},
      {{kAll, kAll}, 1, {kAll, kAll}, 0},
      {{kAll, kAll}, kAll, {1, 1}, 0},
      {{kAll, kAll}, 6, {0x2AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAA}, 3},
      {{kTop, 0}, kTop + 1, {0, 0xFFFFFFFFFFFFFFFE}, 2},
      // The significand quotient of the software division: 2^64 (2^64 - 1) / 2^63.
      {{kAll, 0}, kTop, {1, kAll - 1}, 0},
      // The high word is a multiple of the divisor, the low word below it.
      {{6, 5}, 3, {2, 1}, 2},
      // Digits guessed from the divisor's top half too large, and brought down: the high
      // digit once, then each digit twice.
      {{0x7FFFFFFF80000000, 0}, 0x8000000000000001, {0, 0xFFFFFFFEFFFFFFFE}, 0x100000002},
      {{0x80000000FFFFFFFE, kAll}, 0x80000000FFFFFFFF, {0, 0xFFFFFFFFFFFFFFFF}, 0x80000000FFFFFFFE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(Of<TypeParam>(c.Dividend)) + " / " + std::to_string(c.Divisor));
    const typename TypeParam::Division d = Of<TypeParam>(c.Dividend).DividedBy(c.Divisor);
    EXPECT_EQ(d.Quotient, Of<TypeParam>(c.Quotient));
    EXPECT_EQ(d.Remainder, c.Remainder);
  }
}

// ---- The two forms against each other ----------------------------------------------------

#if defined(__SIZEOF_INT128__)

using Arithmetic::UInt128Native;

// splitmix64: the same operands on every run.
struct Random {
  std::uint64_t State;
  std::uint64_t Next() {
    std::uint64_t z = State += 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
};

// Words that reach every carry and boundary: the edges of the word and of its halves.
constexpr std::uint64_t kEdgeWords[] = {0,          1,          2,           0x7FFFFFFF,
                                        0x80000000, 0xFFFFFFFF, 0x100000000, 0x7FFFFFFFFFFFFFFF,
                                        kTop,       kTop + 1,   kAll - 1,    kAll};

// A word of any width: random bits shifted down by a random amount, or an edge word.
std::uint64_t Word(Random& random) {
  const std::uint64_t bits = random.Next();
  switch (bits % 4) {
    case 0: return kEdgeWords[(bits >> 8) % std::size(kEdgeWords)];
    case 1: return random.Next() >> ((bits >> 8) % 64);
    default: return random.Next();
  }
}

// The operand pairs: every pair of edge values, then seeded random ones.
std::vector<Words> Operands() {
  std::vector<Words> values;
  for (std::uint64_t high : kEdgeWords) {
    for (std::uint64_t low : kEdgeWords) values.push_back({high, low});
  }
  Random random{0x5EED128};
  while (values.size() < 40000) values.push_back({Word(random), Word(random)});
  return values;
}

// The words form agrees with the compiler's on one result.
testing::AssertionResult Same(const char* what, UInt128Words words, UInt128Native native, Words a,
                              Words b) {
  if (words.High() == native.High() && words.Low() == native.Low())
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << what << " of " << Hex(Of<UInt128Words>(a)) << " and " << Hex(Of<UInt128Words>(b))
         << ": words " << Hex(words) << ", native " << Hex(native);
}

TEST(UInt128Forms, AgreeOnArithmeticAndLogic) {
  const std::vector<Words> values = Operands();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Words a = values[i], b = values[(i * 7919 + 1) % values.size()];
    const UInt128Words wa = Of<UInt128Words>(a), wb = Of<UInt128Words>(b);
    const UInt128Native na = Of<UInt128Native>(a), nb = Of<UInt128Native>(b);
    ASSERT_TRUE(Same("product", UInt128Words::Product(a.Low, b.High),
                     UInt128Native::Product(a.Low, b.High), a, b));
    ASSERT_TRUE(Same("sum", wa + wb, na + nb, a, b));
    ASSERT_TRUE(Same("difference", wa - wb, na - nb, a, b));
    ASSERT_TRUE(Same("negation", -wa, -na, a, b));
    ASSERT_TRUE(Same("complement", ~wa, ~na, a, b));
    ASSERT_TRUE(Same("and", wa & wb, na & nb, a, b));
    ASSERT_TRUE(Same("or", wa | wb, na | nb, a, b));
    ASSERT_EQ(wa < wb, na < nb) << Hex(wa) << " < " << Hex(wb);
    ASSERT_EQ(wa > wb, na > nb) << Hex(wa) << " > " << Hex(wb);
    ASSERT_EQ(wa <= wb, na <= nb) << Hex(wa) << " <= " << Hex(wb);
    ASSERT_EQ(wa >= wb, na >= nb) << Hex(wa) << " >= " << Hex(wb);
    ASSERT_EQ(wa == wb, na == nb) << Hex(wa) << " == " << Hex(wb);
    ASSERT_EQ(wa == wa, na == na) << Hex(wa);
    ASSERT_EQ(wa.IsNegative(), na.IsNegative()) << Hex(wa);
  }
}

TEST(UInt128Forms, AgreeOnShifts) {
  const std::vector<Words> values = Operands();
  for (std::size_t i = 0; i < values.size(); i += 16) {
    const Words a = values[i];
    for (int shift = 0; shift < 128; ++shift) {
      const Words by{0, static_cast<std::uint64_t>(shift)};
      ASSERT_TRUE(
          Same("left shift", Of<UInt128Words>(a) << shift, Of<UInt128Native>(a) << shift, a, by));
      ASSERT_TRUE(
          Same("right shift", Of<UInt128Words>(a) >> shift, Of<UInt128Native>(a) >> shift, a, by));
    }
  }
}

TEST(UInt128Forms, AgreeOnDivision) {
  const std::vector<Words> values = Operands();
  Random random{0xD1F1DE};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Words a = values[i];
    // Divisors of every width, and divisors just above the dividend's high word, where the
    // quotient's high word is 0 and its digits are hardest to guess.
    std::uint64_t divisors[] = {Word(random), random.Next() >> (random.Next() % 64), a.High + 1,
                                a.High | kTop, kEdgeWords[i % std::size(kEdgeWords)]};
    for (std::uint64_t divisor : divisors) {
      if (divisor == 0) continue;
      const UInt128Words::Division w = Of<UInt128Words>(a).DividedBy(divisor);
      const UInt128Native::Division n = Of<UInt128Native>(a).DividedBy(divisor);
      const Words by{0, divisor};
      ASSERT_TRUE(Same("quotient", w.Quotient, n.Quotient, a, by));
      ASSERT_EQ(w.Remainder, n.Remainder) << Hex(Of<UInt128Words>(a)) << " / " << divisor;
    }
  }
}

#endif

}  // namespace
