// The software backend of Float80: the value held as the format's own fields (sign, 15-bit
// exponent, 64-bit significand with its explicit integer bit) and every operation computed by
// SoftFloat80 on 64- and 128-bit integers, bit for bit what the x87 unit gives. It builds on
// any processor. Only Float80.h includes this file; everything else sees the operations
// Float80.h lists.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#include "arithmetic/Fault.h"
#include "arithmetic/Float80Fields.h"
#include "arithmetic/SoftFloat80.h"

namespace Arithmetic {

class Float80;
constexpr Float80 JoinFloat80(Float80Fields f);

class Float80 {
 public:
  constexpr Float80() = default;
  constexpr Float80(int n) : F(FromInt(n)) {}  // NOLINT: implicit, so that 0, 1, 12 and 100 read as such
  Float80(float) = delete;
  Float80(double) = delete;
  Float80(long double) = delete;

  friend constexpr bool operator==(Float80 a, Float80 b) {
    return Order(a.F, b.F) == std::partial_ordering::equivalent;
  }
  friend constexpr std::partial_ordering operator<=>(Float80 a, Float80 b) { return Order(a.F, b.F); }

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
  friend constexpr Float80Fields SplitFloat80(const Float80& x);
  friend constexpr Float80 JoinFloat80(Float80Fields f);

 private:
  // FromInt(-3) is {true, 16384, 0xC000000000000000}: exact, every int fits the significand.
  static constexpr Float80Fields FromInt(int n) {
    if (n == 0) return {};
    const bool negative = n < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const int shift = std::countl_zero(magnitude);
    return {negative, kFloat80Bias + 63 - shift, magnitude << shift};
  }

  // The comparison the x87 unit makes (Soft::Compare): +0 == -0, a NaN or an unsupported
  // encoding is unordered, a pseudo-denormal equals the denormal of the same significand.
  static constexpr std::partial_ordering Order(Float80Fields a, Float80Fields b) {
    switch (Soft::Compare(a, b)) {
      case Soft::Ordering::Less: return std::partial_ordering::less;
      case Soft::Ordering::Equal: return std::partial_ordering::equivalent;
      case Soft::Ordering::Greater: return std::partial_ordering::greater;
      case Soft::Ordering::Unordered: break;
    }
    return std::partial_ordering::unordered;
  }

  static constexpr bool IsFinite(Float80Fields f) { return f.BiasedExponent != kFloat80MaxBiasedExponent; }

  // An infinite or NaN result from finite operands: the operation's overflow.
  static Float80 Checked(Float80Fields r) {
    if (!IsFinite(r)) Raise(Fault::Overflow);
    return Of(r);
  }
  static constexpr Float80 Of(Float80Fields f) {
    Float80 r;
    r.F = f;
    return r;
  }

  Float80Fields F{};
};

// Add(a, b) is a + b rounded to Float80; an infinite result is an overflow (operands are
// always finite). Throws FaultError.
inline Float80 Add(Float80 a, Float80 b) { return Float80::Checked(Soft::Add(a.F, b.F)); }
inline Float80 Sub(Float80 a, Float80 b) { return Float80::Checked(Soft::Sub(a.F, b.F)); }
inline Float80 Mul(Float80 a, Float80 b) { return Float80::Checked(Soft::Mul(a.F, b.F)); }

// Div(a, 0) is a division by zero, Div(0, 0) an invalid operation.
inline Float80 Div(Float80 a, Float80 b) {
  if (b == 0) Raise(a == 0 ? Fault::InvalidOperation : Fault::DivisionByZero);
  return Float80::Checked(Soft::Div(a.F, b.F));
}

// Negate(1) is -1, Negate(0) is -0.
constexpr Float80 Negate(Float80 x) {
  x.F.Negative = !x.F.Negative;
  return x;
}
// Abs(-2) is 2, Abs(-0) is +0.
inline Float80 Abs(Float80 x) { return Float80::Of(Soft::Abs(x.F)); }

// Scale(3, -2) is 0.75: x times 2^n, exact unless the result leaves the normal range.
// Throws FaultError{Overflow} beyond the range.
inline Float80 Scale(Float80 x, int n) { return Float80::Checked(Soft::Scale(x.F, n)); }

// RoundToInteger(2.5) is 2, RoundToInteger(3.5) is 4: to nearest, ties to even.
inline Float80 RoundToInteger(Float80 x) { return Float80::Of(Soft::RoundToInteger(x.F)); }

// ToInteger(-2.75) is -2: toward zero; x must lie within +-2^63.
inline std::int64_t ToInteger(Float80 x) {
  const int exponent = x.F.BiasedExponent - kFloat80Bias;
  if (x.F.BiasedExponent == 0 || exponent < 0) return 0;
  const std::uint64_t magnitude = exponent >= 63 ? x.F.Significand : x.F.Significand >> (63 - exponent);
  return x.F.Negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// BinaryExponent(0.75) is -1: the exponent of the leading bit of a finite non-zero x (also
// for a denormal).
inline int BinaryExponent(Float80 x) { return BinaryExponentOf(x.F); }

// SplitFloat80(-1.5) gives {true, 16383, 0xC000000000000000}.
constexpr Float80Fields SplitFloat80(const Float80& x) { return x.F; }

// JoinFloat80({false, 16384, 0x8000000000000000}) gives 2.0, whatever the encoding.
constexpr Float80 JoinFloat80(Float80Fields f) {
  f.BiasedExponent &= kFloat80MaxBiasedExponent;
  return Float80::Of(f);
}

// Puts the arithmetic rules in force for the run: nothing to do, the software computes by the
// format's rules whatever the processor's settings.
void EnforceArithmeticRules();

}  // namespace Arithmetic
