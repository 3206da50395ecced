// The x87 unit's own 80-bit extended format, long double on x86, as the reference that the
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

// Split(-1.5L) gives {true, 16383, 0xC000000000000000}: the ten bytes of the value in memory,
// in the format's layout.
inline Arithmetic::Float80Fields Split(Value x) {
  Arithmetic::Float80Bytes bytes;
  std::memcpy(bytes.data(), &x, bytes.size());
  return Arithmetic::FieldsOfBytes(bytes);
}

// Join({false, 16384, 0x8000000000000000}) gives 2.0L, whatever the encoding; the padding
// bytes are zero.
inline Value Join(Arithmetic::Float80Fields f) {
  const Arithmetic::Float80Bytes bytes = Arithmetic::BytesOfFields(f);
  unsigned char stored[sizeof(Value)] = {};
  std::memcpy(stored, bytes.data(), bytes.size());
  Value x;
  std::memcpy(&x, stored, sizeof x);
  return x;
}

}  // namespace X87Hardware
