// The fast, correctly rounded Ln and Exp: table-driven argument reduction, a polynomial in
// 128-bit unsigned fixed point, and a rounding test on the result's error bound (Ziv's
// strategy). A result the test cannot decide comes from MPFR, so every answer is the nearest
// Float80. Tables and constants are in LnExpTables.h, written by scripts/make-lnexp-tables.
//
// Exp. x = k ln2/256 + r with k = floor(x 256/ln 2), so 0 <= r < ln2/256 < 2^-8.53, and
// e^x = 2^q 2^(j/256) e^r with k = 256 q + j. e^r is its Taylor polynomial of degree 9, as
// 1 + r + r^2 (1/2 + r/6) + r^4 Q with Q = 1/4! + ... + r^5/9! in 64 bits at scale 2^68.
// Error bound, relative to e^x, term by term:
//   terms left off, r^10/10! (1 + r)                                   < 2^-107.1
//   Q: truncated products and rounded coefficients, < 4 units of 2^-68,
//      times r^4 < 2^-34.1                                             < 2^-100.1
//   the reduction: x cut at 2^-129, ln2/256 known to 2^-192, at most
//      3 units of 2^-128 in r                                          < 2^-126.4
//   the truncated 128-bit products (at most 3 units of 2^-128 each)    < 2^-123
//   2^(j/256) to nearest at 2^-127, the last product 3 units of 2^-126 < 2^-124.3
// Together under 2^-99.9, so under 2^28.1 units of the result V < 2^128; the rounding test
// takes kExpErrorUnits = 2^29 units.
//
// Ln. x = 2^e y with y in [1, 2), j the 8 fraction bits at the top of y, and c_j < 1 a 16-bit
// multiplier with w = 1 - y c_j in (0, 2^-8), exact in integers; then
// ln x = e ln 2 - ln c_j + ln(1 - w), where ln(1 - w) = -w P(w), P(w) = 1 + w/2 + ... + w^12/13.
// For j = 0 the multiplier is 1 and z = y - 1 in [0, 2^-8): ln(1 + z) = z (1 - z/2 + ...).
// P is 1 +- u/2 + u^2 (1/3 +- u/4) + u^4 Q with Q = 1/5 +- ... + u^8/13 in 64 bits at scale
// 2^66. P's relative error: terms left off, u^13/14/(1 - u) < 2^-107.8; Q's < 4 units of
// 2^-66 times u^4 < 2^-32, so 2^-96; the 128-bit products < 2^-123: under 2^-95.9 together.
// The sum is kept at scale 2^112. Its error: e ln 2 from a 176-bit ln 2, at most 1.001 units;
// -ln c_j to nearest, 0.5 unit; u P with u < 2^-8, under 2^8.1 = 275 units, and its two
// truncations 1.01 units: under 278 units in all; the rounding test takes kLnErrorUnits = 512.
// Apart from x within 2^-8 of 1 (below), |ln x| > 2^-9, so the sum has at least 103 bits and
// the 39 or more bits dropped leave room. Near 1 the sum would cancel, so x in [1, 1 + 2^-8)
// gives z P and x in [1 - 2^-9, 1) gives -w P with w = 1 - x exact: only P's 2^-95.9 counts,
// under 2^31.1 + 1 units of a result normalised below 2^128; the rounding test takes
// kLnNearOneErrorUnits = 2^33.
//
// Each bound is checked by a test (LnExpTest.cpp): the unrounded values, through the
// estimates of LnExpTestHooks.h, against MPFR at 400 bits on random and hard arguments.
#include "arithmetic/LnExp.h"

#include <atomic>
#include <bit>
#include <cassert>
#include <optional>

#include "arithmetic/LnExpMpfr.h"
#include "arithmetic/LnExpTables.h"
#include "arithmetic/LnExpTestHooks.h"
#include "arithmetic/UInt128.h"

namespace Arithmetic {

namespace {

std::atomic<std::uint64_t> fallbacks{0};

// Wide({1, 2}) is 2^64 + 2.
constexpr UInt128 Wide(LnExpTables::Wide w) { return {w.High, w.Low}; }

constexpr UInt128 kOne127 = UInt128{1} << 127;

// MulHigh(a, b) is floor(a b / 2^128) less 0 to 2: the low product and the low halves of the
// cross products are left out. MulHigh(2^127, 2^127) gives 2^126.
inline UInt128 MulHigh(UInt128 a, UInt128 b) {
  return UInt128::Product(a.High(), b.High()) + (UInt128::Product(a.High(), b.Low()) >> 64) +
         (UInt128::Product(a.Low(), b.High()) >> 64);
}

// Mul64High(a, b) is floor(a b / 2^64), exactly. Mul64High(2^63, 2^64) gives 2^63.
inline UInt128 Mul64High(std::uint64_t a, UInt128 b) {
  return UInt128::Product(a, b.High()) + (UInt128::Product(a, b.Low()) >> 64);
}

// Multiple(k, c, below) is k (c + below / 2^64) rounded down, modulo 2^128: k times a constant
// known to 64 bits below its last unit. Multiple(3, 2^64, 2^63) gives 3 2^64 + 1.
inline UInt128 Multiple(std::uint64_t k, UInt128 c, std::uint64_t below) {
  return UInt128::Product(k, c.Low()) + UInt128{k * c.High(), 0} +
         (UInt128::Product(k, below) >> 64);
}

// Coefficients, each the exact value rounded to nearest at the scale given with it:
// NearestQuotient(7, 2) is 4, Narrow(66, 6) is 2^66 / 6 to nearest.
constexpr UInt128 NearestQuotient(UInt128 numerator, std::uint64_t divisor) {
  return (numerator + UInt128{divisor / 2}).DividedBy(divisor).Quotient;
}
constexpr std::uint64_t Factorial(int n) { return n <= 1 ? 1 : n * Factorial(n - 1); }
constexpr std::uint64_t Narrow(int scale, std::uint64_t divisor) {
  return NearestQuotient(UInt128{1} << scale, divisor).Low();
}
// 1/6 and 1/3 at scale 2^128, rounded down (2^128 itself does not fit).
constexpr UInt128 kSixth128 = (~UInt128{}).DividedBy(6).Quotient;
constexpr UInt128 kThird128 = (~UInt128{}).DividedBy(3).Quotient;
// Exp's tail Q = 1/4! + r/5! + ... + r^5/9! at scale 2^68 (Q < 2^-4.5, so it fits 64 bits):
// kExpTail[n] = 1/(n + 4)!.
constexpr int kExpTailScale = 68;
constexpr std::uint64_t kExpTail[6] = {
    Narrow(kExpTailScale, Factorial(4)), Narrow(kExpTailScale, Factorial(5)),
    Narrow(kExpTailScale, Factorial(6)), Narrow(kExpTailScale, Factorial(7)),
    Narrow(kExpTailScale, Factorial(8)), Narrow(kExpTailScale, Factorial(9))};
// Ln's tail Q = 1/5 +- u/6 + ... + u^8/13 at scale 2^66 (Q < 2^-2.3): kLnTail[n] = 1/(n + 5).
constexpr int kLnTailScale = 66;
constexpr std::uint64_t kLnTail[9] = {
    Narrow(kLnTailScale, 5),  Narrow(kLnTailScale, 6),  Narrow(kLnTailScale, 7),
    Narrow(kLnTailScale, 8),  Narrow(kLnTailScale, 9),  Narrow(kLnTailScale, 10),
    Narrow(kLnTailScale, 11), Narrow(kLnTailScale, 12), Narrow(kLnTailScale, 13)};

// The narrow tails take their variable at scale 2^72 (below 2^64 since it is below 2^-8):
// Narrow72(a, b) = a b / 2^72, rounded down; Narrow72(2^63, 2^62) is 2^53.
inline std::uint64_t Narrow72(std::uint64_t a, std::uint64_t b) {
  return (UInt128::Product(a, b) >> 72).Low();
}

constexpr Float80Fields kOne{false, kFloat80Bias, kFloat80IntegerBit};

// The rounding tests' error bounds, in units of the unrounded value's last place, from the
// budgets above: Exp's 2^28.1, Ln's 278 units of 2^-112 and, near 1, 2^31.1 + 1.
constexpr UInt128 kExpErrorUnits = UInt128{1} << 29;
constexpr UInt128 kLnErrorUnits = UInt128{512};
constexpr UInt128 kLnNearOneErrorUnits = UInt128{1} << 33;

// RoundToFields(e) is the Float80 nearest to (-1)^e.Negative e.Value 2^e.Scale, knowing that
// the exact value lies within e.Bound units of e.Value; nullopt where that interval holds a
// rounding boundary (a midpoint between two Float80 values, also an exact tie). Below the
// normal range the result is a denormal, beyond the largest Float80 it is an infinity.
// e.Value must not be 0.
// RoundToFields({false, 3 2^125, -126, 16}) gives 1.5: {false, 16383, 0xC000000000000000}.
inline std::optional<Float80Fields> RoundToFields(const FastEstimate& e) {
  assert(e.Value != UInt128{});
  const UInt128 v = e.Value;
  const bool negative = e.Negative;
  const std::uint64_t high = v.High();
  const int top = high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(v.Low());
  int biased = top + e.Scale + kFloat80Bias;
  int dropped = top - 63;
  if (biased < 1) dropped += 1 - biased;
  if (dropped < 1 || dropped > 127) return std::nullopt;
  const UInt128 half = UInt128{1} << (dropped - 1);
  const UInt128 rest = v & ((half << 1) - UInt128{1});
  const UInt128 distance = rest > half ? rest - half : half - rest;
  if (distance <= e.Bound) return std::nullopt;
  UInt128 significand = (v >> dropped) + UInt128{rest > half ? 1u : 0u};
  if (biased < 1) {
    // A denormal, or the smallest normal value if the rounding carried into the integer bit.
    return Float80Fields{negative, (significand >> 63) != UInt128{} ? 1 : 0, significand.Low()};
  }
  if (significand.High() != 0) {
    significand >>= 1;
    ++biased;
  }
  if (biased >= kFloat80MaxBiasedExponent) {
    return Float80Fields{negative, kFloat80MaxBiasedExponent, kFloat80IntegerBit};
  }
  return Float80Fields{negative, biased, significand.Low()};
}

// Whether the polynomial of Exp takes x: 2^-66 <= |x| < 2^14, a valid encoding.
bool InExpReach(Float80Fields x) {
  return x.BiasedExponent >= kFloat80Bias - 66 && x.BiasedExponent < kFloat80Bias + 14 &&
         (x.Significand & kFloat80IntegerBit) != 0;
}

// e^x unrounded, for x in Exp's reach (above), with its error bound kExpErrorUnits.
// ExpEstimate of 1 gives {false, 0x56FC2A2C515DA54D57EE2B10139A7D48, -125, 2^29}: e 2^125
// to within 2^29 (k = 369, so q = 1).
[[gnu::always_inline]] inline FastEstimate ExpEstimate(Float80Fields x) {
  assert(InExpReach(x));
  const int exponent = x.BiasedExponent - kFloat80Bias - 63;  // |x| = m 2^exponent, -129 .. -50
  const std::uint64_t m = x.Significand;

  // k to within one: |x| cut to 2^-40 times 256/ln 2 at 2^40, floor taken at 2^80. Its error
  // costs nothing: the loops below correct k.
  const std::uint64_t x40 = exponent + 40 <= -64 ? 0 : m >> -(exponent + 40);
  const std::int64_t kMagnitude = static_cast<std::int64_t>(
      (UInt128::Product(x40, LnExpTables::kLn2Over256InverseScaled40) >> 80).Low());
  std::int64_t k = x.Negative ? -kMagnitude - 1 : kMagnitude;

  // r = x - k ln2/256 at scale 2^128, computed modulo 2^128: its true value is below 2^121,
  // so read in two's complement it is the signed difference. Error under 3 units of 2^-128:
  // x cut at 2^-129 where its last bit lies below 2^-128, and k ln2/256 (|k| < 2^21.6) from
  // a constant known to 2^-192, truncated once (Multiple).
  UInt128 scaledX = exponent + 128 >= 0 ? UInt128{m} << (exponent + 128) : UInt128{m} >> 1;
  if (x.Negative) scaledX = -scaledX;
  const UInt128 step = Wide(LnExpTables::kLn2Over256Scaled128);
  const std::uint64_t kAbs = static_cast<std::uint64_t>(k < 0 ? -k : k);
  UInt128 multiple = Multiple(kAbs, step, LnExpTables::kLn2Over256Scaled128Below);
  if (k < 0) multiple = -multiple;
  UInt128 reduced = scaledX - multiple;
  while (reduced.IsNegative()) {
    --k;
    reduced += step;
  }
  // Not negative from here on, so the unsigned comparison is the signed one.
  while (reduced >= step) {
    ++k;
    reduced -= step;
  }
  const UInt128 r = reduced;  // < 2^119.5

  // e^r at scale 2^127 as 1 + r + r^2 (1/2 + r/6) + r^4 Q, the parts side by side (Estrin's
  // scheme), Q in 64 bits with r at 2^72. r2, r4, h and the products each lose under 3 units
  // of 2^-128 to truncation (MulHigh), under 2^-123 in all; Q, from coefficients rounded at
  // 2^-68 and products truncated there, is off by under 4 units of 2^-68, times r^4 < 2^-34.1;
  // the terms from r^10 on, left off, add under 2^-107.1.
  const UInt128 r2 = MulHigh(r, r);  // scale 2^128, like r4 and h
  const UInt128 r4 = MulHigh(r2, r2);
  const UInt128 h = kOne127 + MulHigh(r, kSixth128);
  const std::uint64_t s = (r >> 56).Low();
  const std::uint64_t s2 = Narrow72(s, s);
  const std::uint64_t q0 = kExpTail[0] + Narrow72(s, kExpTail[1]);
  const std::uint64_t q1 = kExpTail[2] + Narrow72(s, kExpTail[3]);
  const std::uint64_t q2 = kExpTail[4] + Narrow72(s, kExpTail[5]);
  const std::uint64_t tail = q0 + Narrow72(s2, q1 + Narrow72(s2, q2));
  const UInt128 p =
      kOne127 + (r >> 1) + (MulHigh(r2, h) >> 1) + (Mul64High(tail, r4) >> (kExpTailScale - 63));

  // 2^q 2^(j/256) e^r: the table's 2^(j/256) is to nearest at 2^-127 and the product is
  // truncated by under 3 units of 2^-126, under 2^-124.3 relative together.
  const int q = static_cast<int>(k >> 8);
  const UInt128 v = MulHigh(Wide(LnExpTables::kExpTable[k & 255]), p);  // scale 2^126
  return {false, v, q - 126, kExpErrorUnits};
}

// e^x for the fast path: nullopt where the rounding is undecided or |x| >= 2^14.
// ExpFast of 1 gives e, {false, 16384, 0xADF85458A2BB4A9B}; ExpFast of 2^14 gives nullopt.
std::optional<Float80Fields> ExpFast(Float80Fields x) {
  // |x| < 2^-66 (zero and denormals too): e^x lies within 2^-66 of 1, nearer to 1 than to
  // either neighbour (1 - 2^-64 and 1 + 2^-63).
  if (x.BiasedExponent < kFloat80Bias - 66) return kOne;
  if (!InExpReach(x)) return std::nullopt;  // too large, or not a valid encoding
  return RoundToFields(ExpEstimate(x));
}

// P(u) = sum of u^n / (n + 1), or with alternating signs, at scale 2^127, for u = U / 2^128
// below 2^-8: -ln(1 - u) = u P(u) and ln(1 + u) = u P_alternating(u). As for Exp, the parts
// 1 +- u/2 + u^2 (1/3 +- u/4) + u^4 Q side by side, Q in 64 bits with u at 2^72. Relative
// error under 2^-95.9: the truncated 128-bit products under 2^-123; Q, from coefficients
// rounded at 2^-66 and products truncated there, under 4 units of 2^-66, times u^4 < 2^-32;
// the terms from u^13 on, left off, under 2^-107.8.
// LogSeries<false>(2^120) (u = 2^-8) is 2^127 (1 + 2^-9 + 2^-16/3 + ...).
template <bool Alternating>
[[gnu::always_inline]] inline UInt128 LogSeries(UInt128 u) {
  assert(u <= UInt128{1} << 120);
  const auto plusMinus = [](auto a, auto b) { return Alternating ? a - b : a + b; };
  const UInt128 u2 = MulHigh(u, u);  // scale 2^128, like u4 and h
  const UInt128 u4 = MulHigh(u2, u2);
  const UInt128 h = plusMinus(kThird128, u >> 2);
  const std::uint64_t s = (u >> 56).Low();
  const std::uint64_t s2 = Narrow72(s, s);
  const std::uint64_t s4 = Narrow72(s2, s2);
  const std::uint64_t q0 = plusMinus(kLnTail[0], Narrow72(s, kLnTail[1]));
  const std::uint64_t q1 = plusMinus(kLnTail[2], Narrow72(s, kLnTail[3]));
  const std::uint64_t q2 = plusMinus(kLnTail[4], Narrow72(s, kLnTail[5]));
  const std::uint64_t q3 = plusMinus(kLnTail[6], Narrow72(s, kLnTail[7]));
  const std::uint64_t tail =
      q0 + Narrow72(s2, q1) + Narrow72(s4, q2 + Narrow72(s2, q3) + Narrow72(s4, kLnTail[8]));
  return plusMinus(kOne127, u >> 2) + (MulHigh(u2, h) >> 1) +
         (Mul64High(tail, u4) >> (kLnTailScale - 63));
}

// Whether Ln's fast path takes x: finite, above 0, a valid encoding.
bool InLnReach(Float80Fields x) {
  if (x.Negative || x.BiasedExponent == kFloat80MaxBiasedExponent || x.Significand == 0) {
    return false;
  }
  return x.BiasedExponent == 0 || (x.Significand & kFloat80IntegerBit) != 0;
}

// ln x unrounded, for x in Ln's reach (above) other than 1, with the error bound of the path
// taken: kLnNearOneErrorUnits within 2^-8 of 1, else kLnErrorUnits.
// LnEstimate of 2 gives {false, 0xB17217F7D1CF79ABC9E3B39803F2, -112, 512}: ln 2 2^112 to
// within 512 (here e ln 2 alone).
[[gnu::always_inline]] inline FastEstimate LnEstimate(Float80Fields x) {
  assert(InLnReach(x) && x != kOne);
  std::uint64_t m = x.Significand;  // y = m / 2^63
  int e;
  if (x.BiasedExponent == 0) {
    const int shift = std::countl_zero(m);
    m <<= shift;
    e = 1 - kFloat80Bias - shift;
  } else {
    e = x.BiasedExponent - kFloat80Bias;
  }
  const unsigned j = static_cast<unsigned>(m >> 55) & 255;

  if (e == 0 && j == 0) {  // x in (1, 1 + 2^-8): z P with z = x - 1 exact
    const std::uint64_t z = m - kFloat80IntegerBit;
    // P's 2^-95.9 of v < 2^127.1, and the exact floor of Mul64High under 1 unit.
    const int shift = std::countl_zero(z);
    const UInt128 v = Mul64High(z << shift, LogSeries<true>(UInt128{z} << 65));
    return {false, v, -126 - shift, kLnNearOneErrorUnits};
  }
  if (e == -1 && j == 255) {  // x in [1 - 2^-9, 1): -w P with w = 1 - x = (2^64 - m) / 2^64
    const std::uint64_t w = -m;
    // As above: P's 2^-95.9 of v < 2^127.1, and under 1 unit for the floor.
    const int shift = std::countl_zero(w);
    const UInt128 v = Mul64High(w << shift, LogSeries<false>(UInt128{w, 0}));
    return {true, v, -127 - shift, kLnNearOneErrorUnits};
  }

  // e ln 2 at scale 2^112 from ln 2 known to 2^-176: under 1.001 units, |e| < 2^14.1.
  const std::uint64_t eAbs = static_cast<std::uint64_t>(e < 0 ? -e : e);
  const UInt128 eLn2 =
      Multiple(eAbs, Wide(LnExpTables::kLn2Scaled112), LnExpTables::kLn2Scaled112Below);
  // The sum is signed, held in two's complement: its magnitude is below 2^127.
  UInt128 sum = e < 0 ? -eLn2 : eLn2;
  if (j == 0) {  // z = y - 1 at scale 2^-63
    // u P(u) with u < 2^-8: P's 2^-95.9 of under 2^104 units, under 275; truncated at 2^-127
    // and then to 2^-112, under 1.01 units more.
    const UInt128 u = UInt128{m - kFloat80IntegerBit} << 65;
    sum += MulHigh(u, LogSeries<true>(u)) >> 15;
  } else {  // y c_j at scale 2^-79, w = 1 - y c_j, exact
    // -ln c_j from the table, to nearest: 0.5 unit. u P(u) as for j = 0.
    const UInt128 w = (UInt128{1} << 79) - UInt128::Product(m, LnExpTables::kLnMultiplier[j]);
    const UInt128 u = w << 49;
    sum += Wide(LnExpTables::kLnTable[j]);
    sum -= MulHigh(u, LogSeries<false>(u)) >> 15;
  }
  const bool negative = sum.IsNegative();
  return {negative, negative ? -sum : sum, -112, kLnErrorUnits};
}

// ln x for the fast path: nullopt where the rounding is undecided or x is not finite and > 0.
// LnFast of 2 gives ln 2, {false, 16382, 0xB17217F7D1CF79AC}; LnFast of -1 gives nullopt.
std::optional<Float80Fields> LnFast(Float80Fields x) {
  if (!InLnReach(x)) return std::nullopt;
  if (x == kOne) return Float80Fields{false, 0, 0};
  return RoundToFields(LnEstimate(x));
}

}  // namespace

Float80Fields LnNearest(Float80Fields x) {
  if (const std::optional<Float80Fields> r = LnFast(x)) return *r;
  fallbacks.fetch_add(1, std::memory_order_relaxed);
  return LnByMpfr(x);
}

Float80Fields ExpNearest(Float80Fields x) {
  if (const std::optional<Float80Fields> r = ExpFast(x)) return *r;
  fallbacks.fetch_add(1, std::memory_order_relaxed);
  return ExpByMpfr(x);
}

std::uint64_t LnExpFallbacks() { return fallbacks.load(std::memory_order_relaxed); }

std::optional<FastEstimate> LnFastEstimate(Float80Fields x) {
  if (!InLnReach(x) || x == kOne) return std::nullopt;
  return LnEstimate(x);
}

std::optional<FastEstimate> ExpFastEstimate(Float80Fields x) {
  if (!InExpReach(x)) return std::nullopt;
  return ExpEstimate(x);
}

}  // namespace Arithmetic
