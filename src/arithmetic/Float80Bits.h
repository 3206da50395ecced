// The fields of a Float80 as stored in memory (sign, 15-bit biased exponent, 64-bit
// significand with its explicit integer bit), taken apart and put together exactly.
#pragma once

#include <cstdint>
#include <cstring>

#include "arithmetic/Float80.h"
#include "arithmetic/Float80Fields.h"

namespace Arithmetic {

// SplitFloat80(-1.5) gives {true, 16383, 0xC000000000000000}.
inline Float80Fields SplitFloat80(Float80 x) {
  unsigned char bytes[sizeof(Float80)];
  std::memcpy(bytes, &x, sizeof bytes);
  Float80Fields f;
  std::memcpy(&f.Significand, bytes, 8);  // x86-64 is little-endian
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  f.Negative = (top & 0x8000) != 0;
  f.BiasedExponent = static_cast<int>(top & 0x7FFF);
  return f;
}

// JoinFloat80({false, 16384, 0x8000000000000000}) gives 2.0. The bytes beyond the ten that
// hold the value are zero.
inline Float80 JoinFloat80(Float80Fields f) {
  unsigned char bytes[sizeof(Float80)] = {};
  std::memcpy(bytes, &f.Significand, 8);
  const unsigned top = (static_cast<unsigned>(f.BiasedExponent) & 0x7FFF) | (f.Negative ? 0x8000 : 0);
  bytes[8] = static_cast<unsigned char>(top & 0xFF);
  bytes[9] = static_cast<unsigned char>(top >> 8);
  Float80 x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

}  // namespace Arithmetic
