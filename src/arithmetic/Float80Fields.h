// The fields of an 80-bit extended value as the format defines them: sign, 15-bit biased
// exponent and 64-bit significand with its explicit integer bit. Every way of computing with
// Float80 meets here, so this header depends on nothing else.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// Whether the x87 unit computes with this encoding: an integer bit that matches the exponent
// (set for normal numbers, infinities and NaNs; a pseudo-denormal, exponent 0 with the bit set,
// counts as the denormal it stands for). IsSupportedEncoding({false, 16383, 1 << 62}) is
// false: an unnormal.
constexpr bool IsSupportedEncoding(const Float80Fields& f) {
  return f.BiasedExponent == 0 || (f.Significand & kFloat80IntegerBit) != 0;
}

// IsInfinityFields({true, 0x7FFF, 0x8000000000000000}) is true: -inf.
constexpr bool IsInfinityFields(const Float80Fields& f) {
  return f.BiasedExponent == kFloat80MaxBiasedExponent && f.Significand == kFloat80IntegerBit;
}

// IsNaNFields({false, 0x7FFF, 0xC000000000000000}) is true: the quiet NaN.
constexpr bool IsNaNFields(const Float80Fields& f) {
  return f.BiasedExponent == kFloat80MaxBiasedExponent && f.Significand != kFloat80IntegerBit;
}

// The ten bytes of a value in memory, whatever the processor's byte order: the significand
// least significant byte first, then the low and high bytes of the sign and exponent.
// BytesOfFields({false, 16383, 0x8000000000000000}), 1.0, ends in 0x80, 0xFF, 0x3F;
// FieldsOfBytes undoes it.
using Float80Bytes = std::array<std::uint8_t, 10>;

constexpr Float80Bytes BytesOfFields(const Float80Fields& f) {
  Float80Bytes bytes{};
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::memcpy(bytes.data(), &f.Significand, 8);  // the same bytes, in one store
  } else {
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(f.Significand >> (8 * i));
  }
  const unsigned top = (static_cast<unsigned>(f.BiasedExponent) & kFloat80MaxBiasedExponent) |
                       (f.Negative ? 0x8000u : 0u);
  bytes[8] = static_cast<std::uint8_t>(top & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
  return bytes;
}

constexpr Float80Fields FieldsOfBytes(const Float80Bytes& bytes) {
  Float80Fields f;
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::memcpy(&f.Significand, bytes.data(), 8);  // the same bytes, in one load
  } else {
    for (int i = 7; i >= 0; --i) f.Significand = (f.Significand << 8) | bytes[i];
  }
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  f.Negative = (top & 0x8000) != 0;
  f.BiasedExponent = static_cast<int>(top & kFloat80MaxBiasedExponent);
  return f;
}

// BinaryExponentOf({false, 16382, 0xC000000000000000}) is -1 (0.75): the unbiased exponent
// of the leading bit of a finite non-zero value, also for a denormal.
constexpr int BinaryExponentOf(const Float80Fields& f) {
  const int biased = f.BiasedExponent == 0 ? 1 : f.BiasedExponent;
  return biased - kFloat80Bias - std::countl_zero(f.Significand);
}

}  // namespace Arithmetic
