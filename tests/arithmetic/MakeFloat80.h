// Exact Float80 test values built from their fields, for the edge cases that decimal
// literals cannot name reliably (the last bits of a significand, denormals, bad encodings).
#pragma once

#include <cstdint>

#include "arithmetic/Float80Bits.h"

namespace TestSupport {

// MakeFloat80(false, 0, 0xC000000000000000) gives 1.5: (-1)^negative x significand / 2^63 x
// 2^exponent, exponent unbiased. The significand is stored as given, integer bit included.
inline Arithmetic::Float80 MakeFloat80(bool negative, int exponent, std::uint64_t significand) {
  return Arithmetic::JoinFloat80({negative, exponent + Arithmetic::kFloat80Bias, significand});
}

// The same from the raw biased exponent, for denormals (0) and infinities or NaNs (0x7FFF).
inline Arithmetic::Float80 MakeRawFloat80(bool negative, int biasedExponent, std::uint64_t significand) {
  return Arithmetic::JoinFloat80({negative, biasedExponent, significand});
}

}  // namespace TestSupport
