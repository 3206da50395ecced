// The fields of an 80-bit extended value as the format defines them: sign, 15-bit biased
// exponent and 64-bit significand with its explicit integer bit. Every way of computing with
// Float80 meets here, so this header depends on nothing else.
#pragma once

#include <bit>
#include <cstdint>

namespace Arithmetic {

inline constexpr int kFloat80Bias = 16383;
inline constexpr int kFloat80MaxBiasedExponent = 0x7FFF;  // infinities and NaNs
inline constexpr std::uint64_t kFloat80IntegerBit = std::uint64_t{1} << 63;

// {false, 16383, 0x8000000000000000} is 1.0; {true, 16384, 0xC000000000000000} is -3.0.
struct Float80Fields {
  bool Negative = false;
  int BiasedExponent = 0;         // 0 .. 0x7FFF
  std::uint64_t Significand = 0;  // bit 63 is the explicit integer bit
  friend bool operator==(const Float80Fields&, const Float80Fields&) = default;
};

// BinaryExponentOf({false, 16382, 0xC000000000000000}) is -1 (0.75): the unbiased exponent
// of the leading bit of a finite non-zero value, also for a denormal.
constexpr int BinaryExponentOf(const Float80Fields& f) {
  const int biased = f.BiasedExponent == 0 ? 1 : f.BiasedExponent;
  return biased - kFloat80Bias - std::countl_zero(f.Significand);
}

}  // namespace Arithmetic
