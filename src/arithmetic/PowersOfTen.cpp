// The stored powers of ten and the rule that combines them.
#include "arithmetic/PowersOfTen.h"

namespace Arithmetic {

// Each literal is the exact value of the Float80 nearest to the power (10^8 and 10^16 are
// exact), written in hexadecimal so that no decimal conversion stands between them.
const Float80 kStoredPowersOfTen[kStoredPowerCount] = {
    0xb.ebc2p+23L,                // 10^8
    0x8.e1bc9bf04p+50L,           // 10^16
    0x9.dc5ada82b70b59ep+103L,    // 10^32
    0xc.2781f49ffcfa6d5p+209L,    // 10^64
    0x9.3ba47c980e98cep+422L,     // 10^128
    0xa.a7eebfb9df9de8ep+847L,    // 10^256
    0xe.319a0aea60e91c7p+1697L,   // 10^512
    0xc.976758681750c17p+3398L,   // 10^1024
    0x9.e8b3b5dc53d5de5p+6800L,   // 10^2048
    0xc.46052028a20979bp+13603L,  // 10^4096
};

namespace {

constexpr Float80 kSmallPowersOfTen[8] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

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
