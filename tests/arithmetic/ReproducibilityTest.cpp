// The same bits in every build: a fixed, seeded set of calculations, from tokens typed as the
// field entry reads them to the texts shown, reduced to one 64-bit digest of every result bit
// and compared with the digest stored below. Every build of the program (the x87 unit, the
// software Float80, other processors) must give the stored digest unchanged.
//
// The tokens come from our own generator (splitmix64) and the digest is our own (FNV-1a 64):
// neither a library distribution nor std::hash, whose outputs may differ between libraries.
// No floating point of the host takes part: every value is a converted token, a literal or
// the result of a named operation.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "arithmetic/ConvertNumber.h"
#include "arithmetic/DetermineRate.h"
#include "arithmetic/Float48.h"
#include "arithmetic/FormatFixed.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/SolveRate.h"

namespace {

using Arithmetic::Fault;
using Arithmetic::Float80;
using Arithmetic::LoanValues;
using Arithmetic::Result;

// The digest of the whole set. It changes exactly when some result bit, fault, pass count or
// shown text changes: a new value here is a change of the program's results, to be made only
// together with the change that explains it. To renew it, run this test and copy the
// computed digest from its failure message.
constexpr std::uint64_t kStoredDigest = 0x1619595F7A483039;

// How many calculations of each kind the set holds, in turn: payment, loan amount, years,
// rate. The rate cases solve with a pass bound, and half of them have terms of 1 to 3 years,
// which the iteration settles in a few passes, so that the set stays quick on slow machines.
constexpr int kCasesPerKind = 3000;
constexpr int kSolvePassBound = 40;

// splitmix64: the same sequence on every machine. SplitMix{1}.Next() is 0x910A2DEC89025CC1.
struct SplitMix {
  std::uint64_t State;
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // Below(6) is one of 0 to 5.
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  // Between(10, 20) is one of 10 to 20.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }
};

// FNV-1a over a stream of bytes: Fnv{}.Add("a") gives 0xAF63DC4C8601EC8C.
struct Fnv {
  std::uint64_t Hash = 0xCBF29CE484222325;
  void Add(std::uint8_t byte) {
    Hash ^= byte;
    Hash *= 0x100000001B3;
  }
  void Add(std::string_view text) {
    for (const char c : text) Add(static_cast<std::uint8_t>(c));
  }
};

// The parts of a calculation that get their own digest, so that two builds whose digests
// differ can see where.
enum Part {
  kEntry,       // the tokens, their conversion and its fault
  kNarrowing,   // the Float48 bytes and faults of the typed values and the results
  kPayment,     // ComputePayment
  kLoanAmount,  // ComputeLoanAmount
  kYears,       // ComputeYears
  kSolve,       // SolveRate: fault, passes, rate, first and final iterates
  kDetermine,   // DetermineRate
  kTexts,       // FormatFixed of every typed value and result, widths 10 and 12
  kParts
};
constexpr std::array<const char*, kParts> kPartNames = {"entry",          "narrowing", "payment",
                                                        "loan amount",    "years",     "solve rate",
                                                        "determine rate", "texts"};

// What the set gives: the digest of everything, of each part, and of each calculation.
struct Digests {
  Fnv All;
  std::array<Fnv, kParts> Parts;
  Fnv Case;  // the calculation in progress

  void AddByte(Part part, std::uint8_t byte) {
    All.Add(byte);
    Parts[part].Add(byte);
    Case.Add(byte);
  }
  void AddText(Part part, std::string_view text) {
    for (const char c : text) AddByte(part, static_cast<std::uint8_t>(c));
    AddByte(part, 0);  // the end of the text, so that "1" "23" and "12" "3" differ
  }
  void AddCount(Part part, int n) {
    for (int i = 0; i < 4; ++i) AddByte(part, static_cast<std::uint8_t>(n >> (8 * i)));
  }
  void AddFault(Part part, Fault fault) { AddByte(part, static_cast<std::uint8_t>(fault)); }
  void AddValue(Part part, Float80 x) {
    const Arithmetic::Float80Bytes bytes = Arithmetic::BytesOfFields(Arithmetic::SplitFloat80(x));
    for (const std::uint8_t b : bytes) AddByte(part, b);
  }
  void AddNarrowed(const Result<Arithmetic::Float48>& narrowed) {
    AddFault(kNarrowing, narrowed.Error);
    for (const std::uint8_t b : narrowed.Value.Bytes) AddByte(kNarrowing, b);
  }
  void AddTexts(Float80 x) {
    AddText(kTexts, Arithmetic::FormatFixed(x, 10, 2));
    AddText(kTexts, Arithmetic::FormatFixed(x, 12, 2));
  }
  // A shown value: its narrowing and both texts.
  void AddShown(Float80 x) {
    AddNarrowed(Arithmetic::TryToFloat48(x));
    AddTexts(x);
  }
  // A result: its fault and bits, and where it is a value, as shown.
  void AddResult(Part part, const Result<Float80>& r) {
    AddFault(part, r.Error);
    AddValue(part, r.Value);
    if (r) AddShown(r.Value);
  }
};

// Digits(rng, 3) is three random decimal digits, such as "407".
std::string Digits(SplitMix& rng, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('0' + rng.Below(10));
  return text;
}

// Fixed(69921, 2) is "699.21", Fixed(5, 3) "0.005", Fixed(42, 0) "42".
std::string Fixed(std::uint64_t n, int decimals) {
  std::string digits = std::to_string(n);
  if (decimals == 0) return digits;
  if (static_cast<int>(digits.size()) <= decimals) {
    digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
  }
  digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  return digits;
}

// A mantissa such as "3.07" or "48125" followed by an exponent of the given size and sign,
// in decimal or, now and then, in the "$" hexadecimal form.
std::string WithExponent(SplitMix& rng, std::int64_t exponent) {
  // Each draw in a statement of its own: the order in which a call's arguments are evaluated
  // is the compiler's choice, and differs between processors.
  const auto mantissa = static_cast<std::uint64_t>(rng.Between(1, 99999));
  const auto decimals = static_cast<int>(rng.Below(5));
  std::string text = Fixed(mantissa, decimals);
  text += rng.Below(2) == 0 ? "e" : "E";
  if (exponent < 0) text += "-";
  const std::uint64_t size = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  if (rng.Below(8) == 0) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint64_t h = size; h != 0 || hex.empty(); h >>= 4) hex.insert(0, 1, kHex[h & 15]);
    return text + "$" + hex;
  }
  return text + std::to_string(size);
}

enum Field { kPaymentField, kLoanAmountField, kRateField, kYearsField };

// The values a user types for a loan: payments in cents, amounts in whole units or cents,
// rates with up to three decimals, terms in whole or quarter years.
std::string OrdinaryToken(SplitMix& rng, Field field) {
  switch (field) {
    case kPaymentField: return Fixed(static_cast<std::uint64_t>(rng.Between(1000, 999999)), 2);
    case kLoanAmountField:
      return rng.Below(2) == 0 ? Fixed(static_cast<std::uint64_t>(rng.Between(500, 2000000)), 0)
                               : Fixed(static_cast<std::uint64_t>(rng.Between(50000, 99999999)), 2);
    case kRateField: {
      const int decimals = static_cast<int>(rng.Below(4));
      std::uint64_t scale = 1;
      for (int i = 0; i < decimals; ++i) scale *= 10;
      return Fixed(
          static_cast<std::uint64_t>(rng.Between(0, static_cast<std::int64_t>(30 * scale))),
          decimals);
    }
    case kYearsField:
      return rng.Below(3) == 0 ? Fixed(static_cast<std::uint64_t>(rng.Between(1, 160)) * 25, 2)
                               : Fixed(static_cast<std::uint64_t>(rng.Between(1, 40)), 0);
  }
  return "0";
}

// Tokens the field entry rejects, or accepts only barely.
constexpr std::array<std::string_view, 16> kOddTokens = {
    "1,000", "abc", ".",   "-",    "e5",     "1e",      "1e+",          "--1",
    "1.2.3", "12a", "1e$", "1e$G", "1e4999", "1e-4999", "1e$100000000", "1e$FFFFFFFF"};

// One token for a field: mostly an ordinary value, else one of the shapes that matter at the
// edges (tiny and huge magnitudes around the Float48 and Float80 limits, zeros, negative
// values, rates so small that 1 + rate narrows to 1, long digit strings, rejected tokens).
std::string Token(SplitMix& rng, Field field) {
  const std::uint64_t shape = rng.Below(100);
  if (shape < 60) return OrdinaryToken(rng, field);
  if (shape < 67) return '-' + OrdinaryToken(rng, field);
  if (shape < 71) {
    static constexpr std::array<std::string_view, 6> kZeros = {"0",   "0.0", "-0",
                                                               "0e7", ".0",  "-0.00"};
    return std::string(kZeros[rng.Below(kZeros.size())]);
  }
  if (shape < 76) {  // tiny: around 2^-128, where Float48 gives 0, or anywhere below 1
    return WithExponent(rng, rng.Below(2) == 0 ? -rng.Between(36, 44) : -rng.Between(1, 4998));
  }
  if (shape < 81) {  // huge: around 2^127, where Float48 overflows, or up to the Float80 limit
    return WithExponent(rng, rng.Below(2) == 0 ? rng.Between(34, 40) : rng.Between(5, 4940));
  }
  if (shape < 88) {  // rates near 0: from 1e-6 % to 1e-16 %, across where 1 + i narrows to 1
    return WithExponent(rng, -rng.Between(6, 16));
  }
  if (shape < 92) {  // long digit strings, the point anywhere
    const int count = static_cast<int>(rng.Between(18, 40));
    std::string digits = Digits(rng, count);
    const auto point = static_cast<std::size_t>(rng.Below(static_cast<std::uint64_t>(count + 1)));
    digits.insert(point, 1, '.');
    return digits;
  }
  if (shape < 96) return std::string(kOddTokens[rng.Below(kOddTokens.size())]);
  // an ordinary mantissa with a small exponent: "699.21e-2", "12E3"
  std::string token = OrdinaryToken(rng, field);
  token += rng.Below(2) == 0 ? "e" : "E";
  return token + std::to_string(rng.Between(-4, 4));
}

// Types a token as the field entry does: converted, narrowed to Float48 and widened again. A
// token the entry rejects leaves the field at 0.
Float80 Type(Digests& d, const std::string& token) {
  d.AddText(kEntry, token);
  const Result<Float80> converted = Arithmetic::ConvertNumber(token);
  d.AddFault(kEntry, converted.Error);
  d.AddValue(kEntry, converted.Value);
  if (!converted) return 0;
  const Result<Arithmetic::Float48> narrowed = Arithmetic::TryToFloat48(converted.Value);
  d.AddNarrowed(narrowed);
  if (!narrowed) return 0;
  const Float80 typed = Arithmetic::ToFloat80(narrowed.Value);
  d.AddValue(kNarrowing, typed);
  d.AddTexts(typed);
  return typed;
}

// The given values of a rate case: a payment in cents that repays, over all the months, from
// 0.70 to 2.50 times the amount (yearly rates from about -20 % to well over 100 %), over a
// term of 1 to 3 years for every other case. Now and then a field takes a token of any shape
// instead.
LoanValues RateCase(SplitMix& rng, Digests& d, int index) {
  const std::uint64_t amount = static_cast<std::uint64_t>(rng.Between(1000, 1000000));
  const std::uint64_t years =
      static_cast<std::uint64_t>(index % 2 == 0 ? rng.Between(1, 3) : rng.Between(1, 40));
  const std::uint64_t cents =
      amount * static_cast<std::uint64_t>(rng.Between(70, 250)) / (12 * years);
  LoanValues v;
  v.Payment = Type(d, rng.Below(10) == 0 ? Token(rng, kPaymentField) : Fixed(cents, 2));
  v.LoanAmount = Type(d, rng.Below(10) == 0 ? Token(rng, kLoanAmountField) : Fixed(amount, 0));
  v.Years = Type(d, rng.Below(10) == 0 ? Token(rng, kYearsField) : Fixed(years, 0));
  return v;
}

// The value in v that a field fills: Member(v, kRateField) is v.AnnualRate.
Float80& Member(LoanValues& v, Field field) {
  switch (field) {
    case kPaymentField: return v.Payment;
    case kLoanAmountField: return v.LoanAmount;
    case kRateField: return v.AnnualRate;
    case kYearsField: break;
  }
  return v.Years;
}

// The first three kinds of case: the three fields typed, each drawn in turn in this order,
// and the calculation done on them.
struct Calculation {
  Field Typed[3];
  Part Done;
  Result<Float80> (*Compute)(const LoanValues&) noexcept;
};
constexpr Calculation kCalculations[] = {
    {{kLoanAmountField, kRateField, kYearsField}, kPayment, Arithmetic::ComputePayment},
    {{kPaymentField, kRateField, kYearsField}, kLoanAmount, Arithmetic::ComputeLoanAmount},
    {{kPaymentField, kLoanAmountField, kRateField}, kYears, Arithmetic::ComputeYears},
};

// Runs the whole set; perCase(i, hash) receives the digest of each calculation.
template <typename PerCase>
Digests RunSet(PerCase&& perCase) {
  Digests d;
  SplitMix rng{20251224};
  for (int i = 0; i < 4 * kCasesPerKind; ++i) {
    d.Case = Fnv{};
    const int kind = i % 4;
    LoanValues v;
    if (kind < 3) {
      const Calculation& c = kCalculations[kind];
      for (const Field field : c.Typed) Member(v, field) = Type(d, Token(rng, field));
      d.AddResult(c.Done, c.Compute(v));
    } else {
      v = RateCase(rng, d, i / 4);
      const Arithmetic::RateOutcome solved = Arithmetic::SolveRate(v, kSolvePassBound);
      d.AddFault(kSolve, solved.Error);
      d.AddCount(kSolve, solved.Passes);
      d.AddValue(kSolve, solved.AnnualRate);
      d.AddValue(kSolve, solved.FirstIterate);
      d.AddValue(kSolve, solved.FinalIterate);
      if (solved) d.AddShown(solved.AnnualRate);
      d.AddResult(kDetermine, Arithmetic::DetermineRate(v));
    }
    perCase(i, d.Case.Hash);
  }
  return d;
}

std::string Hex(std::uint64_t x) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(x >> shift) & 15];
  return text;
}

// The generator and the digest are the published algorithms, so that the set can be rebuilt
// and checked elsewhere.
TEST(Reproducibility, GeneratorAndDigestAreTheReferenceOnes) {
  EXPECT_EQ(SplitMix{1}.Next(), 0x910A2DEC89025CC1u);
  Fnv fnv;
  fnv.Add("a");
  EXPECT_EQ(fnv.Hash, 0xAF63DC4C8601EC8Cu);
}

// On a mismatch the message lists the digest of each part, of the first calculations and of
// each thousand calculations in turn: set beside the same list from a build that passes, it
// shows which part and where in the set the results first differ.
TEST(Reproducibility, EveryResultBitAsStored) {
  constexpr int kShownCases = 8;
  constexpr int kBlock = 1000;
  std::string firstCases;
  std::string blocks;
  Fnv block;
  const Digests d = RunSet([&](int i, std::uint64_t hash) {
    if (i < kShownCases) firstCases += "\n  calculation " + std::to_string(i) + ": " + Hex(hash);
    for (int b = 0; b < 8; ++b) block.Add(static_cast<std::uint8_t>(hash >> (8 * b)));
    if ((i + 1) % kBlock == 0) {
      blocks += "\n  calculations " + std::to_string(i + 1 - kBlock) + " to " + std::to_string(i) +
                ": " + Hex(block.Hash);
      block = Fnv{};
    }
  });
  std::string parts;
  for (int p = 0; p < kParts; ++p) {
    parts += std::string("\n  ") + kPartNames[p] + ": " + Hex(d.Parts[p].Hash);
  }
  EXPECT_EQ(Hex(d.All.Hash), Hex(kStoredDigest))
      << "the results of this build differ from the stored ones; digest of each part:" << parts
      << "\nof the first calculations:" << firstCases << "\nof each thousand:" << blocks;
}

}  // namespace
