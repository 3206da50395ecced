// Decimal constants made exactly: a decimal text turned into the nearest Float80 by exact
// integer arithmetic, the same on every backend and every host (no compiler literal or
// library conversion stands between the text and the bits), and the literal 0.1_f80 that
// does it at compile time.
#pragma once

#include <cstdint>
#include <string_view>

#include "arithmetic/Float80Fields.h"

namespace Arithmetic {

namespace DecimalDetail {

// A non-negative integer of up to Limbs 32-bit limbs, least significant first. kLimbs is
// room for every number NearestFields forms: its largest power of five, 5^5050 for a
// 100-digit decimal at the foot of the range, is below 2^11726 (367 limbs); the dividend set
// against it is below 2^64 times it, and a shift writes one limb beyond its result.
inline constexpr int kLimbs = 384;
inline constexpr int kMaxDigits = 100;

// The limbs are a plain array: indexing one in a constant evaluation is no function call,
// which keeps every literal well inside a compiler's default step limit (the costliest, a
// 100-digit decimal at either end of the range, takes about 300,000 of clang's 1,048,576).
template <int Limbs = kLimbs>
struct BigNat {
  std::uint32_t Limb[Limbs] = {};  // the limbs from Size on are 0
  int Size = 0;  // limbs in use; the top one is non-zero
};

// a / d, giving the remainder: DivideSmall(a = 1234567, 1000) leaves a = 1234 and gives 567.
template <int Limbs>
constexpr std::uint32_t DivideSmall(BigNat<Limbs>& a, std::uint32_t d) {
  std::uint64_t rest = 0;
  for (int i = a.Size - 1; i >= 0; --i) {
    const std::uint64_t t = (rest << 32) | a.Limb[i];
    a.Limb[i] = static_cast<std::uint32_t>(t / d);
    rest = t % d;
  }
  while (a.Size > 0 && a.Limb[a.Size - 1] == 0) --a.Size;
  return static_cast<std::uint32_t>(rest);
}

// a x m for m > 0.
template <int Limbs>
constexpr void MultiplySmall(BigNat<Limbs>& a, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (int i = 0; i < a.Size; ++i) {
    const std::uint64_t t = std::uint64_t{a.Limb[i]} * m + carry;
    a.Limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.Limb[a.Size++] = static_cast<std::uint32_t>(carry);
}

template <int Limbs>
constexpr void AddSmall(BigNat<Limbs>& a, std::uint32_t v) {
  std::uint64_t carry = v;
  for (int i = 0; i < a.Size && carry != 0; ++i) {
    const std::uint64_t t = std::uint64_t{a.Limb[i]} + carry;
    a.Limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.Limb[a.Size++] = static_cast<std::uint32_t>(carry);
}

// a x 5^n, thirteen fives at a time: 5^13 = 1220703125 is the largest power below 2^32.
template <int Limbs>
constexpr void MultiplyByPowerOfFive(BigNat<Limbs>& a, int n) {
  for (; n >= 13; n -= 13) MultiplySmall(a, 1220703125);
  std::uint32_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  MultiplySmall(a, rest);
}

template <int Limbs>
constexpr void ShiftLeft(BigNat<Limbs>& a, int bits) {
  if (a.Size == 0 || bits == 0) return;
  const int limbs = bits / 32;
  const int part = bits % 32;
  int size = a.Size + limbs + 1;
  for (int i = size - 1; i >= limbs; --i) {
    const int from = i - limbs;
    const std::uint64_t high = from < a.Size ? a.Limb[from] : 0;
    const std::uint64_t low = from >= 1 && from - 1 < a.Size ? a.Limb[from - 1] : 0;
    a.Limb[i] = part == 0 ? static_cast<std::uint32_t>(high)
                          : static_cast<std::uint32_t>((high << part) | (low >> (32 - part)));
  }
  for (int i = 0; i < limbs; ++i) a.Limb[i] = 0;
  while (size > 0 && a.Limb[size - 1] == 0) --size;
  a.Size = size;
}

template <int Limbs>
constexpr int BitLength(const BigNat<Limbs>& a) {
  if (a.Size == 0) return 0;
  int bits = 32 * (a.Size - 1);
  for (std::uint32_t top = a.Limb[a.Size - 1]; top != 0; top >>= 1) ++bits;
  return bits;
}

template <int Limbs>
constexpr int Compare(const BigNat<Limbs>& a, const BigNat<Limbs>& b) {
  if (a.Size != b.Size) return a.Size < b.Size ? -1 : 1;
  for (int i = a.Size - 1; i >= 0; --i) {
    if (a.Limb[i] != b.Limb[i]) return a.Limb[i] < b.Limb[i] ? -1 : 1;
  }
  return 0;
}

// a - b for a >= b.
template <int Limbs>
constexpr void Subtract(BigNat<Limbs>& a, const BigNat<Limbs>& b) {
  std::int64_t borrow = 0;
  for (int i = 0; i < a.Size; ++i) {
    std::int64_t t = std::int64_t{a.Limb[i]} - borrow - (i < b.Size ? std::int64_t{b.Limb[i]} : 0);
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += std::int64_t{1} << 32;
    a.Limb[i] = static_cast<std::uint32_t>(t);
  }
  while (a.Size > 0 && a.Limb[a.Size - 1] == 0) --a.Size;
}

// a / b for a quotient below 2^64 and a b whose top limb has its top bit set; a keeps the
// remainder. Long division a 32-bit digit at a time: each digit is first taken as the top
// two limbs of the rest over b's top limb, which with b's top bit set is at most two above
// the true digit (Knuth, The Art of Computer Programming, 4.3.1, Theorem B), then brought
// down to it. The work is a few passes over b per digit, not one per quotient bit.
template <int Limbs>
constexpr std::uint64_t DivideLarge(BigNat<Limbs>& a, const BigNat<Limbs>& b) {
  const std::uint64_t top = b.Limb[b.Size - 1];
  std::uint64_t quotient = 0;
  for (int j = a.Size - b.Size; j >= 0; --j) {
    // Here a < b x 2^(32 (j + 1)), so the digit at j is below 2^32.
    const int at = j + b.Size - 1;
    const std::uint64_t high = at + 1 < a.Size ? a.Limb[at + 1] : 0;
    std::uint64_t digit = ((high << 32) | a.Limb[at]) / top;
    if (digit > 0xFFFFFFFF) digit = 0xFFFFFFFF;
    if (digit == 0) {
      quotient <<= 32;
      continue;
    }
    BigNat<Limbs> unit = b;  // b x 2^(32 j)
    ShiftLeft(unit, 32 * j);
    BigNat<Limbs> part = unit;
    MultiplySmall(part, static_cast<std::uint32_t>(digit));
    while (Compare(part, a) > 0) {
      Subtract(part, unit);
      --digit;
    }
    Subtract(a, part);
    quotient = (quotient << 32) | digit;
  }
  return quotient;
}

// A decimal as its digits D and exponent E: the value D x 10^E.
struct Decimal {
  bool Negative = false;
  BigNat<> Digits;
  int DigitCount = 0;  // significant digits in Digits (no leading zeros)
  int Exponent = 0;
};

// Reads [sign] digits [. digits] [e|E [sign] digits]; false for anything else.
constexpr bool ParseDecimalText(std::string_view text, Decimal& d) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.Negative = text[i++] == '-';
  bool anyDigit = false;
  bool point = false;
  int fractionDigits = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    if (point) ++fractionDigits;
    if (d.DigitCount == 0 && c == '0') continue;
    if (++d.DigitCount > kMaxDigits) return false;
    MultiplySmall(d.Digits, 10);
    AddSmall(d.Digits, static_cast<std::uint32_t>(c - '0'));
  }
  if (!anyDigit) return false;
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return false;
  d.Exponent = exponent - fractionDigits;
  return true;
}

constexpr Float80Fields Infinity(bool negative) {
  return {negative, kFloat80MaxBiasedExponent, kFloat80IntegerBit};
}

// The fields of the Float80 nearest to D x 10^E, ties to even; beyond the range an infinity.
constexpr Float80Fields NearestFields(Decimal& d) {
  if (d.DigitCount == 0) return {d.Negative, 0, 0};
  // 10^(E + DigitCount - 1) <= value < 10^(E + DigitCount). The largest Float80 is below
  // 1.19 x 10^4932, half the smallest denormal above 1.8 x 10^-4951.
  if (d.Exponent + d.DigitCount - 1 > 4932) return Infinity(d.Negative);
  if (d.Exponent + d.DigitCount <= -4951) return {d.Negative, 0, 0};

  // value = n / m x 2^E: of 10^E = 5^E x 2^E the fives go into n or m, the twos into the
  // binary exponent.
  BigNat<>& n = d.Digits;
  BigNat<> m;
  m.Limb[0] = 1;
  m.Size = 1;
  if (d.Exponent >= 0) {
    MultiplyByPowerOfFive(n, d.Exponent);
  } else {
    MultiplyByPowerOfFive(m, -d.Exponent);
  }

  // e = floor(log2 value): floor(log2 (n / m)) is one of BitLength(n) - BitLength(m) and one
  // less.
  int e = BitLength(n) - BitLength(m);
  {
    BigNat<> a = n;
    BigNat<> b = m;
    if (e >= 0) {
      ShiftLeft(b, e);
    } else {
      ShiftLeft(a, -e);
    }
    if (Compare(a, b) < 0) --e;
  }
  e += d.Exponent;
  if (e > kFloat80Bias) return Infinity(d.Negative);

  // The unit of the last significand bit, 2^q: 64 bits from the leading one, or the
  // denormals' fixed unit below the normal range. value / 2^q = n / m x 2^(E - q).
  int q = (e < 1 - kFloat80Bias ? 1 - kFloat80Bias : e) - 63;
  const int shift = d.Exponent - q;
  if (shift >= 0) {
    ShiftLeft(n, shift);
  } else {
    ShiftLeft(m, -shift);
  }
  // m's top limb gets its top bit for the division, n the same shift.
  const int normalise = (32 - BitLength(m) % 32) % 32;
  ShiftLeft(n, normalise);
  ShiftLeft(m, normalise);

  // significand = floor(n / m) < 2^64; n keeps the rest.
  std::uint64_t significand = DivideLarge(n, m);
  ShiftLeft(n, 1);  // twice the rest against m: below, at or above half a unit
  const int half = Compare(n, m);
  if (half > 0 || (half == 0 && (significand & 1) != 0)) {
    if (significand == ~std::uint64_t{0}) {
      significand = kFloat80IntegerBit;
      ++q;
    } else {
      ++significand;
    }
  }
  if ((significand & kFloat80IntegerBit) == 0) return {d.Negative, 0, significand};
  const int biased = q + 63 + kFloat80Bias;
  if (biased >= kFloat80MaxBiasedExponent) return Infinity(d.Negative);
  return {d.Negative, biased, significand};
}

}  // namespace DecimalDetail

// NearestFloat80Fields("0.1", f) sets f to {false, 16379, 0xCCCCCCCCCCCCCCCD}, the Float80
// nearest to 0.1, and gives true; a text that is no decimal gives false. The syntax is
// [sign] digits [. digits] [e|E [sign] digits], at most 100 significant digits; a value
// beyond the range gives an infinity, one below half the smallest denormal a zero.
constexpr bool NearestFloat80Fields(std::string_view text, Float80Fields& fields) {
  DecimalDetail::Decimal d;
  if (!DecimalDetail::ParseDecimalText(text, d)) return false;
  fields = DecimalDetail::NearestFields(d);
  return true;
}

inline namespace Literals {

// 0.1_f80 is the Float80 nearest to 0.1, formed at compile time: a text that is no decimal
// or a value beyond the Float80 range does not compile. Negative constants are Negate(x).
consteval Float80 operator""_f80(const char* text) {
  Float80Fields fields;
  if (!NearestFloat80Fields(text, fields) || fields.BiasedExponent == kFloat80MaxBiasedExponent) {
    throw "not a decimal within the Float80 range";
  }
  return JoinFloat80(fields);
}

}  // namespace Literals

}  // namespace Arithmetic
