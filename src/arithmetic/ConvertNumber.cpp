// The token converter: the number syntax of the field entry, then the value computed step by
// step in Float80 with checked operations, so that a fault in any step rejects the token.
#include "arithmetic/ConvertNumber.h"

#include <cstdint>

#include "arithmetic/PowersOfTen.h"

namespace Arithmetic {

namespace {

constexpr std::int64_t kMaxExponent = 4998;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A token taken apart by the syntax: the mantissa's digits and the exponent's value.
struct Parsed {
  bool Negative = false;
  std::string_view IntegerDigits;
  std::string_view FractionDigits;
  std::int64_t Exponent = 0;
};

// The exponent after "E" or "e": an optional sign, then decimal digits or "$" and hexadecimal
// digits read as a 32-bit two's-complement integer. False where the text is no exponent or
// its value lies outside -4998..4998.
bool ParseExponent(std::string_view text, std::int64_t& exponent) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return false;
    std::uint64_t bits = 0;
    for (; i < text.size(); ++i) {
      const int h = HexValue(text[i]);
      if (h < 0) return false;
      bits = (bits << 4) | static_cast<std::uint64_t>(h);
      if (bits > 0xFFFFFFFF) return false;  // does not fit in 32 bits
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  } else {
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i])) return false;
      // Once past the range the value stays out of it; stop it growing without bound.
      if (value <= kMaxExponent) value = value * 10 + (text[i] - '0');
    }
  }
  if (negative) value = -value;
  if (value < -kMaxExponent || value > kMaxExponent) return false;
  exponent = value;
  return true;
}

bool Parse(std::string_view token, Parsed& p) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) p.Negative = token[i++] == '-';
  const std::size_t integerStart = i;
  while (i < token.size() && IsDigit(token[i])) ++i;
  p.IntegerDigits = token.substr(integerStart, i - integerStart);
  bool point = false;
  if (i < token.size() && token[i] == '.') {
    point = true;
    const std::size_t fractionStart = ++i;
    while (i < token.size() && IsDigit(token[i])) ++i;
    p.FractionDigits = token.substr(fractionStart, i - fractionStart);
  }
  if (p.IntegerDigits.empty() && p.FractionDigits.empty() && !point) return false;
  if (i == token.size()) return true;
  if (token[i] != 'E' && token[i] != 'e') return false;
  return ParseExponent(token.substr(i + 1), p.Exponent);
}

// The value of a parsed token, in its fixed order of steps. Throws FaultError.
Float80 ComputeValue(const Parsed& p) {
  Float80 a = 0;
  for (const char c : p.IntegerDigits) a = Add(Mul(a, 10), c - '0');
  for (const char c : p.FractionDigits) a = Add(Mul(a, 10), c - '0');

  std::int64_t k = p.Exponent - static_cast<std::int64_t>(p.FractionDigits.size());
  if (k > kLargestStoredPowerExponent) {
    a = Mul(a, kLargestStoredPowerOfTen);
    k -= kLargestStoredPowerExponent;
  } else if (k < -kLargestStoredPowerExponent) {
    a = Div(a, kLargestStoredPowerOfTen);
    k += kLargestStoredPowerExponent;
  }

  const std::int64_t magnitude = k < 0 ? -k : k;
  if (magnitude > kMaxPowerOfTenExponent) Raise(Fault::Overflow);
  const Float80 p10 = PowerOfTen(static_cast<int>(magnitude));
  a = k >= 0 ? Mul(a, p10) : Div(a, p10);
  return p.Negative ? Negate(a) : a;
}

}  // namespace

Result<Float80> ConvertNumber(std::string_view token) noexcept {
  Parsed parsed;
  if (!Parse(token, parsed)) return {0, Fault::InvalidOperation};
  const Result<Float80> value = Guarded([&parsed] { return ComputeValue(parsed); });
  if (!value) return {0, Fault::InvalidOperation};
  return value;
}

}  // namespace Arithmetic
