// The software operations against the x87 unit itself: for each operation more than a million
// seeded operand pairs from families that reach every path (any bit pattern, the whole range,
// near-equal exponents, cancellation, denormals and pseudo-denormals, results in the denormal
// range and beyond the range, exact halfway cases, loan-sized values), comparing the result
// bits. Built where long double is the x87 extended format; a mismatch is reported with its
// operands in hex.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <climits>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "arithmetic/Float80.h"
#include "arithmetic/SoftFloat80.h"
#include "arithmetic/SoftFloat80Cases.h"
#include "arithmetic/X87Reference.h"
#include "support/X87Hardware.h"

namespace {

using Hardware = X87Hardware::Value;
using Arithmetic::Float80Fields;
using Arithmetic::kFloat80Bias;
namespace Soft = Arithmetic::Soft;

constexpr int kMaxExponent = Arithmetic::kFloat80MaxBiasedExponent;
constexpr std::uint64_t kIntegerBit = Arithmetic::kFloat80IntegerBit;
// Operand pairs per family and operation: nine families make well over a million per run.
constexpr int kPairsPerFamily = 150000;

using X87Reference::Op;

const char* const kOpNames[] = {"Add", "Sub", "Mul", "Div"};

Float80Fields Software(Op op, Float80Fields a, Float80Fields b) {
  switch (op) {
    case Op::Add: return Soft::Add(a, b);
    case Op::Sub: return Soft::Sub(a, b);
    case Op::Mul: return Soft::Mul(a, b);
    case Op::Div: return Soft::Div(a, b);
  }
  return {};
}

// ---- Reporting --------------------------------------------------------------------------

std::string Hex(Float80Fields f) {
  char text[64];
  std::snprintf(text, sizeof text, "{%d, 0x%04X, 0x%016" PRIX64 "}", f.Negative ? 1 : 0,
                f.BiasedExponent, f.Significand);
  return text;
}

// Counts the mismatches of one family and shows the first few in full.
class Tally {
 public:
  explicit Tally(std::string name) : Name(std::move(name)) {}
  ~Tally() { EXPECT_EQ(Mismatches, 0) << Name << ": mismatches in " << Cases << " cases"; }
  // Describe gives the text of a mismatch; it runs only for the first few.
  template <typename Describe>
  void Check(bool same, Describe describe) {
    ++Cases;
    if (same) return;
    if (++Mismatches <= 5) ADD_FAILURE() << Name << ": " << describe();
  }

 private:
  std::string Name;
  long Cases = 0;
  long Mismatches = 0;
};

// ---- Operands ---------------------------------------------------------------------------

// SplitMix64: small, fast and the same sequence everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : State(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Coin() { return (Next() & 1) != 0; }

 private:
  std::uint64_t State;
};

int ClampExponent(int e) { return e < 1 ? 1 : e > kMaxExponent - 1 ? kMaxExponent - 1 : e; }

// A significand with many bits of structure: runs of ones and zeros, single bits, edges.
std::uint64_t PatternedSignificand(Rng& rng) {
  switch (rng.Below(12)) {
    case 0: return 0;
    case 1: return kIntegerBit;
    case 2: return 0xC000000000000000;  // the indefinite NaN's
    case 3: return 0x4000000000000000;
    case 4: return 1;
    case 5: return ~std::uint64_t{0};
    case 6: return std::uint64_t{1} << rng.Below(64);
    case 7: return rng.Next() >> rng.Below(64);
    case 8: return ~std::uint64_t{0} << rng.Below(64);  // ones that carry when rounded up
    case 9: return ~(rng.Next() >> rng.Below(64));
    default: return rng.Next();
  }
}

// A normal value; one in four has a patterned significand, so that rounding carries through
// long runs of ones (a denormal result becoming the smallest normal, the largest finite
// becoming infinite).
Float80Fields Normal(Rng& rng, int exponent) {
  const std::uint64_t bits = rng.Below(4) == 0 ? PatternedSignificand(rng) : rng.Next();
  return {rng.Coin(), ClampExponent(exponent), bits | kIntegerBit};
}

Float80Fields FullRange(Rng& rng) { return Normal(rng, rng.Between(1, kMaxExponent - 1)); }

// Any bit pattern, with the exponents of zeros, denormals, infinities and NaNs and the edges
// of the range far more often than chance would give them.
Float80Fields AnyBits(Rng& rng) {
  int exponent;
  switch (rng.Below(8)) {
    case 0: exponent = 0; break;
    case 1:
    case 2: exponent = kMaxExponent; break;
    case 3: exponent = rng.Between(1, 3); break;
    case 4: exponent = kMaxExponent - rng.Between(1, 3); break;
    case 5: exponent = kFloat80Bias + rng.Between(-70, 70); break;
    default: exponent = rng.Below(kMaxExponent + 1); break;
  }
  return {rng.Coin(), exponent, PatternedSignificand(rng)};
}

// A denormal or pseudo-denormal (exponent 0 with the integer bit set), or a small normal.
Float80Fields Tiny(Rng& rng) {
  switch (rng.Below(4)) {
    case 0: return {rng.Coin(), 0, (rng.Next() >> rng.Below(64)) & ~kIntegerBit};
    case 1: return {rng.Coin(), 0, rng.Next() | kIntegerBit};
    case 2: return {rng.Coin(), 0, std::uint64_t{1} << rng.Below(63)};
    default: return Normal(rng, rng.Between(1, 70));
  }
}

// Value magnitude x 2^power, exactly (magnitude non-zero), in the fields of a normal number.
Float80Fields Exact(bool negative, std::uint64_t magnitude, int power) {
  const int shift = std::countl_zero(magnitude);
  return {negative, power + kFloat80Bias + 63 - shift, magnitude << shift};
}

// A random odd number of exactly the given number of bits (1 to 64).
std::uint64_t OddOfBits(Rng& rng, int bits) {
  const std::uint64_t top = std::uint64_t{1} << (bits - 1);
  const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (top << 1) - 1;
  return (rng.Next() & mask) | top | 1;
}

// The figures of a loan: amounts in cents, yearly rates, monthly factors 1 + r / 1200, terms
// and the ratios and powers met between them.
Float80Fields LoanSized(Rng& rng) {
  volatile Hardware v = 0;
  switch (rng.Below(6)) {
    case 0: v = static_cast<Hardware>(rng.Between(1, 1000000000)) / 100; break;
    case 1: v = static_cast<Hardware>(rng.Between(1, 25000)) / 1000; break;
    case 2: v = 1 + static_cast<Hardware>(rng.Between(1, 25000)) / 1200000; break;
    case 3: v = static_cast<Hardware>(rng.Between(1, 480)); break;
    case 4: v = static_cast<Hardware>(rng.Between(1, 480)) / 12; break;
    default: return Normal(rng, kFloat80Bias + rng.Between(-40, 40));
  }
  Float80Fields f = X87Hardware::Split(v);
  f.Negative = rng.Below(8) == 0;
  return f;
}

struct Pair {
  Float80Fields A;
  Float80Fields B;
};

using PairFamily = Pair (*)(Rng&, Op);

Pair AnyBitsPair(Rng& rng, Op) {
  Pair p{AnyBits(rng), AnyBits(rng)};
  // NaNs with the same significand, and the same value twice, decide the ties of NaN choice.
  if (rng.Below(6) == 0) p.B.Significand = p.A.Significand;
  if (rng.Below(12) == 0) p.B = p.A;
  return p;
}

Pair FullRangePair(Rng& rng, Op) { return {FullRange(rng), FullRange(rng)}; }

Pair NearExponentsPair(Rng& rng, Op) {
  const Float80Fields a = FullRange(rng);
  return {a, Normal(rng, a.BiasedExponent + rng.Between(-3, 3))};
}

// Nearly equal magnitudes whose difference loses many leading bits.
Pair CancellationPair(Rng& rng, Op op) {
  const Float80Fields a = FullRange(rng);
  Float80Fields b = a;
  const std::uint64_t delta = rng.Next() >> rng.Below(64);
  b.Significand = rng.Coin() ? a.Significand + delta : a.Significand - delta;
  b.Significand |= kIntegerBit;
  if (rng.Below(4) == 0) b.BiasedExponent = ClampExponent(a.BiasedExponent + (rng.Coin() ? 1 : -1));
  b.Negative = (op == Op::Sub) == a.Negative;  // the operation subtracts the magnitudes
  return {a, b};
}

Pair DenormalsPair(Rng& rng, Op) {
  switch (rng.Below(3)) {
    case 0: return {Tiny(rng), Tiny(rng)};
    case 1: return {Tiny(rng), Normal(rng, kFloat80Bias + rng.Between(-70, 70))};
    default: return {Normal(rng, kFloat80Bias + rng.Between(-70, 70)), Tiny(rng)};
  }
}

// Operands whose result lands near or in the denormal range: exponent `target` or below.
Pair TinyResultPair(Rng& rng, Op op) {
  const int target = rng.Between(-70, 3);
  switch (op) {
    case Op::Add:
    case Op::Sub: {
      const Float80Fields a = rng.Coin() ? Tiny(rng) : Normal(rng, rng.Between(1, 4));
      return {a, rng.Coin() ? Tiny(rng) : Normal(rng, rng.Between(1, 4))};
    }
    case Op::Mul: {
      const int ea = rng.Between(1, kMaxExponent - 1);
      return {Normal(rng, ea), Normal(rng, kFloat80Bias + target - ea)};
    }
    case Op::Div: {
      const int ea = rng.Between(1, kFloat80Bias - 80);
      return {Normal(rng, ea), Normal(rng, ea + kFloat80Bias - target)};
    }
  }
  return {};
}

// Operands whose result lands at the top of the range or beyond.
Pair OverflowPair(Rng& rng, Op op) {
  const int target = kMaxExponent - 1 + rng.Between(-2, 1);
  switch (op) {
    case Op::Add:
    case Op::Sub: {
      Float80Fields a = Normal(rng, rng.Between(kMaxExponent - 3, kMaxExponent - 1));
      Float80Fields b = Normal(rng, rng.Between(kMaxExponent - 66, kMaxExponent - 1));
      if (rng.Below(4) == 0) a.Significand = ~std::uint64_t{0};
      b.Negative = (op == Op::Sub) != a.Negative;  // magnitudes add
      return {a, b};
    }
    case Op::Mul: {
      const int ea = rng.Between(kFloat80Bias, kMaxExponent - 1);
      return {Normal(rng, ea), Normal(rng, kFloat80Bias + target - ea)};
    }
    case Op::Div: {
      const int ea = rng.Between(kFloat80Bias, kMaxExponent - 1);
      return {Normal(rng, ea), Normal(rng, ea + kFloat80Bias - target)};
    }
  }
  return {};
}

// Exact results that lie halfway between two neighbours, with the last kept bit odd and even
// alike, in the normal range and (for Mul and Div, the only ones with such ties) the
// denormal range; some miss by one bit on either side.
Pair TiePair(Rng& rng, Op op) {
  switch (op) {
    case Op::Add:
    case Op::Sub: {
      // b's lowest set bit falls on the first bit below a's last one.
      const Float80Fields a = Normal(rng, rng.Between(70, kMaxExponent - 2));
      const int distance = rng.Between(1, 65);
      std::uint64_t bits = rng.Next() | kIntegerBit;
      const int lowest = distance - 1 < 64 ? distance - 1 : 63;
      bits = (bits >> lowest << lowest) | (std::uint64_t{1} << lowest);
      if (rng.Below(8) == 0) bits += rng.Coin() ? 1 : -1;
      Float80Fields b{rng.Coin(), a.BiasedExponent - distance, bits | kIntegerBit};
      if (op == Op::Sub) b.Negative = !b.Negative;
      return {a, b};
    }
    case Op::Mul: {
      // Odd factors whose product has 65 bits (a normal tie) or its lowest bit on 2^-16446.
      const int la = rng.Between(1, 64);
      const bool denormal = rng.Below(3) == 0;
      const int total = denormal ? rng.Between(2, 64) : 65;  // bits of the product, about
      const int lb = total - la + (rng.Coin() ? 1 : 0);
      const int bitsB = lb < 1 ? 1 : lb > 64 ? 64 : lb;
      const std::uint64_t qa = OddOfBits(rng, la);
      const std::uint64_t qb = OddOfBits(rng, bitsB);
      const int pa = denormal ? rng.Between(-16000, -100) : rng.Between(-8000, 8000);
      const int pb = denormal ? -16446 - pa : rng.Between(-8000, 8000);
      return {Exact(rng.Coin(), qa, pa), Exact(rng.Coin(), qb, pb + (rng.Below(8) == 0 ? 1 : 0))};
    }
    case Op::Div: {
      // a = q x b' with q odd of r + 1 bits: a / b is q x 2^-16446, halfway on the denormal grid.
      const int bitsQ = rng.Between(2, 63);
      const int bitsB = rng.Between(1, 64 - bitsQ);
      const std::uint64_t q = OddOfBits(rng, bitsQ);
      const std::uint64_t b = OddOfBits(rng, bitsB);
      const int pb = rng.Between(100, 16000);
      const int pa = pb - 16446 + (rng.Below(8) == 0 ? 1 : 0);
      return {Exact(rng.Coin(), q * b, pa), Exact(rng.Coin(), b, pb)};
    }
  }
  return {};
}

Pair LoanSizedPair(Rng& rng, Op) { return {LoanSized(rng), LoanSized(rng)}; }

struct NamedPairFamily {
  const char* Name;
  PairFamily Make;
};

const NamedPairFamily kPairFamilies[] = {
    {"any bit pattern", AnyBitsPair},
    {"full range", FullRangePair},
    {"near-equal exponents", NearExponentsPair},
    {"cancellation", CancellationPair},
    {"denormals", DenormalsPair},
    {"tiny results", TinyResultPair},
    {"overflow", OverflowPair},
    {"ties", TiePair},
    {"loan-sized", LoanSizedPair},
};

void CheckOperation(Op op) {
  X87Hardware::PutRulesInForce();
  std::uint64_t seed = 0x5EED0000 + static_cast<unsigned>(op);
  for (const NamedPairFamily& family : kPairFamilies) {
    Rng rng(seed++);
    Tally tally(std::string(kOpNames[static_cast<int>(op)]) + ", " + family.Name);
    for (int i = 0; i < kPairsPerFamily; ++i) {
      const Pair p = family.Make(rng, op);
      const Float80Fields want = X87Reference::Binary(op, p.A, p.B);
      const Float80Fields got = Software(op, p.A, p.B);
      tally.Check(want == got, [&] {
        return Hex(p.A) + " and " + Hex(p.B) + ": x87 " + Hex(want) + ", software " + Hex(got);
      });
    }
  }
}

TEST(SoftFloat80Differential, Add) { CheckOperation(Op::Add); }
TEST(SoftFloat80Differential, Sub) { CheckOperation(Op::Sub); }
TEST(SoftFloat80Differential, Mul) { CheckOperation(Op::Mul); }
TEST(SoftFloat80Differential, Div) { CheckOperation(Op::Div); }

// The ordering of Float80's <=> as the software's four outcomes.
Soft::Ordering BuiltOrdering(std::partial_ordering order) {
  if (order == std::partial_ordering::less) return Soft::Ordering::Less;
  if (order == std::partial_ordering::equivalent) return Soft::Ordering::Equal;
  if (order == std::partial_ordering::greater) return Soft::Ordering::Greater;
  return Soft::Ordering::Unordered;
}

TEST(SoftFloat80Differential, Compare) {
  X87Hardware::PutRulesInForce();
  const char* const names[] = {"Less", "Equal", "Greater", "Unordered"};
  std::uint64_t seed = 0xC0DE0000;
  for (const NamedPairFamily& family : kPairFamilies) {
    Rng rng(seed++);
    Tally tally(std::string("Compare, ") + family.Name);
    for (int i = 0; i < kPairsPerFamily; ++i) {
      Pair p = family.Make(rng, Op::Sub);
      // Equal values in different dress: the same value, zeros of both signs, a
      // pseudo-denormal beside the normal of the same value.
      if (rng.Below(8) == 0) p.B = p.A;
      const Soft::Ordering want = X87Reference::Compare(p.A, p.B);
      const Soft::Ordering got = Soft::Compare(p.A, p.B);
      tally.Check(want == got, [&] {
        return Hex(p.A) + " and " + Hex(p.B) + ": x87 " + names[static_cast<int>(want)] +
               ", software " + names[static_cast<int>(got)];
      });
      // The comparisons of this build's Float80 (the software backend's own in a soft build).
      const Arithmetic::Float80 a = Arithmetic::JoinFloat80(p.A);
      const Arithmetic::Float80 b = Arithmetic::JoinFloat80(p.B);
      const Soft::Ordering built = BuiltOrdering(a <=> b);
      tally.Check(want == built && (a == b) == (want == Soft::Ordering::Equal), [&] {
        return Hex(p.A) + " and " + Hex(p.B) + ": x87 " + names[static_cast<int>(want)] +
               ", this build's Float80 " + names[static_cast<int>(built)];
      });
    }
  }
}

// ---- One-operand operations ---------------------------------------------------------------

using SingleFamily = Float80Fields (*)(Rng&);

Float80Fields NearIntegers(Rng& rng) { return Normal(rng, kFloat80Bias + rng.Between(-3, 66)); }

// k + 1/2, halfway between two integers, and its neighbours.
Float80Fields HalfIntegers(Rng& rng) {
  const int bits = rng.Between(2, 64);
  std::uint64_t q = OddOfBits(rng, bits);
  if (rng.Below(8) == 0) q += rng.Coin() ? 1 : -1;
  return Exact(rng.Coin(), q == 0 ? 1 : q, -1);
}

struct NamedSingleFamily {
  const char* Name;
  SingleFamily Make;
};

const NamedSingleFamily kSingleFamilies[] = {
    {"any bit pattern", AnyBits}, {"full range", FullRange}, {"near integers", NearIntegers},
    {"halves", HalfIntegers},     {"denormals", Tiny},       {"loan-sized", LoanSized},
};

TEST(SoftFloat80Differential, RoundToInteger) {
  X87Hardware::PutRulesInForce();
  std::uint64_t seed = 0xF00D0000;
  for (const NamedSingleFamily& family : kSingleFamilies) {
    Rng rng(seed++);
    Tally tally(std::string("RoundToInteger, ") + family.Name);
    for (int i = 0; i < 2 * kPairsPerFamily; ++i) {
      const Float80Fields x = family.Make(rng);
      const Float80Fields want = X87Reference::RoundToInteger(x);
      const Float80Fields got = Soft::RoundToInteger(x);
      tally.Check(want == got,
                  [&] { return Hex(x) + ": x87 " + Hex(want) + ", software " + Hex(got); });
    }
  }
}

// Every int is exact in the format; FromInt gives the bits fild gives, over the whole range.
TEST(SoftFloat80Differential, FromInt) {
  Rng rng(0xF1640000);
  Tally tally("FromInt");
  for (int i = 0; i < 8 * kPairsPerFamily; ++i) {
    // Magnitudes of every length from 1 to 32 bits, either sign; now and then 0 or an end.
    const auto bits = static_cast<std::uint32_t>(rng.Next() >> (32 + rng.Below(32)));
    int n = static_cast<int>(rng.Coin() ? 0 - bits : bits);
    constexpr int kEnds[] = {0, INT_MIN, INT_MAX};
    if (rng.Below(64) == 0) n = kEnds[rng.Below(3)];
    const Float80Fields want = X87Reference::FromInt(n);
    const Float80Fields got = Soft::FromInt(n);
    tally.Check(want == got, [&] {
      return std::to_string(n) + ": x87 " + Hex(want) + ", software " + Hex(got);
    });
  }
}

// Scale factors: anything, small, into the denormal range, beyond the top, and exact halves on
// the denormal grid.
TEST(SoftFloat80Differential, Scale) {
  X87Hardware::PutRulesInForce();
  const char* const names[] = {"any power",
                               "small powers",
                               "into denormals",
                               "beyond the top",
                               "halves on the denormal grid",
                               "any bit pattern"};
  std::uint64_t seed = 0x5CA10000;
  for (int family = 0; family < 6; ++family) {
    Rng rng(seed++);
    Tally tally(std::string("Scale, ") + names[family]);
    for (int i = 0; i < 4 * kPairsPerFamily / 3; ++i) {
      Float80Fields x = rng.Coin() ? FullRange(rng) : Tiny(rng);
      int n = 0;
      switch (family) {
        case 0: n = static_cast<int>(static_cast<std::uint32_t>(rng.Next())); break;
        case 1: n = rng.Between(-100, 100); break;
        case 2: n = 1 - x.BiasedExponent - rng.Between(-3, 70); break;
        case 3: n = kMaxExponent - x.BiasedExponent + rng.Between(-3, 3); break;
        case 4: {
          const int bits = rng.Between(1, 64);
          x = Exact(rng.Coin(), OddOfBits(rng, bits), rng.Between(-8000, 8000));
          n = -16446 - (x.BiasedExponent - kFloat80Bias - 63 + std::countr_zero(x.Significand)) +
              (rng.Below(8) == 0 ? 1 : 0);
          break;
        }
        default:
          x = AnyBits(rng);
          n = rng.Between(-20000, 20000);
          break;
      }
      const Float80Fields want = X87Reference::Scale(x, n);
      const Float80Fields got = Soft::Scale(x, n);
      tally.Check(want == got, [&] {
        return Hex(x) + " by 2^" + std::to_string(n) + ": x87 " + Hex(want) + ", software " +
               Hex(got);
      });
    }
  }
}

// ---- The stored cases and the memory layout, on the x87 unit ------------------------------

namespace Cases = SoftFloat80Cases;

TEST(SoftFloat80StoredCases, AreTheX87s) {
  X87Hardware::PutRulesInForce();
  for (const Cases::BinaryCase& c : Cases::kBinaryCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Hex(X87Reference::Binary(static_cast<Op>(c.Operation), c.A, c.B)), Hex(c.Expected));
  }
  for (const Cases::CompareCase& c : Cases::kCompareCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(X87Reference::Compare(c.A, c.B), c.Expected);
  }
  for (const Cases::RoundCase& c : Cases::kRoundCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Hex(X87Reference::RoundToInteger(c.X)), Hex(c.Expected));
  }
  for (const Cases::ScaleCase& c : Cases::kScaleCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Hex(X87Reference::Scale(c.X, c.N)), Hex(c.Expected));
  }
}

// BytesOfFields and FieldsOfBytes agree with the bytes of long double in memory, whatever the
// pattern.
TEST(SoftFloat80StoredCases, TenByteLayoutIsTheMemorys) {
  Rng rng(0xB1750000);
  for (int i = 0; i < 10000; ++i) {
    const Float80Fields f = AnyBits(rng);
    const Hardware x = X87Hardware::Join(f);
    Arithmetic::Float80Bytes memory{};
    std::memcpy(memory.data(), &x, memory.size());
    ASSERT_EQ(Arithmetic::BytesOfFields(f), memory) << Hex(f);
    ASSERT_EQ(Arithmetic::FieldsOfBytes(memory), f) << Hex(f);
  }
}

}  // namespace
