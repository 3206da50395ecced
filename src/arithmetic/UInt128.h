// An unsigned 128-bit integer with just the operations the software Float80 and the fast Ln
// and Exp compute with: the 64 x 64 -> 128-bit product, addition and subtraction modulo
// 2^128, shifts, logic, comparisons, the sign of the value read in two's complement, and
// division by a 64-bit divisor with its remainder, usable at compile time for the tables.
//
// Two forms with the same operations. UInt128Native holds the compiler's unsigned __int128,
// so that 64-bit processors compute in their own instructions; UInt128Words holds two 64-bit
// words and needs nothing but 64-bit integers, for the 32-bit processors whose compilers have
// no 128-bit integer (and whose libraries lack its division). UInt128 is the first wherever
// the compiler has it. Where both exist, the tests hold them to the same results.
#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>

namespace Arithmetic {

// The two-word form.
class UInt128Words {
 public:
  // The quotient and remainder of DividedBy.
  struct Division;

  constexpr UInt128Words() = default;
  constexpr explicit UInt128Words(std::uint64_t low) : low_(low) {}
  constexpr UInt128Words(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

  // Product(2^64 - 1, 2^64 - 1) is {2^64 - 2, 1}: the exact product, never truncated.
  static constexpr UInt128Words Product(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
    const std::uint64_t a0 = a & kLow32, a1 = a >> 32, b0 = b & kLow32, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Bits 32 to 95 of the product before their carry: three terms below 2^32 each.
    const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
  }

  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }

  // Whether bit 127 is set: the value read as a two's-complement signed integer is negative.
  constexpr bool IsNegative() const { return (high_ >> 63) != 0; }

  // {1, 2}.DividedBy(3) is {{0, 0x5555555555555556}, 0}; divisor must not be 0.
  constexpr Division DividedBy(std::uint64_t divisor) const;

  friend constexpr UInt128Words operator+(UInt128Words a, UInt128Words b) {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
  }
  friend constexpr UInt128Words operator-(UInt128Words a, UInt128Words b) {
    return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
  }
  // -x is 2^128 - x, as for the built-in unsigned types.
  friend constexpr UInt128Words operator-(UInt128Words x) { return UInt128Words{} - x; }
  friend constexpr UInt128Words operator~(UInt128Words x) { return {~x.high_, ~x.low_}; }
  friend constexpr UInt128Words operator&(UInt128Words a, UInt128Words b) {
    return {a.high_ & b.high_, a.low_ & b.low_};
  }
  friend constexpr UInt128Words operator|(UInt128Words a, UInt128Words b) {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }
  // Shifts by 0 to 127 places, as for the built-in types.
  friend constexpr UInt128Words operator<<(UInt128Words x, int shift) {
    if (shift == 0) return x;
    if (shift >= 64) return {x.low_ << (shift - 64), 0};
    return {(x.high_ << shift) | (x.low_ >> (64 - shift)), x.low_ << shift};
  }
  friend constexpr UInt128Words operator>>(UInt128Words x, int shift) {
    if (shift == 0) return x;
    if (shift >= 64) return {0, x.high_ >> (shift - 64)};
    return {x.high_ >> shift, (x.low_ >> shift) | (x.high_ << (64 - shift))};
  }
  constexpr UInt128Words& operator+=(UInt128Words b) { return *this = *this + b; }
  constexpr UInt128Words& operator-=(UInt128Words b) { return *this = *this - b; }
  constexpr UInt128Words& operator|=(UInt128Words b) { return *this = *this | b; }
  constexpr UInt128Words& operator<<=(int shift) { return *this = *this << shift; }
  constexpr UInt128Words& operator>>=(int shift) { return *this = *this >> shift; }

  // The high word first, so that the member-wise order is the numeric one.
  friend constexpr bool operator==(const UInt128Words&, const UInt128Words&) = default;
  friend constexpr auto operator<=>(const UInt128Words&, const UInt128Words&) = default;

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

struct UInt128Words::Division {
  UInt128Words Quotient;
  std::uint64_t Remainder;
};

namespace UInt128Detail {

struct NarrowDivision {
  std::uint64_t Quotient;
  std::uint64_t Remainder;
};

// (high 2^64 + low) / divisor for high < divisor, so that the quotient fits 64 bits: Knuth's
// long division in two 32-bit digits. With the divisor shifted until its top bit is set, each
// digit guessed from the divisor's top half is at most 2 too large, and the guess is brought
// down while the next partial remainder would be negative.
// DivideNarrow(1, 0, 3) is {0x5555555555555555, 1}.
constexpr NarrowDivision DivideNarrow(std::uint64_t high, std::uint64_t low,
                                      std::uint64_t divisor) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const int shift = std::countl_zero(divisor);
  const std::uint64_t d = divisor << shift;
  const std::uint64_t dHigh = d >> 32, dLow = d & (kBase - 1);
  // The dividend shifted alike: its top 64 bits, still below d, and two 32-bit digits.
  const std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
  const std::uint64_t rest = low << shift;
  const std::uint64_t restHigh = rest >> 32, restLow = rest & (kBase - 1);

  // The digit of partial / d, where partial < d and next is the dividend's next digit.
  const auto digit = [dHigh, dLow](std::uint64_t partial, std::uint64_t next) {
    std::uint64_t q = partial / dHigh;
    std::uint64_t r = partial - q * dHigh;
    // q * dLow is only formed once q < 2^32, and r 2^32 once r < 2^32: neither overflows.
    while (q >= kBase || q * dLow > ((r << 32) | next)) {
      --q;
      r += dHigh;
      if (r >= kBase) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(top, restHigh);
  // The partial remainders are below d, so they are exact modulo 2^64.
  const std::uint64_t middle = (top << 32) + restHigh - q1 * d;
  const std::uint64_t q0 = digit(middle, restLow);
  const std::uint64_t remainder = (middle << 32) + restLow - q0 * d;
  return {(q1 << 32) | q0, remainder >> shift};
}

}  // namespace UInt128Detail

constexpr UInt128Words::Division UInt128Words::DividedBy(std::uint64_t divisor) const {
  assert(divisor != 0);
  const UInt128Detail::NarrowDivision low =
      UInt128Detail::DivideNarrow(high_ % divisor, low_, divisor);
  return {{high_ / divisor, low.Quotient}, low.Remainder};
}

#if defined(__SIZEOF_INT128__)

// The compiler's own 128-bit form, with the same operations and nothing more, so that code
// that builds here builds on the two-word form too.
class UInt128Native {
 public:
  struct Division;

  constexpr UInt128Native() = default;
  constexpr explicit UInt128Native(std::uint64_t low) : value_(low) {}
  constexpr UInt128Native(std::uint64_t high, std::uint64_t low)
      : value_((Builtin{high} << 64) | low) {}

  static constexpr UInt128Native Product(std::uint64_t a, std::uint64_t b) {
    return Of(Builtin{a} * b);
  }

  constexpr std::uint64_t High() const { return static_cast<std::uint64_t>(value_ >> 64); }
  constexpr std::uint64_t Low() const { return static_cast<std::uint64_t>(value_); }
  constexpr bool IsNegative() const { return (value_ >> 127) != 0; }

  constexpr Division DividedBy(std::uint64_t divisor) const;

  friend constexpr UInt128Native operator+(UInt128Native a, UInt128Native b) {
    return Of(a.value_ + b.value_);
  }
  friend constexpr UInt128Native operator-(UInt128Native a, UInt128Native b) {
    return Of(a.value_ - b.value_);
  }
  friend constexpr UInt128Native operator-(UInt128Native x) { return Of(-x.value_); }
  friend constexpr UInt128Native operator~(UInt128Native x) { return Of(~x.value_); }
  friend constexpr UInt128Native operator&(UInt128Native a, UInt128Native b) {
    return Of(a.value_ & b.value_);
  }
  friend constexpr UInt128Native operator|(UInt128Native a, UInt128Native b) {
    return Of(a.value_ | b.value_);
  }
  friend constexpr UInt128Native operator<<(UInt128Native x, int shift) {
    return Of(x.value_ << shift);
  }
  friend constexpr UInt128Native operator>>(UInt128Native x, int shift) {
    return Of(x.value_ >> shift);
  }
  constexpr UInt128Native& operator+=(UInt128Native b) { return *this = *this + b; }
  constexpr UInt128Native& operator-=(UInt128Native b) { return *this = *this - b; }
  constexpr UInt128Native& operator|=(UInt128Native b) { return *this = *this | b; }
  constexpr UInt128Native& operator<<=(int shift) { return *this = *this << shift; }
  constexpr UInt128Native& operator>>=(int shift) { return *this = *this >> shift; }

  friend constexpr bool operator==(UInt128Native a, UInt128Native b) {
    return a.value_ == b.value_;
  }
  friend constexpr bool operator<(UInt128Native a, UInt128Native b) { return a.value_ < b.value_; }
  friend constexpr bool operator>(UInt128Native a, UInt128Native b) { return a.value_ > b.value_; }
  friend constexpr bool operator<=(UInt128Native a, UInt128Native b) {
    return a.value_ <= b.value_;
  }
  friend constexpr bool operator>=(UInt128Native a, UInt128Native b) {
    return a.value_ >= b.value_;
  }

 private:
  __extension__ typedef unsigned __int128 Builtin;

  static constexpr UInt128Native Of(Builtin value) {
    UInt128Native x;
    x.value_ = value;
    return x;
  }

  Builtin value_ = 0;
};

struct UInt128Native::Division {
  UInt128Native Quotient;
  std::uint64_t Remainder;
};

constexpr UInt128Native::Division UInt128Native::DividedBy(std::uint64_t divisor) const {
  assert(divisor != 0);
  return {Of(value_ / divisor), static_cast<std::uint64_t>(value_ % divisor)};
}

using UInt128 = UInt128Native;

#else

using UInt128 = UInt128Words;

#endif

}  // namespace Arithmetic
