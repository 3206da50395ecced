// The stored powers of ten and the rule that combines them.
#include "arithmetic/PowersOfTen.h"

namespace Arithmetic {

// Each entry is the Float80 nearest to the power (10^8 and 10^16 are exact), given by its
// biased exponent and significand so that no decimal conversion stands between them.
const Float80 kStoredPowersOfTen[kStoredPowerCount] = {
    JoinFloat80({false, 16409, 0xBEBC200000000000}),  // 10^8
    JoinFloat80({false, 16436, 0x8E1BC9BF04000000}),  // 10^16
    JoinFloat80({false, 16489, 0x9DC5ADA82B70B59E}),  // 10^32
    JoinFloat80({false, 16595, 0xC2781F49FFCFA6D5}),  // 10^64
    JoinFloat80({false, 16808, 0x93BA47C980E98CE0}),  // 10^128
    JoinFloat80({false, 17233, 0xAA7EEBFB9DF9DE8E}),  // 10^256
    JoinFloat80({false, 18083, 0xE319A0AEA60E91C7}),  // 10^512
    JoinFloat80({false, 19784, 0xC976758681750C17}),  // 10^1024
    JoinFloat80({false, 23186, 0x9E8B3B5DC53D5DE5}),  // 10^2048
    JoinFloat80({false, 29989, 0xC46052028A20979B}),  // 10^4096
};

namespace {

constexpr Float80 kSmallPowersOfTen[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

}  // namespace

Float80 PowerOfTen(int n) {
  if (n < 0 || n > kMaxPowerOfTenExponent) Raise(Fault::Overflow);
  Float80 p = kSmallPowersOfTen[n % 8];
  int bits = n / 8;
  for (int i = 0; bits != 0; ++i, bits >>= 1) {
    if (bits & 1) p = Mul(p, kStoredPowersOfTen[i]);
  }
  return p;
}

}  // namespace Arithmetic
