// Exact Float80 test values built from their fields, for the edge cases that decimal
// literals cannot name (the last bits of a significand, denormals, infinities, NaNs, bad
// encodings), and the unit in the last place of a value.
#pragma once

#include <cstdint>

#include "arithmetic/Float80.h"

namespace TestSupport {

// MakeFloat80(false, 0, 0xC000000000000000) gives 1.5: (-1)^negative x significand / 2^63 x
// 2^exponent, exponent unbiased. The significand is stored as given, integer bit included.
inline Arithmetic::Float80 MakeFloat80(bool negative, int exponent, std::uint64_t significand) {
  return Arithmetic::JoinFloat80({negative, exponent + Arithmetic::kFloat80Bias, significand});
}

// The same from the raw biased exponent, for denormals (0) and infinities or NaNs (0x7FFF).
inline Arithmetic::Float80 MakeRawFloat80(bool negative, int biasedExponent,
                                          std::uint64_t significand) {
  return Arithmetic::JoinFloat80({negative, biasedExponent, significand});
}

inline Arithmetic::Float80 Infinity(bool negative = false) {
  return MakeRawFloat80(negative, Arithmetic::kFloat80MaxBiasedExponent,
                        Arithmetic::kFloat80IntegerBit);
}

inline Arithmetic::Float80 QuietNaN() {
  return MakeRawFloat80(false, Arithmetic::kFloat80MaxBiasedExponent, 0xC000000000000000);
}

// The largest finite Float80, about 1.18973e4932.
inline Arithmetic::Float80 LargestFloat80() {
  return MakeRawFloat80(false, Arithmetic::kFloat80MaxBiasedExponent - 1, ~std::uint64_t{0});
}

// UnitInLastPlace(1) is 2^-63: the step from a normal x to the next Float80 away from zero.
inline Arithmetic::Float80 UnitInLastPlace(Arithmetic::Float80 x) {
  return Arithmetic::Scale(1, Arithmetic::BinaryExponent(x) - 63);
}

}  // namespace TestSupport
