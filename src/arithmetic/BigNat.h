// BigNat: a non-negative integer of a fixed number of 32-bit limbs, with the exact steps the
// decimal reading and writing of Float80 values take on it (multiply and divide by a small
// number, shift, compare, subtract, divide to a 64-bit quotient), all usable at compile time.
#pragma once

#include <cstdint>

namespace Arithmetic::DecimalDetail {

// Limbs limbs, least significant first. The limbs are a plain array: indexing one in a
// constant evaluation is no function call, which keeps every literal 0.1_f80 well inside a
// compiler's default step limit (the costliest, a 100-digit decimal at either end of the
// range, takes about 300,000 of clang's 1,048,576).
template <int Limbs>
struct BigNat {
  std::uint32_t Limb[Limbs] = {};  // the limbs from Size on are 0
  int Size = 0;                    // limbs in use; the top one is non-zero
};

// a / d, giving the remainder: DivideSmall(a = 1234567, 1000) leaves a = 1234 and gives 567.
template <int Limbs>
constexpr std::uint32_t DivideSmall(BigNat<Limbs>& a, std::uint32_t d) {
  std::uint64_t rest = 0;
  for (int i = a.Size - 1; i >= 0; --i) {
    const std::uint64_t t = (rest << 32) | a.Limb[i];
    a.Limb[i] = static_cast<std::uint32_t>(t / d);
    rest = t % d;
  }
  while (a.Size > 0 && a.Limb[a.Size - 1] == 0) --a.Size;
  return static_cast<std::uint32_t>(rest);
}

// a x m for m > 0.
template <int Limbs>
constexpr void MultiplySmall(BigNat<Limbs>& a, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (int i = 0; i < a.Size; ++i) {
    const std::uint64_t t = std::uint64_t{a.Limb[i]} * m + carry;
    a.Limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.Limb[a.Size++] = static_cast<std::uint32_t>(carry);
}

template <int Limbs>
constexpr void AddSmall(BigNat<Limbs>& a, std::uint32_t v) {
  std::uint64_t carry = v;
  for (int i = 0; i < a.Size && carry != 0; ++i) {
    const std::uint64_t t = std::uint64_t{a.Limb[i]} + carry;
    a.Limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.Limb[a.Size++] = static_cast<std::uint32_t>(carry);
}

// a x 5^n, thirteen fives at a time: 5^13 = 1220703125 is the largest power below 2^32.
template <int Limbs>
constexpr void MultiplyByPowerOfFive(BigNat<Limbs>& a, int n) {
  for (; n >= 13; n -= 13) MultiplySmall(a, 1220703125);
  std::uint32_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  MultiplySmall(a, rest);
}

template <int Limbs>
constexpr void ShiftLeft(BigNat<Limbs>& a, int bits) {
  if (a.Size == 0 || bits == 0) return;
  const int limbs = bits / 32;
  const int part = bits % 32;
  int size = a.Size + limbs + 1;
  for (int i = size - 1; i >= limbs; --i) {
    const int from = i - limbs;
    const std::uint64_t high = from < a.Size ? a.Limb[from] : 0;
    const std::uint64_t low = from >= 1 && from - 1 < a.Size ? a.Limb[from - 1] : 0;
    a.Limb[i] = part == 0 ? static_cast<std::uint32_t>(high)
                          : static_cast<std::uint32_t>((high << part) | (low >> (32 - part)));
  }
  for (int i = 0; i < limbs; ++i) a.Limb[i] = 0;
  while (size > 0 && a.Limb[size - 1] == 0) --size;
  a.Size = size;
}

template <int Limbs>
constexpr int BitLength(const BigNat<Limbs>& a) {
  if (a.Size == 0) return 0;
  int bits = 32 * (a.Size - 1);
  for (std::uint32_t top = a.Limb[a.Size - 1]; top != 0; top >>= 1) ++bits;
  return bits;
}

template <int Limbs>
constexpr int Compare(const BigNat<Limbs>& a, const BigNat<Limbs>& b) {
  if (a.Size != b.Size) return a.Size < b.Size ? -1 : 1;
  for (int i = a.Size - 1; i >= 0; --i) {
    if (a.Limb[i] != b.Limb[i]) return a.Limb[i] < b.Limb[i] ? -1 : 1;
  }
  return 0;
}

// a - b for a >= b.
template <int Limbs>
constexpr void Subtract(BigNat<Limbs>& a, const BigNat<Limbs>& b) {
  std::int64_t borrow = 0;
  for (int i = 0; i < a.Size; ++i) {
    std::int64_t t = std::int64_t{a.Limb[i]} - borrow - (i < b.Size ? std::int64_t{b.Limb[i]} : 0);
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += std::int64_t{1} << 32;
    a.Limb[i] = static_cast<std::uint32_t>(t);
  }
  while (a.Size > 0 && a.Limb[a.Size - 1] == 0) --a.Size;
}

// a / b for a quotient below 2^64 and a b whose top limb has its top bit set; a keeps the
// remainder. Long division a 32-bit digit at a time: each digit is first taken as the top
// two limbs of the rest over b's top limb, which with b's top bit set is at most two above
// the true digit (Knuth, The Art of Computer Programming, 4.3.1, Theorem B), then brought
// down to it. The work is a few passes over b per digit, not one per quotient bit.
template <int Limbs>
constexpr std::uint64_t DivideLarge(BigNat<Limbs>& a, const BigNat<Limbs>& b) {
  const std::uint64_t top = b.Limb[b.Size - 1];
  std::uint64_t quotient = 0;
  for (int j = a.Size - b.Size; j >= 0; --j) {
    // Here a < b x 2^(32 (j + 1)), so the digit at j is below 2^32.
    const int at = j + b.Size - 1;
    const std::uint64_t high = at + 1 < a.Size ? a.Limb[at + 1] : 0;
    std::uint64_t digit = ((high << 32) | a.Limb[at]) / top;
    if (digit > 0xFFFFFFFF) digit = 0xFFFFFFFF;
    if (digit == 0) {
      quotient <<= 32;
      continue;
    }
    BigNat<Limbs> unit = b;  // b x 2^(32 j)
    ShiftLeft(unit, 32 * j);
    BigNat<Limbs> part = unit;
    MultiplySmall(part, static_cast<std::uint32_t>(digit));
    while (Compare(part, a) > 0) {
      Subtract(part, unit);
      --digit;
    }
    Subtract(a, part);
    quotient = (quotient << 32) | digit;
  }
  return quotient;
}

}  // namespace Arithmetic::DecimalDetail
