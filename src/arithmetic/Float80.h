// Float80, the 80-bit extended format that holds every loan value, constant and intermediate
// result, and the closed set of operations through which everything else computes with it.
//
// Float80 is a value class with no arithmetic operators: outside this file every step on a
// Float80 is one of the named operations below, so the calculations fix the order and the
// rounding of each step and no raw operator, library call or compiler literal can slip in.
// One calculation steps outside the class on purpose: Power (Float48.h) works on the fields of
// its arguments, its product by Soft::Mul (the integer form of the x87 multiplication, which
// gives the bits Mul gives in either backend) between TryLnOfFields and TryExpOfFields.
// The class and its operations are declared here once. What holds the value and computes each
// step comes from one of two backends, chosen by the build (HEARTHLEDGER_FLOAT80_X87):
// Float80X87.h computes on the processor's own x87 unit, Float80Soft.h on integers alone, on
// any processor; both give the same bits for every operation. Ln and Exp, declared here too,
// are computed in Float80LnExp.cpp; the decimal constants (0.1_f80) come from Float80Literal.h,
// included where they are written.
#pragma once

#include <cassert>
#include <compare>
#include <cstdint>
#include <type_traits>

#include "arithmetic/Fault.h"
#include "arithmetic/Float80Fields.h"

#if HEARTHLEDGER_FLOAT80_X87
#include "arithmetic/Float80X87.h"
#else
#include "arithmetic/Float80Soft.h"
#endif

namespace Arithmetic {

class Float80 {
 public:
  // 0 when default-constructed; exact from an int, implicitly, so that 0, 1, 12 and 100 read
  // as such in the formulas. No conversion from a floating-point type: a constant comes from
  // its decimal text (0.1_f80), exactly rounded.
  constexpr Float80() = default;
  constexpr Float80(int n) : S(Float80Backend::FromInt(n)) {}  // NOLINT: implicit on purpose
  Float80(float) = delete;
  Float80(double) = delete;
  Float80(long double) = delete;

  // Float80(1) == 1; Float80(0) == Negate(0) (+0 equals -0); a NaN is unordered, also with
  // itself.
  friend constexpr bool operator==(const Float80& a, const Float80& b) {
    return Float80Backend::Order(a.S, b.S) == std::partial_ordering::equivalent;
  }
  friend constexpr std::partial_ordering operator<=>(const Float80& a, const Float80& b) {
    return Float80Backend::Order(a.S, b.S);
  }

  friend Float80 Add(Float80 a, Float80 b);
  friend Float80 Sub(Float80 a, Float80 b);
  friend Float80 Mul(Float80 a, Float80 b);
  friend Float80 Div(Float80 a, Float80 b);
  friend constexpr Float80 Negate(Float80 x);
  friend Float80 Abs(Float80 x);
  friend Float80 Scale(Float80 x, int n);
  friend Float80 RoundToInteger(Float80 x);
  friend std::int64_t ToInteger(const Float80& x);
  friend int BinaryExponent(const Float80& x);
  friend Float80Fields SplitFloat80(const Float80& x);
  friend constexpr Float80 JoinFloat80(Float80Fields f);

 private:
  static constexpr Float80 Of(Float80Backend::Storage s) {
    Float80 r;
    r.S = s;
    return r;
  }
  // An infinite or NaN result from finite operands: the operation's overflow.
  static Float80 Checked(Float80Backend::Storage s) {
    if (!Float80Backend::IsFinite(s)) Raise(Fault::Overflow);
    return Of(s);
  }

  Float80Backend::Storage S{};
};

static_assert(std::is_trivially_copyable_v<Float80>);

// Add(1, 2) is 3: a + b rounded once to the 64-bit significand, to nearest, ties to even. An
// infinite result is an overflow (the operands are always finite). Throws FaultError.
inline Float80 Add(Float80 a, Float80 b) { return Float80::Checked(Float80Backend::Add(a.S, b.S)); }
// Sub(1, 3) is -2, rounded as Add. Throws FaultError{Overflow}.
inline Float80 Sub(Float80 a, Float80 b) { return Float80::Checked(Float80Backend::Sub(a.S, b.S)); }
// Mul(3, 4) is 12, rounded as Add. Throws FaultError{Overflow}.
inline Float80 Mul(Float80 a, Float80 b) { return Float80::Checked(Float80Backend::Mul(a.S, b.S)); }

// Div(1, 4) is 0.25, rounded as Add. Div(a, 0) is a division by zero, Div(0, 0) an invalid
// operation. Throws FaultError.
inline Float80 Div(Float80 a, Float80 b) {
  if (b == 0) Raise(a == 0 ? Fault::InvalidOperation : Fault::DivisionByZero);
  return Float80::Checked(Float80Backend::Div(a.S, b.S));
}

// Negate(1) is -1, Negate(0) is -0: the sign bit alone.
constexpr Float80 Negate(Float80 x) { return Float80::Of(Float80Backend::Negate(x.S)); }
// Abs(-2) is 2, Abs(-0) is +0: the sign bit alone.
inline Float80 Abs(Float80 x) { return Float80::Of(Float80Backend::Abs(x.S)); }

// Scale(3, -2) is 0.75: x times 2^n, exact unless the result leaves the normal range, where
// it is rounded once. Throws FaultError{Overflow} beyond the range.
inline Float80 Scale(Float80 x, int n) { return Float80::Checked(Float80Backend::Scale(x.S, n)); }

// RoundToInteger(2.5) is 2, RoundToInteger(3.5) is 4, RoundToInteger(-0.25) is -0: to the
// nearest integer, ties to even.
inline Float80 RoundToInteger(Float80 x) {
  return Float80::Of(Float80Backend::RoundToInteger(x.S));
}

// ToInteger(-2.75) is -2: toward zero; x must lie within +-2^63 (-2^63 itself included).
inline std::int64_t ToInteger(const Float80& x) {
  assert(Negate(Scale(1, 63)) <= x && x < Scale(1, 63));
  return Float80Backend::ToInteger(x.S);
}

// BinaryExponent(0.75) is -1: the exponent of the leading bit of a finite non-zero x, also for
// a denormal.
inline int BinaryExponent(const Float80& x) {
  assert(x != 0 && Float80Backend::IsFinite(x.S));
  return Float80Backend::BinaryExponent(x.S);
}

// SplitFloat80(-1.5) gives {true, 16383, 0xC000000000000000}: the fields of the value, exactly,
// whatever its encoding.
inline Float80Fields SplitFloat80(const Float80& x) { return Float80Backend::Split(x.S); }

// JoinFloat80({false, 16384, 0x8000000000000000}) gives 2: the value of the fields, every
// encoding included; in a constant expression only a finite valid encoding.
constexpr Float80 JoinFloat80(Float80Fields f) { return Float80::Of(Float80Backend::Join(f)); }

// Puts the arithmetic rules in force for the run: every operation rounds to the full 64-bit
// significand, to nearest, ties to even, whatever the processor's unit was left in. Called
// once at start-up, before the first calculation.
void EnforceArithmeticRules();

// TryLn(x): the natural logarithm, correctly rounded (the Float80 nearest to the exact value,
// in every backend); x <= 0 (or a NaN) is an invalid operation, an infinity an overflow.
// TryLn(1) is 0.
Result<Float80> TryLn(const Float80& x) noexcept;

// TryExp(x): e^x, correctly rounded, denormal results included; |x| beyond 16384 ln 2 (about
// 11356.52) is an overflow, and from 32768 ln 2 (about 22713.05) on, an infinity or a NaN an
// invalid operation. TryExp(0) is 1.
Result<Float80> TryExp(const Float80& x) noexcept;

// Ln(x): TryLn as a checked operation. Throws FaultError.
inline Float80 Ln(const Float80& x) {
  const Result<Float80> r = TryLn(x);
  if (!r) Raise(r.Error);
  return r.Value;
}

// Exp(x): TryExp as a checked operation. Throws FaultError.
inline Float80 Exp(const Float80& x) {
  const Result<Float80> r = TryExp(x);
  if (!r) Raise(r.Error);
  return r.Value;
}

}  // namespace Arithmetic
