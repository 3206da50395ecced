// The powers of ten through which typed numbers are scaled and displayed numbers are split
// into digits: small ones exact, large ones the nearest Float80, combined by one rule.
#pragma once

#include "arithmetic/Float80.h"

namespace Arithmetic {

// The stored powers 10^8, 10^16, 10^32, ..., 10^4096: entry i is 10^(8 x 2^i), the Float80
// nearest to it (10^8 and 10^16 are exact).
inline constexpr int kStoredPowerCount = 10;
extern const Float80 kStoredPowersOfTen[kStoredPowerCount];

// 10^4096, the largest stored power (the last entry), by which the largest and smallest
// magnitudes are scaled into the range of the others, and its exponent 8 x 2^9.
inline constexpr int kLargestStoredPowerExponent = 8 << (kStoredPowerCount - 1);
inline const Float80& kLargestStoredPowerOfTen = kStoredPowersOfTen[kStoredPowerCount - 1];

// The largest exponent that the stored powers can reach: 8 x (2^10 - 1) + 7.
inline constexpr int kMaxPowerOfTenExponent = 8 * ((1 << kStoredPowerCount) - 1) + 7;

// PowerOfTen(27) gives 10^27 exactly: 10^(n mod 8) times the stored powers that the bits of
// n div 8 select, lowest first, every product rounded to Float80. So up to 10^27 the result
// is exact, and PowerOfTen(4096) is kStoredPowersOfTen[9]. An n beyond
// kMaxPowerOfTenExponent (or below 0), or a product beyond the Float80 range, throws
// FaultError{Overflow}.
Float80 PowerOfTen(int n);

}  // namespace Arithmetic
