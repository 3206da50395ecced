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
// Nothing here uses a floating-point type, and no operation reports a fault: a result beyond
// the range is an infinity and an invalid operation's a NaN, and the caller tells its faults
// from those results and from the operands (Float80's checked operations, and TryExp after
// Power's product).
#pragma once

#include <bit>
#include <cstdint>

#include "arithmetic/Float80Fields.h"

namespace Arithmetic::Soft {

// The default NaN that an invalid operation produces.
inline constexpr Float80Fields kIndefinite{true, kFloat80MaxBiasedExponent, 0xC000000000000000};

// Add(1.0, 2^-64) gives 1.0: the exact sum lies halfway between 1 and its successor, and the
// tie goes to the even significand. Add(x, -x) gives +0; Add(-0, -0) gives -0.
Float80Fields Add(Float80Fields a, Float80Fields b);

// Sub(a, b) is Add(a, -b), except that a NaN b comes out with its own sign.
// Sub(1.0, 1.0) gives +0; Sub(inf, inf) gives the indefinite NaN.
Float80Fields Sub(Float80Fields a, Float80Fields b);

// Mul(3.0, 0.5) gives 1.5; Mul(2^-16445, 0.5) gives +0 (halfway to the smallest denormal,
// ties to even) and Mul(2^-16445, 1.5) gives 2^-16444.
Float80Fields Mul(Float80Fields a, Float80Fields b);

// Div(1.0, 3.0) gives {false, 16381, 0xAAAAAAAAAAAAAAAB}; Div(-1.0, +0) gives -inf;
// Div(0, 0) gives the indefinite NaN.
Float80Fields Div(Float80Fields a, Float80Fields b);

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

// FromInt(-3) gives {true, 16384, 0xC000000000000000}, exactly (every int fits the
// significand); FromInt(0) gives +0. Inline and constexpr, since Float80's constants from an
// int are formed with it at compile time.
constexpr Float80Fields FromInt(int n) {
  if (n == 0) return {};
  const bool negative = n < 0;
  // The magnitude in unsigned arithmetic, so that INT_MIN needs no care.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const int shift = std::countl_zero(magnitude);
  return {negative, kFloat80Bias + 63 - shift, magnitude << shift};
}

// Abs changes the sign bit alone, whatever the value (NaNs included), as fabs does:
// Abs({true, 0x7FFF, 0xC000000000000000}) gives the positive NaN.
Float80Fields Abs(Float80Fields x);

// RoundToInteger(x) is x rounded to an integer in the Float80 format, ties to even, as frndint
// does: RoundToInteger(2.5) gives 2.0, RoundToInteger(-0.25) gives -0; infinities stay, NaNs
// are handled as by Add.
Float80Fields RoundToInteger(Float80Fields x);

// Scale(x, n) is x x 2^n rounded once: Scale(1.0, -16445) gives the smallest denormal
// {false, 0, 1}, Scale(1.0, -16446) gives +0 (a tie, to even), Scale(1.0, 16384) gives
// +inf. Zeros, infinities and NaNs are handled as by Add.
Float80Fields Scale(Float80Fields x, int n);

}  // namespace Arithmetic::Soft
