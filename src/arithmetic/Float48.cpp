// The conversions between Float80 and the 6-byte Float48, and Power, whose two arguments
// pass through Float48.
#include "arithmetic/Float48.h"

#include "arithmetic/Float80LnExp.h"
#include "arithmetic/SoftFloat80.h"

namespace Arithmetic {

namespace {

constexpr int kFractionBits = 39;                     // below the hidden leading 1
constexpr int kDroppedBits = 64 - 1 - kFractionBits;  // 24 low significand bits
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr int kMinExponent = -128;  // 2^-128, the smallest magnitude kept
constexpr int kMaxExponent = 126;   // below 2^127

// The six bytes read as one 48-bit integer, byte 0 lowest, and back: the exponent in bits
// 0 to 7, the fraction in bits 8 to 46, the sign in bit 47. PackedBits of 1.0 is 0x81.
// (Written out byte by byte rather than as loops: so the compiler moves all six at once.)
std::uint64_t PackedBits(Float48 v) {
  const auto byte = [&v](int i) { return std::uint64_t{v.Bytes[i]} << (8 * i); };
  return byte(0) | byte(1) | byte(2) | byte(3) | byte(4) | byte(5);
}

Float48 FromPackedBits(std::uint64_t bits) {
  const auto byte = [bits](int i) { return static_cast<std::uint8_t>(bits >> (8 * i)); };
  return Float48{{byte(0), byte(1), byte(2), byte(3), byte(4), byte(5)}};
}

// The fields of the Float80 equal to v: WidenedFields of 1.5 gives {false, 16383,
// 0xC000000000000000}, of 0 the fields of +0.
Float80Fields WidenedFields(Float48 v) {
  const std::uint64_t bits = PackedBits(v);
  const int exponent = static_cast<int>(bits & 0xFF);
  if (exponent == 0) return Float80Fields{};
  Float80Fields f;
  f.Negative = (bits >> 47) != 0;
  f.BiasedExponent = exponent - kFloat48Bias + kFloat80Bias;
  f.Significand = kFloat80IntegerBit | (((bits >> 8) & kFractionMask) << kDroppedBits);
  return f;
}

}  // namespace

Float80 ToFloat80(Float48 v) { return JoinFloat80(WidenedFields(v)); }

Float48 ToFloat48(const Float80& x) {
  const Float80Fields f = SplitFloat80(x);
  if (f.BiasedExponent == kFloat80MaxBiasedExponent) Raise(Fault::Overflow);  // inf, NaN
  // Denormals (biased exponent 0) all lie far below 2^-128; so does zero.
  if (f.BiasedExponent == 0) return Float48{};
  // An integer bit of 0 under a non-zero exponent is no number the processor accepts.
  if (!IsSupportedEncoding(f)) Raise(Fault::Overflow);
  int exponent = f.BiasedExponent - kFloat80Bias;
  if (exponent < kMinExponent) return Float48{};  // tested before any rounding

  // Keep the top 40 bits; the 41st alone rounds, away from zero.
  std::uint64_t kept = f.Significand >> kDroppedBits;
  if ((f.Significand >> (kDroppedBits - 1)) & 1) ++kept;
  if (kept >> (kFractionBits + 1)) {  // carry out of the 40 bits: 2^40 becomes 2^39
    kept >>= 1;
    ++exponent;
  }
  if (exponent > kMaxExponent) Raise(Fault::Overflow);

  const std::uint64_t sign = f.Negative ? 1 : 0;
  return FromPackedBits(static_cast<std::uint64_t>(exponent + kFloat48Bias) |
                        ((kept & kFractionMask) << 8) | (sign << 47));
}

Result<Float48> TryToFloat48(const Float80& x) noexcept {
  return Guarded([&x] { return ToFloat48(x); });
}

// Exp(Y x Ln X) on the fields of the widened arguments: the product is the one Mul gives (the
// integer operations of Soft::Mul give the very bits of the x87 multiplication), and the
// values pass between the three steps as fields, never formed as Float80 in between. A Float48
// lies within [2^-128, 2^127) in magnitude, so |ln X| < 89 and the product Y x ln X is far
// inside the range: the multiplication cannot fault here.
Result<Float80> TryPower(Float48 x, Float48 y) noexcept {
  const Result<Float80Fields> lnX = TryLnOfFields(WidenedFields(x));
  if (!lnX) return {0, lnX.Error};
  return TryExpOfFields(Soft::Mul(WidenedFields(y), lnX.Value));
}

Float80 Power(Float48 x, Float48 y) {
  const Result<Float80> r = TryPower(x, y);
  if (!r) Raise(r.Error);
  return r.Value;
}

}  // namespace Arithmetic
