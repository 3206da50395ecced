// The x87 backend of Float80: the value held in the processor's own 80-bit extended format
// (long double with GCC or Clang on x86), each operation one instruction of the x87 unit.
// Only Float80.h includes this file; it gives the representation and the steps, unchecked,
// that Float80.h's operations are written on.
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "arithmetic/Float80Fields.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 Float80 needs the 80-bit extended format as long double "
              "(a 64-bit significand): build it with GCC or Clang on x86");
static_assert(std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "long double must have the exponent range of the x87 extended format");
static_assert(std::endian::native == std::endian::little, "the x87 layout is little-endian");

namespace Arithmetic::Float80Backend {

using Storage = long double;

constexpr Storage FromInt(int n) { return n; }

// The unit's own comparison: +0 == -0, a NaN is unordered.
constexpr std::partial_ordering Order(const Storage& a, const Storage& b) { return a <=> b; }

inline bool IsFinite(Storage x) { return std::isfinite(x); }

inline Storage Add(Storage a, Storage b) { return a + b; }
inline Storage Sub(Storage a, Storage b) { return a - b; }
inline Storage Mul(Storage a, Storage b) { return a * b; }
inline Storage Div(Storage a, Storage b) { return a / b; }
constexpr Storage Negate(Storage x) { return -x; }
inline Storage Abs(Storage x) { return std::fabs(x); }
inline Storage Scale(Storage x, int n) { return std::ldexp(x, n); }
// The rounding in force, which EnforceArithmeticRules sets: to nearest, ties to even.
inline Storage RoundToInteger(Storage x) { return std::nearbyint(x); }
inline std::int64_t ToInteger(const Storage& x) { return static_cast<std::int64_t>(x); }
// As the processor's logb gives it, also for a denormal.
inline int BinaryExponent(const Storage& x) { return std::ilogb(x); }

// The ten bytes that hold the value, in the format's layout (FieldsOfBytes); a long double's
// bytes beyond them are padding.
inline Float80Fields Split(const Storage& x) {  // by reference: no copy through the unit
  Float80Bytes bytes;
  std::memcpy(bytes.data(), &x, bytes.size());
  return FieldsOfBytes(bytes);
}

// 2^n for |n| <= 8000, exactly, in a constant expression.
constexpr Storage PowerOfTwo(int n) {
  Storage base = n < 0 ? 0.5L : 2.0L;
  Storage r = 1;
  for (int k = n < 0 ? -n : n; k != 0; k >>= 1, base *= base) {
    if (k & 1) r *= base;
  }
  return r;
}

// In a constant expression the value is formed by exact arithmetic (the significand times a
// power of two), which reaches every finite valid encoding; at run time from its ten bytes,
// which reaches every encoding, the padding bytes zero.
constexpr Storage Join(Float80Fields f) {
  if (std::is_constant_evaluated()) {
    Storage x = static_cast<Storage>(f.Significand);  // exact: 64 bits
    int n = (f.BiasedExponent == 0 ? 1 : f.BiasedExponent) - kFloat80Bias - 63;
    // Steps of at most 2^+-8000 keep every product but the last normal, so all are exact.
    while (n != 0) {
      const int step = n > 8000 ? 8000 : (n < -8000 ? -8000 : n);
      x *= PowerOfTwo(step);
      n -= step;
    }
    return f.Negative ? -x : x;
  }
  const Float80Bytes bytes = BytesOfFields(f);
  unsigned char stored[sizeof(Storage)] = {};
  std::memcpy(stored, bytes.data(), bytes.size());
  Storage x;
  std::memcpy(&x, stored, sizeof x);
  return x;
}

}  // namespace Arithmetic::Float80Backend
