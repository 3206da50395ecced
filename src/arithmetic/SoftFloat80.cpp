// The x87 extended format's basic operations on 64- and 128-bit integers: operand
// classification, the choice of NaN, one rounding routine shared by every operation, and the
// operations themselves.
//
// A finite operand is taken apart into an integer significand and an exponent and
// normalised, so that denormals and pseudo-denormals need no path of their own. Each
// operation forms its exact result, or a truncation of it with a sticky bit below every kept
// bit, in 128 bits and hands it to RoundAndPack.
#include "arithmetic/SoftFloat80.h"

#include <bit>
#include <cassert>
#include <optional>
#include <utility>

#include "arithmetic/UInt128.h"

namespace Arithmetic::Soft {

namespace {

constexpr int kMaxExponent = kFloat80MaxBiasedExponent;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;  // the top bit of a low word

// The classes of bit pattern that the operations tell apart.
enum class Kind : std::uint8_t {
  Zero,          // exponent 0, significand 0
  Finite,        // normal, denormal or pseudo-denormal
  Infinity,      // exponent 0x7FFF, significand 0x8000000000000000
  QuietNaN,      // exponent 0x7FFF, integer bit and bit 62 set
  SignalingNaN,  // exponent 0x7FFF, integer bit set, bit 62 clear, some lower bit set
  Unsupported,   // integer bit clear with an exponent other than 0
};

Kind Classify(const Float80Fields& x) {
  const int e = x.BiasedExponent;
  const std::uint64_t s = x.Significand;
  if (e == 0) return s == 0 ? Kind::Zero : Kind::Finite;
  if ((s & kFloat80IntegerBit) == 0) return Kind::Unsupported;
  if (e != kMaxExponent) return Kind::Finite;
  if ((s << 1) == 0) return Kind::Infinity;
  return (s & kQuietBit) != 0 ? Kind::QuietNaN : Kind::SignalingNaN;
}

bool IsNaN(Kind k) { return k == Kind::QuietNaN || k == Kind::SignalingNaN; }

// Whether x is a normal number, the common case: the operations test this of each operand
// first and classify the operands only when one of them is not.
bool IsNormal(const Float80Fields& x) {
  return static_cast<unsigned>(x.BiasedExponent - 1) < kMaxExponent - 1 &&
         (x.Significand & kFloat80IntegerBit) != 0;
}

// The exponent masked to its 15 bits, so that a field out of range cannot lead astray.
Float80Fields Sanitised(Float80Fields x) {
  x.BiasedExponent &= kMaxExponent;
  return x;
}

Float80Fields Quieted(Float80Fields x) {
  x.Significand |= kQuietBit;
  return x;
}

// The NaN that a one-operand operation gives for a NaN operand.
Float80Fields NaNResult(const Float80Fields& x) { return Quieted(x); }

// The NaN that a two-operand operation gives when at least one operand is a NaN: of two NaNs
// the one with the larger significand (so a quiet one before a signalling one, whose bit 62 is
// clear), and of equal significands the positive one; quieted.
Float80Fields NaNResult(const Float80Fields& a, Kind ka, const Float80Fields& b, Kind kb) {
  if (!IsNaN(kb)) return Quieted(a);
  if (!IsNaN(ka)) return Quieted(b);
  if (a.Significand != b.Significand) return Quieted(a.Significand > b.Significand ? a : b);
  return Quieted(a.Negative ? b : a);
}

// The result that the operands' encodings decide before their values count: an unsupported
// encoding gives the indefinite NaN, even beside a NaN; else a NaN operand gives the NaN
// result. std::nullopt where neither operand is either.
std::optional<Float80Fields> RefusedOrNaN(const Float80Fields& a, Kind ka, const Float80Fields& b,
                                          Kind kb) {
  if (ka == Kind::Unsupported || kb == Kind::Unsupported) return kIndefinite;
  if (IsNaN(ka) || IsNaN(kb)) return NaNResult(a, ka, b, kb);
  return std::nullopt;
}

Float80Fields Infinity(bool negative) { return {negative, kMaxExponent, kFloat80IntegerBit}; }
Float80Fields Zero(bool negative) { return {negative, 0, 0}; }

// A finite non-zero operand as significand x 2^(Exponent - 16383 - 63) with the integer bit
// set; Exponent may be below 1 for a denormal.
struct Unpacked {
  int Exponent;
  std::uint64_t Significand;
};

Unpacked Unpack(const Float80Fields& x) {
  Unpacked u{x.BiasedExponent == 0 ? 1 : x.BiasedExponent, x.Significand};
  if ((u.Significand & kFloat80IntegerBit) == 0) {
    const int shift = std::countl_zero(u.Significand);
    u.Significand <<= shift;
    u.Exponent -= shift;
  }
  return u;
}

// 1 where a value is not zero, else 0: the sticky bit that stands for bits shifted out.
UInt128 Sticky(UInt128 v) { return UInt128{v != UInt128{} ? 1u : 0u}; }

// Shifts right by 1 place or more, 128 and beyond included; a set bit shifted out is kept in
// bit 0. Not by 0, where v << 128 would be out of range: both callers shift only where
// something moves.
UInt128 ShiftRightJamming(UInt128 v, int shift) {
  assert(shift >= 1);
  if (shift >= 128) return Sticky(v);
  return (v >> shift) | Sticky(v << (128 - shift));
}

// The value significand x 2^(exponent - 16383 - 127), with bit 127 of significand set, rounded
// to Float80: to the 64-bit significand in the normal range, to the grid of 2^-16445 below
// it, ties to even; beyond the range an infinity. Bit 0 must be set if the exact value had
// bits below it.
// RoundAndPack(false, 16383, 2^127 + 2^63) gives 1.0 (a tie, to even).
Float80Fields RoundAndPack(bool negative, int exponent, UInt128 significand) {
  assert(significand.IsNegative());  // bit 127 set
  if (exponent <= 0) {               // 1 - exponent >= 1: a shift of one place or more
    significand = ShiftRightJamming(significand, 1 - exponent);
    exponent = 0;
  }
  std::uint64_t high = significand.High();
  const std::uint64_t low = significand.Low();
  if (low > kHalf || (low == kHalf && (high & 1) != 0)) {
    ++high;
    if (high == 0) {
      high = kFloat80IntegerBit;
      ++exponent;
    }
  }
  // A denormal that rounded up to the integer bit is the smallest normal magnitude.
  if (exponent == 0 && (high & kFloat80IntegerBit) != 0) exponent = 1;
  if (exponent >= kMaxExponent) return Infinity(negative);
  return {negative, exponent, high};
}

// The exact non-zero value significand x 2^(exponent - 16383 - 127) normalised and rounded.
Float80Fields NormaliseRoundAndPack(bool negative, int exponent, UInt128 significand) {
  const std::uint64_t high = significand.High();
  const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(significand.Low());
  return RoundAndPack(negative, exponent - shift, significand << shift);
}

// a + b with b's sign given apart, so that Sub need not touch b.
Float80Fields AddSigned(Float80Fields a, Float80Fields b, bool bNegative) {
  a = Sanitised(a);
  b = Sanitised(b);
  if (!IsNormal(a) || !IsNormal(b)) {
    const Kind ka = Classify(a);
    const Kind kb = Classify(b);
    if (const std::optional<Float80Fields> decided = RefusedOrNaN(a, ka, b, kb)) return *decided;
    if (ka == Kind::Infinity) {
      if (kb == Kind::Infinity && a.Negative != bNegative) return kIndefinite;  // inf - inf
      return a;
    }
    if (kb == Kind::Infinity) return Infinity(bNegative);
    if (ka == Kind::Zero && kb == Kind::Zero) return Zero(a.Negative && bNegative);
    if (ka == Kind::Zero || kb == Kind::Zero) {
      // The other operand, as a normal value if it can be one.
      const Float80Fields& x = ka == Kind::Zero ? b : a;
      const bool negative = ka == Kind::Zero ? bNegative : a.Negative;
      if (x.BiasedExponent != 0 || (x.Significand & kFloat80IntegerBit) == 0) {
        return {negative, x.BiasedExponent, x.Significand};
      }
      return {negative, 1, x.Significand};  // a pseudo-denormal
    }
  }
  Unpacked ua = Unpack(a);
  Unpacked ub = Unpack(b);
  bool negative = a.Negative;
  const bool subtract = a.Negative != bNegative;
  // Let ua be the larger magnitude.
  if (ua.Exponent < ub.Exponent ||
      (ua.Exponent == ub.Exponent && ua.Significand < ub.Significand)) {
    std::swap(ua, ub);
    negative = bNegative;
  }
  // Bits 126 to 63 hold the larger significand; bit 127 is room for a carry and the 63 bits
  // below are guard bits, enough that the sticky bit never decides a tie.
  const UInt128 large = UInt128{ua.Significand} << 63;
  UInt128 small = UInt128{ub.Significand} << 63;
  const int distance = ua.Exponent - ub.Exponent;
  if (distance != 0) small = ShiftRightJamming(small, distance);  // equal exponents: no shift
  if (!subtract) return NormaliseRoundAndPack(negative, ua.Exponent + 1, large + small);
  const UInt128 difference = large - small;
  if (difference == UInt128{}) return Zero(false);  // x - x is +0 when rounding to nearest
  return NormaliseRoundAndPack(negative, ua.Exponent + 1, difference);
}

// The magnitude of a finite non-zero value below 2^63 rounded to an integer, ties to even.
std::uint64_t RoundedMagnitude(const Float80Fields& x) {
  const Unpacked u = Unpack(x);
  const int shift = kFloat80Bias + 63 - u.Exponent;  // fraction bits in the significand, 1 or more
  assert(shift >= 1);
  if (shift > 64) return 0;  // below one half
  const std::uint64_t whole = shift == 64 ? 0 : u.Significand >> shift;
  const std::uint64_t fraction = u.Significand << (64 - shift);
  if (fraction > kHalf || (fraction == kHalf && (whole & 1) != 0)) return whole + 1;
  return whole;
}

}  // namespace

Float80Fields Add(Float80Fields a, Float80Fields b) { return AddSigned(a, b, b.Negative); }

Float80Fields Sub(Float80Fields a, Float80Fields b) { return AddSigned(a, b, !b.Negative); }

Float80Fields Mul(Float80Fields a, Float80Fields b) {
  a = Sanitised(a);
  b = Sanitised(b);
  const bool negative = a.Negative != b.Negative;
  if (!IsNormal(a) || !IsNormal(b)) {
    const Kind ka = Classify(a);
    const Kind kb = Classify(b);
    if (const std::optional<Float80Fields> decided = RefusedOrNaN(a, ka, b, kb)) return *decided;
    // An infinity times zero is invalid, else an infinity gives an infinity and a zero a zero;
    // denormals go on as normal values do.
    const bool infinite = ka == Kind::Infinity || kb == Kind::Infinity;
    const bool zero = ka == Kind::Zero || kb == Kind::Zero;
    if (infinite) return zero ? kIndefinite : Infinity(negative);
    if (zero) return Zero(negative);
  }
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  const UInt128 product = UInt128::Product(ua.Significand, ub.Significand);
  const int exponent = ua.Exponent + ub.Exponent - kFloat80Bias + 1;
  if ((product.High() >> 63) != 0) return RoundAndPack(negative, exponent, product);
  return RoundAndPack(negative, exponent - 1, product << 1);
}

Float80Fields Div(Float80Fields a, Float80Fields b) {
  a = Sanitised(a);
  b = Sanitised(b);
  const bool negative = a.Negative != b.Negative;
  if (!IsNormal(a) || !IsNormal(b)) {
    const Kind ka = Classify(a);
    const Kind kb = Classify(b);
    if (const std::optional<Float80Fields> decided = RefusedOrNaN(a, ka, b, kb)) return *decided;
    // infinity / infinity and 0 / 0 are invalid, an infinity over anything else an infinity,
    // anything over an infinity zero, x / 0 (a division by zero) an infinity, 0 / x zero;
    // denormals go on as normal values do.
    if (ka == Kind::Infinity) return kb == Kind::Infinity ? kIndefinite : Infinity(negative);
    if (kb == Kind::Infinity) return Zero(negative);
    if (kb == Kind::Zero) return ka == Kind::Zero ? kIndefinite : Infinity(negative);
    if (ka == Kind::Zero) return Zero(negative);
  }
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  // A quotient of 65 bits, the top one set, and the remainder for the sticky bit. With both
  // significands in [2^63, 2^64), (a x 2^64) / b has 65 bits when a >= b and 64 when a < b;
  // then one more bit is divided out.
  const UInt128::Division division = UInt128{ua.Significand, 0}.DividedBy(ub.Significand);
  UInt128 quotient = division.Quotient;
  UInt128 remainder{division.Remainder};
  int exponent = ua.Exponent - ub.Exponent + kFloat80Bias;
  if (quotient.High() == 0) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= UInt128{ub.Significand}) {
      remainder -= UInt128{ub.Significand};
      quotient |= UInt128{1};
    }
    --exponent;
  }
  return RoundAndPack(negative, exponent, (quotient << 63) | Sticky(remainder));
}

Float80Fields Abs(Float80Fields x) {
  x.Negative = false;
  return x;
}

Float80Fields RoundToInteger(Float80Fields x) {
  x = Sanitised(x);
  const Kind k = Classify(x);
  if (k == Kind::Unsupported) return kIndefinite;
  if (IsNaN(k)) return NaNResult(x);
  if (k != Kind::Finite) return x;
  if (x.BiasedExponent >= kFloat80Bias + 63) return x;  // 2^63 or more: an integer already
  const std::uint64_t magnitude = RoundedMagnitude(x);
  if (magnitude == 0) return Zero(x.Negative);
  const int shift = std::countl_zero(magnitude);
  return {x.Negative, kFloat80Bias + 63 - shift, magnitude << shift};
}

Float80Fields Scale(Float80Fields x, int n) {
  x = Sanitised(x);
  const Kind k = Classify(x);
  if (k == Kind::Unsupported) return kIndefinite;
  if (IsNaN(k)) return NaNResult(x);
  if (k != Kind::Finite) return x;
  const Unpacked u = Unpack(x);
  // Beyond these bounds the result is an infinity or rounds to zero whatever n is exactly;
  // clamping keeps the sum within int.
  constexpr int kReach = 2 * kMaxExponent;
  const int shift = n > kReach ? kReach : n < -kReach ? -kReach : n;
  return RoundAndPack(x.Negative, u.Exponent + shift, UInt128{u.Significand, 0});
}

}  // namespace Arithmetic::Soft
