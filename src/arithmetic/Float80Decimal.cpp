// ParseDecimal and DecimalText: the exact decimal reading and writing of Float80 values.
#include "arithmetic/Float80Decimal.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace Arithmetic {

namespace {

// A non-negative integer as 32-bit limbs, least significant first, as large as it must be.
using Limbs = std::vector<std::uint32_t>;

void MultiplySmall(Limbs& a, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : a) {
    const std::uint64_t t = std::uint64_t{limb} * m + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

// The decimal digits of a, most significant first ("0" for zero).
std::string DecimalDigits(Limbs a) {
  std::string reversed;
  while (!a.empty()) {
    std::uint64_t rest = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
      const std::uint64_t t = (rest << 32) | a[i];
      a[i] = static_cast<std::uint32_t>(t / 1000000000);
      rest = t % 1000000000;
    }
    while (!a.empty() && a.back() == 0) a.pop_back();
    for (int k = 0; k < 9; ++k, rest /= 10) reversed += static_cast<char>('0' + rest % 10);
  }
  while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
  return {reversed.rbegin(), reversed.rend()};
}

}  // namespace

Result<Float80> ParseDecimal(std::string_view text) {
  Float80Fields fields;
  if (!NearestFloat80Fields(text, fields)) return {0, Fault::InvalidOperation};
  return {JoinFloat80(fields)};
}

std::string DecimalText(Float80 x, int digits) {
  if (digits < 1) digits = 1;
  const Float80Fields f = SplitFloat80(x);
  const std::string sign = f.Negative ? "-" : "";
  if (f.BiasedExponent == kFloat80MaxBiasedExponent) {
    return f.Significand == kFloat80IntegerBit ? sign + "inf" : "nan";
  }
  if (f.Significand == 0) return sign + "0";

  // |x| = significand x 2^e exactly: an integer, or significand x 5^-e over 10^-e.
  const int e = (f.BiasedExponent == 0 ? 1 : f.BiasedExponent) - kFloat80Bias - 63;
  Limbs value{static_cast<std::uint32_t>(f.Significand),
              static_cast<std::uint32_t>(f.Significand >> 32)};
  for (int k = 0; k < e; ++k) MultiplySmall(value, 2);
  for (int k = 0; k < -e; ++k) MultiplySmall(value, 5);
  std::string all = DecimalDigits(value);
  int exponent = static_cast<int>(all.size()) - 1 - (e < 0 ? -e : 0);  // of the first digit

  // Round to `digits` digits, ties to even on the exact expansion.
  if (static_cast<int>(all.size()) > digits) {
    const char next = all[digits];
    const bool beyondHalf = all.find_first_not_of('0', digits + 1) != std::string::npos;
    const bool odd = (all[digits - 1] - '0') % 2 != 0;
    const bool up = next > '5' || (next == '5' && (beyondHalf || odd));
    all.resize(digits);
    if (up) {
      int i = digits - 1;
      while (i >= 0 && all[i] == '9') all[i--] = '0';
      if (i >= 0) {
        ++all[i];
      } else {
        all.insert(all.begin(), '1');
        all.pop_back();
        ++exponent;
      }
    }
  }
  while (all.size() > 1 && all.back() == '0') all.pop_back();

  std::string text = sign;
  if (exponent < -4 || exponent >= digits) {
    text += all[0];
    if (all.size() > 1) text += "." + all.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  } else if (exponent < 0) {
    text += "0." + std::string(-exponent - 1, '0') + all;
  } else if (static_cast<int>(all.size()) <= exponent + 1) {
    text += all + std::string(exponent + 1 - all.size(), '0');
  } else {
    text += all.substr(0, exponent + 1) + "." + all.substr(exponent + 1);
  }
  return text;
}

void PrintTo(Float80 x, std::ostream* os) { *os << DecimalText(x, 21); }

}  // namespace Arithmetic
