// A decimal text read to the nearest Float80 by exact integer arithmetic, ties to even, the
// same on every backend and every host (no compiler literal or library conversion stands
// between the text and the bits). Usable at compile time, where the literal 0.1_f80 runs it,
// and at run time, where ParseDecimal does.
#pragma once

#include <cstdint>
#include <string_view>

#include "arithmetic/BigNat.h"
#include "arithmetic/Float80Fields.h"

namespace Arithmetic {

namespace DecimalDetail {

// The texts read have at most kMaxDigits significant digits. kLimbs is room for every number
// NearestFields forms: its largest power of five, 5^5050 for a 100-digit decimal at the foot
// of the range, is below 2^11726 (367 limbs); the dividend set against it is below 2^64 times
// it, and a shift writes one limb beyond its result.
inline constexpr int kLimbs = 384;
inline constexpr int kMaxDigits = 100;
using ReadNat = BigNat<kLimbs>;

// A decimal as its digits D and exponent E: the value D x 10^E.
struct Decimal {
  bool Negative = false;
  ReadNat Digits;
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
  ReadNat& n = d.Digits;
  ReadNat m;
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
    ReadNat a = n;
    ReadNat b = m;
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

}  // namespace Arithmetic
