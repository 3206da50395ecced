// The x87 backend of Float80: the value held in the processor's own 80-bit extended format
// (long double on x86-64 with GCC or Clang), each operation one instruction of the x87 unit.
// Only Float80.h includes this file; everything else sees the operations Float80.h lists.
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "arithmetic/Fault.h"
#include "arithmetic/Float80Fields.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 Float80 needs the 80-bit extended format as long double "
              "(a 64-bit significand): build it with GCC or Clang on x86-64");
static_assert(std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "long double must have the exponent range of the x87 extended format");
static_assert(std::endian::native == std::endian::little, "the x87 layout is little-endian");

namespace Arithmetic {

class Float80;
constexpr Float80 JoinFloat80(Float80Fields f);

class Float80 {
 public:
  constexpr Float80() = default;
  constexpr Float80(int n) : X(n) {}  // NOLINT: implicit, so that 0, 1, 12 and 100 read as such
  Float80(float) = delete;
  Float80(double) = delete;
  Float80(long double) = delete;

  friend constexpr bool operator==(Float80 a, Float80 b) { return a.X == b.X; }
  friend constexpr std::partial_ordering operator<=>(Float80 a, Float80 b) { return a.X <=> b.X; }

  friend Float80 Add(Float80 a, Float80 b);
  friend Float80 Sub(Float80 a, Float80 b);
  friend Float80 Mul(Float80 a, Float80 b);
  friend Float80 Div(Float80 a, Float80 b);
  friend constexpr Float80 Negate(Float80 x);
  friend Float80 Abs(Float80 x);
  friend Float80 Scale(Float80 x, int n);
  friend Float80 RoundToInteger(Float80 x);
  friend std::int64_t ToInteger(Float80 x);
  friend int BinaryExponent(Float80 x);
  friend Float80Fields SplitFloat80(const Float80& x);
  friend constexpr Float80 JoinFloat80(Float80Fields f);

 private:
  static constexpr Float80 Of(long double x) {
    Float80 r;
    r.X = x;
    return r;
  }
  // An infinite or NaN result from finite operands: the operation's overflow.
  static Float80 Checked(long double r) {
    if (!std::isfinite(r)) Raise(Fault::Overflow);
    return Of(r);
  }
  // 2^n for |n| <= 8000, exactly, in a constant expression.
  static constexpr long double PowerOfTwo(int n) {
    long double base = n < 0 ? 0.5L : 2.0L;
    long double r = 1;
    for (int k = n < 0 ? -n : n; k != 0; k >>= 1, base *= base) {
      if (k & 1) r *= base;
    }
    return r;
  }

  long double X = 0;
};

static_assert(std::is_trivially_copyable_v<Float80> && sizeof(Float80) == sizeof(long double));

// Add(a, b) is a + b rounded to Float80; an infinite result is an overflow (operands are
// always finite). Throws FaultError.
inline Float80 Add(Float80 a, Float80 b) { return Float80::Checked(a.X + b.X); }
inline Float80 Sub(Float80 a, Float80 b) { return Float80::Checked(a.X - b.X); }
inline Float80 Mul(Float80 a, Float80 b) { return Float80::Checked(a.X * b.X); }

// Div(a, 0) is a division by zero, Div(0, 0) an invalid operation.
inline Float80 Div(Float80 a, Float80 b) {
  if (b.X == 0) Raise(a.X == 0 ? Fault::InvalidOperation : Fault::DivisionByZero);
  return Float80::Checked(a.X / b.X);
}

// Negate(1) is -1, Negate(0) is -0.
constexpr Float80 Negate(Float80 x) { return Float80::Of(-x.X); }
// Abs(-2) is 2, Abs(-0) is +0.
inline Float80 Abs(Float80 x) { return Float80::Of(std::fabs(x.X)); }

// Scale(3, -2) is 0.75: x times 2^n, exact unless the result leaves the normal range.
// Throws FaultError{Overflow} beyond the range.
inline Float80 Scale(Float80 x, int n) { return Float80::Checked(std::ldexp(x.X, n)); }

// RoundToInteger(2.5) is 2, RoundToInteger(3.5) is 4: to nearest, ties to even (the
// rounding in force, which EnforceArithmeticRules sets).
inline Float80 RoundToInteger(Float80 x) { return Float80::Of(std::nearbyint(x.X)); }

// ToInteger(-2.75) is -2: toward zero; x must lie within +-2^63.
inline std::int64_t ToInteger(Float80 x) { return static_cast<std::int64_t>(x.X); }

// BinaryExponent(0.75) is -1: the exponent of the leading bit of a finite non-zero x, as
// the processor's logb gives it (also for a denormal).
inline int BinaryExponent(Float80 x) { return std::ilogb(x.X); }

// SplitFloat80(-1.5) gives {true, 16383, 0xC000000000000000}.
inline Float80Fields SplitFloat80(const Float80& x) {  // by reference: no x87 copy
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x.X, sizeof bytes);
  Float80Fields f;
  std::memcpy(&f.Significand, bytes, 8);
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  f.Negative = (top & 0x8000) != 0;
  f.BiasedExponent = static_cast<int>(top & 0x7FFF);
  return f;
}

// JoinFloat80({false, 16384, 0x8000000000000000}) gives 2.0; the bytes beyond the ten that
// hold the value are zero. In a constant expression the value is formed by exact arithmetic
// (the significand times a power of two), which reaches every finite valid encoding.
constexpr Float80 JoinFloat80(Float80Fields f) {
  if (std::is_constant_evaluated()) {
    long double x = static_cast<long double>(f.Significand);  // exact: 64 bits
    int n = (f.BiasedExponent == 0 ? 1 : f.BiasedExponent) - kFloat80Bias - 63;
    // Steps of at most 2^+-8000 keep every product but the last normal, so all are exact.
    while (n != 0) {
      const int step = n > 8000 ? 8000 : (n < -8000 ? -8000 : n);
      x *= Float80::PowerOfTwo(step);
      n -= step;
    }
    return Float80::Of(f.Negative ? -x : x);
  }
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &f.Significand, 8);
  const unsigned top =
      (static_cast<unsigned>(f.BiasedExponent) & 0x7FFF) | (f.Negative ? 0x8000 : 0);
  bytes[8] = static_cast<unsigned char>(top & 0xFF);
  bytes[9] = static_cast<unsigned char>(top >> 8);
  Float80 r;
  std::memcpy(&r.X, bytes, sizeof bytes);
  return r;
}

// Puts the arithmetic rules in force for the run: the x87 unit computes with the full 64-bit
// significand and rounds to nearest, ties to even. (Linux starts processes so; this makes it
// certain whatever a library did before.) Faults stay masked: each checked operation looks at
// its own result. Called once at start-up, before the first calculation.
void EnforceArithmeticRules();

}  // namespace Arithmetic
