// ParseDecimal and DecimalText: the exact decimal reading and writing of Float80 values.
#include "arithmetic/Float80Decimal.h"

#include <cstdint>
#include <ostream>

#include "arithmetic/BigNat.h"
#include "arithmetic/NearestFloat80.h"

namespace Arithmetic {

namespace {

// Room for the exact value of any Float80: the smallest denormals need 64 + 16445 log2(5),
// about 38250 bits.
using Exact = DecimalDetail::BigNat<1216>;

// The decimal digits of a, most significant first ("0" for zero).
std::string DecimalDigits(Exact a) {
  std::string reversed;
  while (a.Size > 0) {
    std::uint32_t rest = DecimalDetail::DivideSmall(a, 1000000000);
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
  Exact value;
  DecimalDetail::AddSmall(value, static_cast<std::uint32_t>(f.Significand >> 32));
  DecimalDetail::MultiplySmall(value, std::uint32_t{1} << 16);
  DecimalDetail::MultiplySmall(value, std::uint32_t{1} << 16);
  DecimalDetail::AddSmall(value, static_cast<std::uint32_t>(f.Significand));
  if (e > 0) DecimalDetail::ShiftLeft(value, e);
  if (e < 0) DecimalDetail::MultiplyByPowerOfFive(value, -e);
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

  // Appended piece by piece: on a literal joined to a temporary string with +, GCC 12 at -O3
  // warns falsely (-Wrestrict) inside the standard library's string code.
  std::string text = sign;
  if (exponent < -4 || exponent >= digits) {
    text += all[0];
    if (all.size() > 1) text.append(".").append(all, 1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  } else if (exponent < 0) {
    text.append("0.").append(-exponent - 1, '0').append(all);
  } else if (static_cast<int>(all.size()) <= exponent + 1) {
    text += all + std::string(exponent + 1 - all.size(), '0');
  } else {
    text += all.substr(0, exponent + 1) + "." + all.substr(exponent + 1);
  }
  return text;
}

void PrintTo(Float80 x, std::ostream* os) { *os << DecimalText(x, 21); }

}  // namespace Arithmetic
