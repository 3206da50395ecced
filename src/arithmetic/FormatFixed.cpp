// FormatFixed: an 18-digit decimal string of |x| is formed in Float80, rounded to the places
// shown (halves away from zero, on the digits), and laid out in fixed or scientific form.
#include "arithmetic/FormatFixed.h"

#include <cstdint>

#include "arithmetic/Float80Literal.h"
#include "arithmetic/PowersOfTen.h"

namespace Arithmetic {

namespace {

constexpr int kDigitCount = 18;
constexpr int kScientificFromExponent = 36;
constexpr Float80 kTenTo18 = 1000000000000000000_f80;  // exact
constexpr int kLargestFinitePowerOfTen = 4932;

// The 18 digits d1 ... d18 of |x| and its decimal exponent E: |x| ~ d1.d2...d18 x 10^E.
struct DigitString {
  std::string Digits;  // empty for zero
  int Exponent = 0;
};

int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// |x| x 10^n for n >= 0, |x| / 10^-n for n < 0: one rounded operation. Only the smallest
// magnitudes (below about 10^-4915) need a power beyond the Float80 range, whose largest
// power of ten is 10^4932; they are scaled up by 10^4096 first. The result lies near 10^17,
// so no step can fault. Throws FaultError.
Float80 ScaleByPowerOfTen(Float80 magnitude, int n) {
  if (n > kLargestFinitePowerOfTen) {
    magnitude = Mul(magnitude, kLargestStoredPowerOfTen);
    n -= kLargestStoredPowerExponent;
  }
  return n >= 0 ? Mul(magnitude, PowerOfTen(n)) : Div(magnitude, PowerOfTen(-n));
}

DigitString MakeDigitString(Float80 magnitude, const Float80Fields& fields) {
  DigitString d;
  if (magnitude == 0) return d;
  // 19728 / 65536 ~ log10(2), a little below it: E estimates floor(log10 |x|). From |x| >= 1
  // on it is exact or one too small; below 2^-680 it can be one too large, and the string
  // then starts with a zero (such values show as zero at any ordinary number of places).
  d.Exponent = FloorDiv(BinaryExponentOf(fields) * 19728, 65536);
  Float80 s = RoundToInteger(ScaleByPowerOfTen(magnitude, 17 - d.Exponent));
  // The estimate was one too small (or |x| just below 10^(E+1) rounded up). |x| is below
  // 2^(e2+1), which is below 2.4 x 10^(E+1), so s / 10 is well below 10^18: one correction.
  if (s >= kTenTo18) {
    s = RoundToInteger(Div(s, 10));
    ++d.Exponent;
  }
  auto n = static_cast<std::uint64_t>(ToInteger(s));
  d.Digits.assign(kDigitCount, '0');
  for (int i = kDigitCount - 1; i >= 0; --i, n /= 10) d.Digits[i] = static_cast<char>('0' + n % 10);
  return d;
}

// Keeps the first `keep` digits: the next digit alone decides, 5 to 9 adding one unit to the
// last one kept. A carry out of every digit (or keep = 0 rounding up) leaves "1" and E + 1.
void RoundDigits(DigitString& d, int keep) {
  if (keep >= static_cast<int>(d.Digits.size())) return;
  if (keep < 0) {
    d.Digits.clear();
    return;
  }
  const bool up = d.Digits[keep] >= '5';
  d.Digits.resize(keep);
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
  if (i >= 0) {
    ++d.Digits[i];
    return;
  }
  d.Digits.assign(1, '1');
  ++d.Exponent;
}

// Digit i (counted from 1) of the kept digits; "0" where they have run out.
char DigitAt(const DigitString& d, int i) {
  return i >= 1 && i <= static_cast<int>(d.Digits.size()) ? d.Digits[i - 1] : '0';
}

std::string FixedLayout(bool negative, const DigitString& d, int decimals) {
  std::string text = negative ? "-" : "";
  if (d.Exponent < 0) {
    text += '0';
  } else {
    for (int i = 1; i <= d.Exponent + 1; ++i) text += DigitAt(d, i);
  }
  if (decimals > 0) {
    text += '.';
    // Fraction place j shows digit E + 1 + j: zeros first where E < -1.
    for (int j = 1; j <= decimals; ++j) text += DigitAt(d, d.Exponent + 1 + j);
  }
  return text;
}

std::string ScientificLayout(bool negative, const DigitString& d) {
  std::string text = negative ? "-" : " ";
  text += DigitAt(d, 1);
  text += '.';
  for (int i = 2; i <= kDigitCount; ++i) text += DigitAt(d, i);
  text += 'E';
  text += d.Exponent < 0 ? '-' : '+';
  const int e = d.Exponent < 0 ? -d.Exponent : d.Exponent;
  for (int place = 1000; place >= 1; place /= 10) text += static_cast<char>('0' + e / place % 10);
  return text;
}

std::string PadToWidth(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string FormatFixed(const Float80& x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  const Float80Fields fields = SplitFloat80(x);
  const bool negative = fields.Negative;
  // Infinities, NaNs, and an integer bit of 0 under a non-zero exponent (no valid number).
  if (fields.BiasedExponent == kFloat80MaxBiasedExponent || !IsSupportedEncoding(fields)) {
    const bool infinite = IsInfinityFields(fields);
    return PadToWidth(infinite ? (negative ? "-INF" : "INF") : "NAN", width);
  }

  DigitString d = MakeDigitString(Abs(x), fields);
  const bool scientific = d.Exponent >= kScientificFromExponent;
  RoundDigits(d, scientific ? kDigitCount : d.Exponent + 1 + decimals);
  return PadToWidth(scientific ? ScientificLayout(negative, d) : FixedLayout(negative, d, decimals),
                    width);
}

}  // namespace Arithmetic
