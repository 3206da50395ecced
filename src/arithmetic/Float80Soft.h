// The software backend of Float80: the value held as the format's own fields (sign, 15-bit
// exponent, 64-bit significand with its explicit integer bit), the comparison and every
// rounded step computed by SoftFloat80 on integers alone, bit for bit what the x87 unit
// gives; the sign, the truncation to an integer and the exponent are read off the fields
// here. It builds on any processor. Only Float80.h includes this file; it gives the
// representation and the steps, unchecked, that Float80.h's operations are written on.
#pragma once

#include <compare>
#include <cstdint>

#include "arithmetic/Float80Fields.h"
#include "arithmetic/SoftFloat80.h"

namespace Arithmetic::Float80Backend {

using Storage = Float80Fields;

constexpr Storage FromInt(int n) { return Soft::FromInt(n); }

// The comparison the x87 unit makes (Soft::Compare): +0 == -0, a NaN or an unsupported
// encoding is unordered, a pseudo-denormal equals the normal value of exponent 1 with the same
// significand.
constexpr std::partial_ordering Order(const Storage& a, const Storage& b) {
  switch (Soft::Compare(a, b)) {
    case Soft::Ordering::Less: return std::partial_ordering::less;
    case Soft::Ordering::Equal: return std::partial_ordering::equivalent;
    case Soft::Ordering::Greater: return std::partial_ordering::greater;
    case Soft::Ordering::Unordered: break;
  }
  return std::partial_ordering::unordered;
}

// Whether a result is finite: every operation's result is a supported encoding, so only an
// infinity or a NaN has the largest exponent.
constexpr bool IsFinite(const Storage& f) { return f.BiasedExponent != kFloat80MaxBiasedExponent; }

inline Storage Add(Storage a, Storage b) { return Soft::Add(a, b); }
inline Storage Sub(Storage a, Storage b) { return Soft::Sub(a, b); }
inline Storage Mul(Storage a, Storage b) { return Soft::Mul(a, b); }
inline Storage Div(Storage a, Storage b) { return Soft::Div(a, b); }
constexpr Storage Negate(Storage x) {
  x.Negative = !x.Negative;
  return x;
}
inline Storage Abs(Storage x) { return Soft::Abs(x); }
inline Storage Scale(Storage x, int n) { return Soft::Scale(x, n); }
inline Storage RoundToInteger(Storage x) { return Soft::RoundToInteger(x); }

inline std::int64_t ToInteger(const Storage& x) {
  const int exponent = x.BiasedExponent - kFloat80Bias;
  if (x.BiasedExponent == 0 || exponent < 0) return 0;
  const std::uint64_t magnitude = exponent >= 63 ? x.Significand : x.Significand >> (63 - exponent);
  return x.Negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

inline int BinaryExponent(const Storage& x) { return BinaryExponentOf(x); }

inline Float80Fields Split(const Storage& x) { return x; }

constexpr Storage Join(Float80Fields f) {
  f.BiasedExponent &= kFloat80MaxBiasedExponent;
  return f;
}

}  // namespace Arithmetic::Float80Backend
