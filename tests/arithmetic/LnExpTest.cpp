// LnNearest and ExpNearest against MPFR at 256 bits rounded once to the format: hand cases at
// the edges (exact results, the limits, denormals, the two sides of 1) and seeded random
// arguments over each range, every result compared bit for bit. The fallback by itself is
// checked on the same hand cases. The fast path's unrounded values are held against MPFR at
// 400 bits on the same ranges and on hard arguments: each must lie within its stated error
// bound.
//
// The sweeps take HEARTHLEDGER_LNEXP_ARGUMENTS arguments each (100000 unless set); a long run
// by hand, e.g. HEARTHLEDGER_LNEXP_ARGUMENTS=10000000, prints how often MPFR answered and the
// largest error seen as a share of its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// stdint.h before mpfr.h makes MPFR declare its uintmax_t functions.
#include <stdint.h>  // NOLINT

#include <mpfr.h>

#include "arithmetic/Float80Fields.h"
#include "arithmetic/LnExp.h"
#include "arithmetic/LnExpMpfr.h"
#include "arithmetic/LnExpTestHooks.h"
#include "arithmetic/MpfrFields.h"

namespace {

using Arithmetic::Float80Fields;
using Arithmetic::SetFromFields;

constexpr int kBias = Arithmetic::kFloat80Bias;
constexpr std::uint64_t kIntegerBit = Arithmetic::kFloat80IntegerBit;
constexpr int kReferenceBits = 256;

// The fields as a hexadecimal text, for failure messages.
std::string Show(Float80Fields f) {
  char text[48];
  std::snprintf(text, sizeof text, "{%s, %d, 0x%016llX}", f.Negative ? "-" : "+", f.BiasedExponent,
                static_cast<unsigned long long>(f.Significand));
  return text;
}

// v (finite, non-zero, of any precision) rounded to nearest, ties to even, to the Float80
// format: 64 bits in the normal range, fewer below it, +inf beyond it. v must hold the exact
// value or one rounded to odd with at least 66 bits, so this second rounding is exact.
Float80Fields RoundToFormat(const mpfr_t v) {
  const bool negative = mpfr_signbit(v) != 0;
  const long biased = mpfr_get_exp(v) - 1 + kBias;
  const long bits = biased >= 1 ? 64 : 64 - (1 - biased);
  EXPECT_GE(bits, 2) << "argument outside the ranges tested";
  mpfr_t r;
  mpfr_init2(r, bits);
  mpfr_set(r, v, MPFR_RNDN);
  mpfr_abs(r, r, MPFR_RNDN);
  const long e = mpfr_get_exp(r);
  Float80Fields f{negative, static_cast<int>(e - 1 + kBias), 0};
  if (f.BiasedExponent >= Arithmetic::kFloat80MaxBiasedExponent) {
    f = {negative, Arithmetic::kFloat80MaxBiasedExponent, kIntegerBit};
  } else if (f.BiasedExponent >= 1) {
    mpfr_mul_2si(r, r, 64 - e, MPFR_RNDN);
    f.Significand = mpfr_get_uj(r, MPFR_RNDN);
  } else {
    mpfr_mul_2si(r, r, 16445, MPFR_RNDN);
    f.BiasedExponent = 0;
    f.Significand = mpfr_get_uj(r, MPFR_RNDN);
  }
  mpfr_clear(r);
  return f;
}

// f(x) at 256 bits rounded to odd (truncated, then the last bit set if anything was lost),
// then to the format: the nearest Float80 to the exact value.
Float80Fields Reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), Float80Fields x) {
  mpfr_t a;
  mpfr_t v;
  mpfr_init2(a, 64);
  mpfr_init2(v, kReferenceBits);
  SetFromFields(a, x);
  if (f(v, a, MPFR_RNDZ) != 0) {
    mpz_t m;
    mpz_init(m);
    const mpfr_exp_t e = mpfr_get_z_2exp(m, v);
    if (mpz_even_p(m)) {
      if (mpz_sgn(m) > 0) {
        mpz_add_ui(m, m, 1);
      } else {
        mpz_sub_ui(m, m, 1);
      }
    }
    mpfr_set_z_2exp(v, m, e, MPFR_RNDN);
    mpz_clear(m);
  }
  const Float80Fields result = mpfr_zero_p(v) ? Float80Fields{false, 0, 0} : RoundToFormat(v);
  mpfr_clear(a);
  mpfr_clear(v);
  return result;
}

// The Float80 nearest to lo + (hi - lo) u for u in [0, 1).
Float80Fields Between(double lo, double hi, std::uint64_t u) {
  mpfr_t v;
  mpfr_t t;
  mpfr_init2(v, 64);
  mpfr_init2(t, 192);
  mpfr_set_uj_2exp(t, u, -64, MPFR_RNDN);
  mpfr_mul_d(t, t, hi - lo, MPFR_RNDN);
  mpfr_add_d(t, t, lo, MPFR_RNDN);
  mpfr_set(v, t, MPFR_RNDN);
  const Float80Fields f = mpfr_zero_p(v) ? Float80Fields{false, 0, 0} : RoundToFormat(v);
  mpfr_clear(v);
  mpfr_clear(t);
  return f;
}

// Any positive finite Float80, every biased exponent equally likely, denormals included.
Float80Fields AnyPositive(std::mt19937_64& random) {
  const int biased = static_cast<int>(random() % Arithmetic::kFloat80MaxBiasedExponent);
  std::uint64_t significand = random();
  if (biased == 0) {
    significand &= ~kIntegerBit;
    if (significand == 0) significand = 1;
  } else {
    significand |= kIntegerBit;
  }
  return {false, biased, significand};
}

// 16384 ln 2 rounded up to Float80: the end of Exp's range.
constexpr Float80Fields kExpLimit{false, kBias + 13, 0xB17217F7D1CF79AC};

bool WithinExpRange(Float80Fields x) {
  return x.BiasedExponent < kExpLimit.BiasedExponent ||
         (x.BiasedExponent == kExpLimit.BiasedExponent && x.Significand <= kExpLimit.Significand);
}

// An exponential argument within the limits: a sign, then a biased exponent from 2^-80 to the
// limit's, so small magnitudes are as well represented as large ones.
Float80Fields AnyExpArgument(std::mt19937_64& random) {
  for (;;) {
    const int biased = kBias - 80 + static_cast<int>(random() % 94);
    const Float80Fields x{(random() & 1) != 0, biased, random() | kIntegerBit};
    if (WithinExpRange(x)) return x;
  }
}

long ArgumentsPerRange() {
  const char* text = std::getenv("HEARTHLEDGER_LNEXP_ARGUMENTS");
  return text != nullptr ? std::atol(text) : 100000;
}

struct Sweep {
  const char* Name;
  bool IsLn;
  Float80Fields (*Argument)(std::mt19937_64&);
};

const Sweep kSweeps[] = {
    {"LnNearOne", true, [](std::mt19937_64& g) { return Between(0.9, 1.5, g()); }},
    // The two series paths: [1 - 2^-9, 1 + 2^-8).
    {"LnWithinAStepOfOne", true,
     [](std::mt19937_64& g) { return Between(1 - 0x1p-9, 1 + 0x1p-8, g()); }},
    {"LnOneToMillion", true, [](std::mt19937_64& g) { return Between(1, 1e6, g()); }},
    {"LnWholeRange", true, AnyPositive},
    {"ExpMinus50To50", false, [](std::mt19937_64& g) { return Between(-50, 50, g()); }},
    {"ExpWholeRangeUniform", false,
     [](std::mt19937_64& g) {
       for (;;) {
         const Float80Fields x = Between(-11356.53, 11356.53, g());
         if (WithinExpRange(x)) return x;
       }
     }},
    {"ExpWholeRangeAnyMagnitude", false, AnyExpArgument},
};

// Names the sweep in test listings.
void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.Name; }

class LnExpSweep : public testing::TestWithParam<Sweep> {};

TEST_P(LnExpSweep, EveryResultIsTheNearest) {
  const Sweep& sweep = GetParam();
  std::mt19937_64 random(20261224);
  const long count = ArgumentsPerRange();
  const std::uint64_t fallbacksBefore = Arithmetic::LnExpFallbacks();
  long mismatches = 0;
  for (long i = 0; i < count; ++i) {
    const Float80Fields x = sweep.Argument(random);
    const Float80Fields got = sweep.IsLn ? Arithmetic::LnNearest(x) : Arithmetic::ExpNearest(x);
    const Float80Fields want = Reference(sweep.IsLn ? mpfr_log : mpfr_exp, x);
    if (got != want && ++mismatches <= 10) {
      ADD_FAILURE() << sweep.Name << " of " << Show(x) << ": " << Show(got) << ", nearest "
                    << Show(want);
    }
  }
  const std::uint64_t fallbacks = Arithmetic::LnExpFallbacks() - fallbacksBefore;
  std::cout << sweep.Name << ": " << count << " arguments, " << mismatches << " off the nearest, "
            << fallbacks << " answered by MPFR\n";
  EXPECT_EQ(mismatches, 0);
}

// ---- The error bounds of the fast path ---------------------------------------------------

// The distance of an unrounded estimate from f(x), in units of the estimate's last place:
// |f(x) 2^-Scale - (-1)^Negative Value|, f(x) by MPFR at 400 bits, so the figure is good to
// far below a unit (the estimates hold under 2^128 units).
double ErrorInUnits(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), Float80Fields x,
                    const Arithmetic::FastEstimate& e) {
  mpfr_t a;
  mpfr_t exact;
  mpfr_t value;
  mpfr_t low;
  mpfr_init2(a, 64);
  mpfr_init2(exact, 400);
  mpfr_init2(value, 400);
  mpfr_init2(low, 64);
  SetFromFields(a, x);
  f(exact, a, MPFR_RNDN);
  mpfr_mul_2si(exact, exact, -e.Scale, MPFR_RNDN);
  mpfr_set_uj_2exp(value, e.Value.High(), 64, MPFR_RNDN);
  mpfr_set_uj(low, e.Value.Low(), MPFR_RNDN);
  mpfr_add(value, value, low, MPFR_RNDN);  // exact: 128 bits of 400
  if (e.Negative) mpfr_neg(value, value, MPFR_RNDN);
  mpfr_sub(exact, exact, value, MPFR_RNDN);
  const double error = std::fabs(mpfr_get_d(exact, MPFR_RNDU));
  mpfr_clear(a);
  mpfr_clear(exact);
  mpfr_clear(value);
  mpfr_clear(low);
  return error;
}

double BoundInUnits(const Arithmetic::FastEstimate& e) {
  return std::ldexp(static_cast<double>(e.Bound.High()), 64) + static_cast<double>(e.Bound.Low());
}

std::optional<Arithmetic::FastEstimate> Estimate(bool isLn, Float80Fields x) {
  return isLn ? Arithmetic::LnFastEstimate(x) : Arithmetic::ExpFastEstimate(x);
}

// The largest error seen, as a share of its bound, and the arguments measured.
struct BoundTally {
  const char* Name;
  long Estimated = 0;
  long Outside = 0;
  double LargestShare = 0;

  void Check(bool isLn, Float80Fields x) {
    const std::optional<Arithmetic::FastEstimate> e = Estimate(isLn, x);
    if (!e) return;  // outside the fast path's reach: no estimate to measure
    ++Estimated;
    const double error = ErrorInUnits(isLn ? mpfr_log : mpfr_exp, x, *e);
    const double share = error / BoundInUnits(*e);
    if (share > LargestShare) LargestShare = share;
    if (share > 1 && ++Outside <= 10) {
      ADD_FAILURE() << Name << " of " << Show(x) << ": the estimate is " << error
                    << " units off, beyond its bound of " << BoundInUnits(*e);
    }
  }
  ~BoundTally() {
    std::cout << Name << ": " << Estimated << " estimates, the largest error " << LargestShare
              << " of its bound\n";
    EXPECT_EQ(Outside, 0) << Name;
  }
};

// Every estimate lies within its stated bound of the exact value, so a bound set smaller than
// the error it stands for fails here, whether or not a rounding lands inside it.
TEST_P(LnExpSweep, EstimatesLieWithinTheirBounds) {
  const Sweep& sweep = GetParam();
  std::mt19937_64 random(20261225);
  const long count = ArgumentsPerRange();
  BoundTally tally{sweep.Name};
  for (long i = 0; i < count; ++i) tally.Check(sweep.IsLn, sweep.Argument(random));
  // Nearly every argument of the sweeps is within reach (only the smallest Exp arguments are
  // not): a sweep that measures few says the estimates are not what is tested.
  EXPECT_GT(tally.Estimated, count * 3 / 4) << sweep.Name;
}

INSTANTIATE_TEST_SUITE_P(Ranges, LnExpSweep, testing::ValuesIn(kSweeps),
                         [](const testing::TestParamInfo<Sweep>& info) {
                           return std::string(info.param.Name);
                         });

// The fields next to x in the direction of steps (a normal x of either sign, magnitude up).
Float80Fields Step(Float80Fields x, int steps) {
  std::uint64_t s = x.Significand + static_cast<std::uint64_t>(steps);
  int biased = x.BiasedExponent;
  if (steps > 0 && s < x.Significand) {  // carried out of the significand
    s = kIntegerBit | (s >> 1);
    ++biased;
  } else if (steps < 0 && (s & kIntegerBit) == 0) {  // fell below the integer bit
    s = (s << 1) | 1;
    --biased;
  }
  return {x.Negative, biased, s};
}

// Ln where its paths meet and where each is widest: both ends of every table interval
// [1 + j/256, 1 + (j + 1)/256) at several binary exponents, the edges of the two series
// near 1, the ends of the range and denormals.
TEST(LnExpBounds, LnHardArgumentsLieWithinTheirBounds) {
  BoundTally tally{"Ln hard arguments"};
  for (const int e : {-16382, -1000, -1, 0, 1, 14, 16383}) {
    for (std::uint64_t j = 0; j < 256; ++j) {
      const Float80Fields start{false, kBias + e, kIntegerBit | (j << 55)};
      tally.Check(true, start);
      tally.Check(true, Step(start, 1));
      const std::uint64_t last = (std::uint64_t{1} << 55) - 1;  // the interval's last significand
      tally.Check(true, {false, kBias + e, kIntegerBit | (j << 55) | last});
    }
  }
  const Float80Fields below{false, kBias - 1, ~std::uint64_t{0} << 55};  // 1 - 2^-9
  for (const int steps : {-2, -1, 0, 1, 2}) tally.Check(true, Step(below, steps));
  tally.Check(true, {false, kBias - 1, ~std::uint64_t{0}});  // 1 - 2^-64
  tally.Check(true, {false, kBias, kIntegerBit | 1});        // 1 + 2^-63
  tally.Check(true, {false, Arithmetic::kFloat80MaxBiasedExponent - 1, ~std::uint64_t{0}});
  for (const std::uint64_t m : {std::uint64_t{1}, std::uint64_t{3}, kIntegerBit - 1, kIntegerBit}) {
    tally.Check(true, {false, 0, m});  // denormals, and the pseudo-denormal 2^-16382
  }
  EXPECT_GT(tally.Estimated, 5000);
}

// The Float80 nearest to k ln 2 / 256, worked out by MPFR at 192 bits.
Float80Fields NearestMultipleOfLn2Over256(long k) {
  mpfr_t v;
  mpfr_init2(v, 192);
  mpfr_const_log2(v, MPFR_RNDN);
  mpfr_mul_si(v, v, k, MPFR_RNDN);
  mpfr_div_ui(v, v, 256, MPFR_RNDN);
  const Float80Fields f = RoundToFormat(v);
  mpfr_clear(v);
  return f;
}

// Exp where the reduction leaves r near 0 or near ln 2 / 256 (arguments next to multiples of
// ln 2 / 256, over the whole reach and both signs), the ends of its reach, and arguments whose
// last bit lies below the 2^-128 of the reduction.
TEST(LnExpBounds, ExpHardArgumentsLieWithinTheirBounds) {
  BoundTally tally{"Exp hard arguments"};
  std::mt19937_64 random(7803);
  std::vector<long> multiples;
  for (long k = 1; k <= 600; ++k) multiples.push_back(k);
  for (int i = 0; i < 600; ++i) multiples.push_back(1 + static_cast<long>(random() % 6045000));
  for (const long k : multiples) {
    for (const long signedK : {k, -k}) {
      const Float80Fields x = NearestMultipleOfLn2Over256(signedK);
      for (const int steps : {-2, -1, 0, 1, 2}) tally.Check(false, Step(x, steps));
    }
  }
  for (const bool negative : {false, true}) {
    tally.Check(false, {negative, kBias - 66, kIntegerBit});        // 2^-66, the smallest
    tally.Check(false, {negative, kBias - 66, ~std::uint64_t{0}});  // its last bit at 2^-129
    tally.Check(false, {negative, kBias + 13, ~std::uint64_t{0}});  // the largest below 2^14
    tally.Check(false, {negative, kBias - 32, kIntegerBit});        // e^-2^-32 near a midpoint
  }
  EXPECT_GT(tally.Estimated, 10000);
}

struct HandCase {
  const char* Name;
  bool IsLn;
  Float80Fields Argument;
  Float80Fields Expected;
};

constexpr Float80Fields kOne{false, kBias, kIntegerBit};

// Expected values worked out apart from MPFR, in exact rational arithmetic.
const HandCase kHandCases[] = {
    {"LnOfOneIsZero", true, kOne, {false, 0, 0}},
    {"LnOfTwo", true, {false, kBias + 1, kIntegerBit}, {false, kBias - 1, 0xB17217F7D1CF79AC}},
    {"LnOfTen",
     true,
     {false, kBias + 3, 0xA000000000000000},
     {false, kBias + 1, 0x935D8DDDAAA8AC17}},
    {"LnOfEIsOne", true, {false, kBias + 1, 0xADF85458A2BB4A9B}, kOne},
    {"LnJustAboveOne",
     true,
     {false, kBias, kIntegerBit | 1},
     {false, kBias - 64, 0xFFFFFFFFFFFFFFFF}},
    {"LnJustBelowOne",
     true,
     {false, kBias - 1, ~std::uint64_t{0}},
     {true, kBias - 64, kIntegerBit}},
    {"LnOfSmallestDenormal", true, {false, 0, 1}, {true, kBias + 13, 0xB21B38B6AA03736C}},
    {"LnOfLargest",
     true,
     {false, 0x7FFE, ~std::uint64_t{0}},
     {false, kBias + 13, 0xB17217F7D1CF79AC}},
    {"ExpOfZeroIsOne", false, {false, 0, 0}, kOne},
    {"ExpOfMinusZeroIsOne", false, {true, 0, 0}, kOne},
    {"ExpOfOne", false, kOne, {false, kBias + 1, 0xADF85458A2BB4A9B}},
    {"ExpOfMinusOne", false, {true, kBias, kIntegerBit}, {false, kBias - 2, 0xBC5AB1B16779BE35}},
    {"ExpOfLn2", false, {false, kBias - 1, 0xB17217F7D1CF79AC}, {false, kBias + 1, kIntegerBit}},
    {"ExpOfMinus50",
     false,
     {true, kBias + 5, 0xC800000000000000},
     {false, kBias - 73, 0xE92BEAA3F041F6B9}},
    // e^-2^-65 lies 2^-131 above the midpoint between 1 - 2^-64 and 1; e^-(3 2^-66) below it.
    {"ExpJustAboveAMidpoint", false, {true, kBias - 65, kIntegerBit}, kOne},
    {"ExpJustBelowOne",
     false,
     {true, kBias - 65, 0xC000000000000000},
     {false, kBias - 1, 0xFFFFFFFFFFFFFFFF}},
    {"ExpOf11356Point5",
     false,
     {false, kBias + 13, 0xB172000000000000},
     {false, 0x7FFE, 0xFA13DBA329DD768D}},
    {"ExpOfLimitIsInfinite", false, kExpLimit, {false, 0x7FFF, kIntegerBit}},
    {"ExpOfMinusLimitIsDenormal",
     false,
     {true, kBias + 13, 0xB17217F7D1CF79AC},
     {false, 0, 0x1FFFFFFFFFFFFE4F}},
    {"ExpOfMinus11356Point5IsDenormal",
     false,
     {true, kBias + 13, 0xB172000000000000},
     {false, 0, 0x20C201883C1A3958}},
};

TEST(LnExpHandCases, FastPathAndFallbackGiveTheNearest) {
  for (const HandCase& c : kHandCases) {
    SCOPED_TRACE(c.Name);
    const Float80Fields fast =
        c.IsLn ? Arithmetic::LnNearest(c.Argument) : Arithmetic::ExpNearest(c.Argument);
    const Float80Fields mpfr =
        c.IsLn ? Arithmetic::LnByMpfr(c.Argument) : Arithmetic::ExpByMpfr(c.Argument);
    EXPECT_EQ(Show(fast), Show(c.Expected));
    EXPECT_EQ(Show(mpfr), Show(c.Expected));
  }
}

// Arguments beyond the fast path's reach go to MPFR, and the count of fallbacks shows it.
TEST(LnExpHandCases, BeyondTheFastPathMpfrAnswers) {
  constexpr Float80Fields kInfinity{false, Arithmetic::kFloat80MaxBiasedExponent, kIntegerBit};
  const std::uint64_t before = Arithmetic::LnExpFallbacks();
  EXPECT_EQ(Show(Arithmetic::ExpNearest({false, kBias + 14, kIntegerBit})),
            Show(kInfinity));  // e^16384
  EXPECT_EQ(Show(Arithmetic::ExpNearest({true, kBias + 14, kIntegerBit})),
            Show({false, 0, 0}));  // e^-16384
  EXPECT_EQ(Show(Arithmetic::LnNearest(kInfinity)), Show(kInfinity));
  EXPECT_EQ(Arithmetic::LnExpFallbacks() - before, 3u);
}

// e^-2^-32 = 1 - 2^-32 + 2^-65 - 2^-96/6 + ...: 2^-98.6 below the midpoint between 1 - 2^-32
// and the next Float80 up, closer than the fast path's error bound, so MPFR decides.
TEST(LnExpHandCases, ANearMidpointGoesToMpfr) {
  const std::uint64_t before = Arithmetic::LnExpFallbacks();
  EXPECT_EQ(Show(Arithmetic::ExpNearest({true, kBias - 32, kIntegerBit})),
            Show({false, kBias - 1, 0xFFFFFFFF00000000}));
  EXPECT_EQ(Arithmetic::LnExpFallbacks() - before, 1u);
}

}  // namespace
