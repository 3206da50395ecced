// The literal 0.1_f80: a decimal constant turned into the nearest Float80 at compile time.
#pragma once

#include "arithmetic/Float80.h"
#include "arithmetic/NearestFloat80.h"

namespace Arithmetic {

inline namespace Literals {

// 0.1_f80 is the Float80 nearest to 0.1, formed at compile time: a text that is no decimal
// or a value beyond the Float80 range does not compile. Negative constants are Negate(x).
consteval Float80 operator""_f80(const char* text) {
  Float80Fields fields;
  if (!NearestFloat80Fields(text, fields) || fields.BiasedExponent == kFloat80MaxBiasedExponent) {
    throw "not a decimal within the Float80 range";
  }
  return JoinFloat80(fields);
}

}  // namespace Literals

}  // namespace Arithmetic
