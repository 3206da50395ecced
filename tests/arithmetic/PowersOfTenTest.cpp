// The stored powers of ten are the Float80 nearest to their exact values, checked against
// exact integer arithmetic, and the small powers come out exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "arithmetic/Float80Decimal.h"
#include "arithmetic/PowersOfTen.h"

namespace {

using Arithmetic::Float80;

// A non-negative integer as 32-bit limbs, least significant first: just enough arithmetic
// to compare a Float80 with a power of ten exactly.
using BigInt = std::vector<std::uint32_t>;

void MultiplySmall(BigInt& a, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : a) {
    const std::uint64_t t = std::uint64_t{limb} * m + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry) a.push_back(static_cast<std::uint32_t>(carry));
}

void ShiftLeft(BigInt& a, int bits) {
  a.insert(a.begin(), bits / 32, 0);
  if (bits % 32 == 0) return;
  std::uint32_t carry = 0;
  for (std::uint32_t& limb : a) {
    const std::uint32_t next = limb >> (32 - bits % 32);
    limb = (limb << (bits % 32)) | carry;
    carry = next;
  }
  if (carry) a.push_back(carry);
}

void Trim(BigInt& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

int Compare(BigInt a, BigInt b) {
  Trim(a);
  Trim(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a - b for a >= b.
BigInt Subtract(BigInt a, const BigInt& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t t = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
    borrow = t < 0;
    if (t < 0) t += std::int64_t{1} << 32;
    a[i] = static_cast<std::uint32_t>(t);
  }
  return a;
}

TEST(PowersOfTen, StoredPowersAreTheNearestFloat80) {
  for (int i = 0; i < Arithmetic::kStoredPowerCount; ++i) {
    const int n = 8 << i;
    SCOPED_TRACE("10^" + std::to_string(n));
    const Arithmetic::Float80Fields f = Arithmetic::SplitFloat80(Arithmetic::kStoredPowersOfTen[i]);
    ASSERT_EQ(f.Significand >> 63, 1u);
    // value = significand x 2^e; scale both sides by 2^(1 - min(e, 0)) so all are integers
    // and half a unit in the last place, 2^(e-1), becomes an integer too.
    const int e = f.BiasedExponent - Arithmetic::kFloat80Bias - 63;
    const int scale = 1 - (e < 0 ? e : 0);
    BigInt value{static_cast<std::uint32_t>(f.Significand),
                 static_cast<std::uint32_t>(f.Significand >> 32)};
    ShiftLeft(value, e + scale);
    BigInt exact{1};
    for (int k = 0; k < n; ++k) MultiplySmall(exact, 10);
    ShiftLeft(exact, scale);
    BigInt halfUnit{1};
    ShiftLeft(halfUnit, e - 1 + scale);
    const BigInt error =
        Compare(value, exact) >= 0 ? Subtract(value, exact) : Subtract(exact, value);
    EXPECT_LT(Compare(error, halfUnit), 0);
  }
}

TEST(PowersOfTen, ExactUpTo10To27) {
  for (int n = 0; n <= 27; ++n) {
    SCOPED_TRACE(n);
    const std::string text = "1e" + std::to_string(n);  // exact, so the reference is too
    EXPECT_EQ(Arithmetic::PowerOfTen(n), Arithmetic::ParseDecimal(text).Value);
  }
}

TEST(PowersOfTen, BeyondTheRangeIsAnOverflow) {
  EXPECT_THROW(Arithmetic::PowerOfTen(4933), Arithmetic::FaultError);
  EXPECT_THROW(Arithmetic::PowerOfTen(Arithmetic::kMaxPowerOfTenExponent + 1),
               Arithmetic::FaultError);
}

}  // namespace
