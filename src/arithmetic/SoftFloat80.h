// The basic operations of the 80-bit extended format computed on integers alone, giving the
// very bits the x87 unit gives under the arithmetic rules of the program: 64-bit precision,
// round to nearest with ties to even, every exception masked. They take and give the fields
// of a value (Float80Fields) and accept any bit pattern:
//
// - zeros of both signs, denormals and pseudo-denormals (exponent 0 with the integer bit set,
//   read as the value it denotes, which is that of exponent 1); results below the normal range
//   are rounded once on the denormal grid of 2^-16445, and a result that rounds up to 2^-16382
//   comes out normal;
// - infinities, and results beyond the range, which round to an infinity (an overflow);
// - NaNs: a signalling NaN is an invalid operation and comes out quieted (bit 62 set); of two
//   NaNs the quiet one wins over a signalling one, else the one with the larger significand,
//   else the positive one;
// - the encodings the x87 refuses (unnormals and pseudo-zeros: exponent 1 to 0x7FFE with the
//   integer bit clear; pseudo-infinities and pseudo-NaNs: exponent 0x7FFF with it clear) and
//   the invalid operations (inf - inf, 0 x inf, 0 / 0, inf / inf) give the "indefinite" NaN,
//   {true, 0x7FFF, 0xC000000000000000}.
//
// Each operation can also report the exceptions that the program treats as faults, as the
// x87 status word would show them. No floating-point type is used, and nothing depends on the
// byte order of the machine.
#pragma once

#include <cstdint>

#include "arithmetic/Float80Fields.h"

namespace Arithmetic::Soft {

// The exceptions an operation raised, as a set of bits.
using Exceptions = unsigned;
inline constexpr Exceptions kNoExceptions = 0;
inline constexpr Exceptions kInvalidOperation = 1;  // a NaN or infinity misused, a bad encoding
inline constexpr Exceptions kDivisionByZero = 2;    // a finite non-zero value divided by zero
inline constexpr Exceptions kOverflow = 4;          // a finite result beyond the range

// The default NaN that an invalid operation produces.
inline constexpr Float80Fields kIndefinite{true, kFloat80MaxBiasedExponent, 0xC000000000000000};
// What ToInt64 gives for a NaN, an infinity or a value out of the int64 range.
inline constexpr std::int64_t kIntegerIndefinite = INT64_MIN;

// Add(1.0, 2^-64) gives 1.0: the exact sum lies halfway between 1 and its successor, and the
// tie goes to the even significand. Add(x, -x) gives +0; Add(-0, -0) gives -0.
Float80Fields Add(Float80Fields a, Float80Fields b);
Float80Fields Add(Float80Fields a, Float80Fields b, Exceptions& raised);

// Sub(a, b) is Add(a, -b), except that a NaN b comes out with its own sign.
// Sub(1.0, 1.0) gives +0; Sub(inf, inf) gives the indefinite NaN and kInvalidOperation.
Float80Fields Sub(Float80Fields a, Float80Fields b);
Float80Fields Sub(Float80Fields a, Float80Fields b, Exceptions& raised);

// Mul(3.0, 0.5) gives 1.5; Mul(2^-16445, 0.5) gives +0 (halfway to the smallest denormal,
// ties to even) and Mul(2^-16445, 1.5) gives 2^-16444.
Float80Fields Mul(Float80Fields a, Float80Fields b);
Float80Fields Mul(Float80Fields a, Float80Fields b, Exceptions& raised);

// Div(1.0, 3.0) gives {false, 16381, 0xAAAAAAAAAAAAAAAB}; Div(-1.0, +0) gives -inf and
// kDivisionByZero; Div(0, 0) gives the indefinite NaN and kInvalidOperation.
Float80Fields Div(Float80Fields a, Float80Fields b);
Float80Fields Div(Float80Fields a, Float80Fields b, Exceptions& raised);

// How two values compare: +0 equals -0, a denormal equals the pseudo-denormal of the same
// value, and a NaN or a refused encoding is unordered with everything, itself included.
enum class Ordering : std::uint8_t { Less, Equal, Greater, Unordered };

// Compare(1.0, 2.0) gives Less; Compare(-0, +0) gives Equal; Compare(NaN, NaN) Unordered.
// Inline, since every comparison of the software Float80 is one.
constexpr Ordering Compare(Float80Fields a, Float80Fields b) {
  if (!IsSupportedEncoding(a) || !IsSupportedEncoding(b) || IsNaNFields(a) || IsNaNFields(b)) {
    return Ordering::Unordered;
  }
  const bool aZero = a.Significand == 0, bZero = b.Significand == 0;
  if (aZero && bZero) return Ordering::Equal;
  if (a.Negative != b.Negative || aZero || bZero) {
    // Signs differ, or one side is 0: the sign of the other side decides.
    const int sa = aZero ? 0 : (a.Negative ? -1 : 1);
    const int sb = bZero ? 0 : (b.Negative ? -1 : 1);
    return sa < sb ? Ordering::Less : (sa > sb ? Ordering::Greater : Ordering::Equal);
  }
  // Same sign, both non-zero: magnitudes by exponent (0 and 1 are the same scale), then
  // significand; an infinity has the largest exponent.
  const int ea = a.BiasedExponent == 0 ? 1 : a.BiasedExponent;
  const int eb = b.BiasedExponent == 0 ? 1 : b.BiasedExponent;
  if (ea == eb && a.Significand == b.Significand) return Ordering::Equal;
  const bool aLarger = ea != eb ? ea > eb : a.Significand > b.Significand;
  return aLarger != a.Negative ? Ordering::Greater : Ordering::Less;
}

// Negate and Abs change the sign bit alone, whatever the value (NaNs included), as fchs and
// fabs do: Negate(+0) gives -0; Abs({true, 0x7FFF, 0xC000000000000000}) gives the positive NaN.
Float80Fields Negate(Float80Fields x);
Float80Fields Abs(Float80Fields x);

// FromInt64(-3) gives {true, 16384, 0xC000000000000000}, exactly; FromInt64(0) gives +0.
Float80Fields FromInt64(std::int64_t n);

// ToInt64(x) rounds x to the nearest integer, ties to even, as the x87 stores an integer:
// ToInt64(2.5) gives 2, ToInt64(-3.5) gives -4. A NaN, an infinity, a refused encoding or a
// value that rounds outside [-2^63, 2^63 - 1] gives kIntegerIndefinite and kInvalidOperation;
// ToInt64(-2^63) is INT64_MIN without an exception.
std::int64_t ToInt64(Float80Fields x);
std::int64_t ToInt64(Float80Fields x, Exceptions& raised);

// RoundToInteger(x) is x rounded to an integer in the Float80 format, ties to even, as frndint
// does: RoundToInteger(2.5) gives 2.0, RoundToInteger(-0.25) gives -0; infinities stay, NaNs
// are handled as by Add.
Float80Fields RoundToInteger(Float80Fields x);
Float80Fields RoundToInteger(Float80Fields x, Exceptions& raised);

// Scale(x, n) is x x 2^n rounded once: Scale(1.0, -16445) gives the smallest denormal
// {false, 0, 1}, Scale(1.0, -16446) gives +0 (a tie, to even), Scale(1.0, 16384) gives +inf
// and kOverflow. Zeros, infinities and NaNs are handled as by Add.
Float80Fields Scale(Float80Fields x, int n);
Float80Fields Scale(Float80Fields x, int n, Exceptions& raised);

}  // namespace Arithmetic::Soft
