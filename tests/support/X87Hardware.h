// The x87 unit's own 80-bit extended format, long double on x86-64, as the reference that the
// program's arithmetic is measured against: the differential tests of the software Float80
// and the benchmarks beside the C library's logl and expl. Nothing in the program uses it.
#pragma once

#include <cstdint>
#include <cstring>

#include "arithmetic/Float80Fields.h"
#include "arithmetic/X87Rules.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the x87 reference needs long double in the x87 extended format");

namespace X87Hardware {

using Value = long double;

// Puts the program's arithmetic rules in force on the x87 unit, whatever Float80 backend the
// build has.
inline void PutRulesInForce() { Arithmetic::PutX87RulesInForce(); }

// Split(-1.5L) gives {true, 16383, 0xC000000000000000}: the ten bytes of the value in memory.
inline Arithmetic::Float80Fields Split(Value x) {
  unsigned char bytes[sizeof(Value)];
  std::memcpy(bytes, &x, sizeof bytes);
  Arithmetic::Float80Fields f;
  std::memcpy(&f.Significand, bytes, 8);
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  f.Negative = (top & 0x8000) != 0;
  f.BiasedExponent = static_cast<int>(top & 0x7FFF);
  return f;
}

// Join({false, 16384, 0x8000000000000000}) gives 2.0L, whatever the encoding.
inline Value Join(Arithmetic::Float80Fields f) {
  unsigned char bytes[sizeof(Value)] = {};
  std::memcpy(bytes, &f.Significand, 8);
  const unsigned top = (static_cast<unsigned>(f.BiasedExponent) & 0x7FFF) | (f.Negative ? 0x8000 : 0);
  bytes[8] = static_cast<unsigned char>(top & 0xFF);
  bytes[9] = static_cast<unsigned char>(top >> 8);
  Value x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

}  // namespace X87Hardware
