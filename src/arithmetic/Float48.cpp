// The conversions between Float80 and the 6-byte Float48, and Power, whose two arguments
// pass through Float48.
#include "arithmetic/Float48.h"

#include "arithmetic/SoftFloat80.h"

namespace Arithmetic {

namespace {

constexpr int kFractionBits = 39;                // below the hidden leading 1
constexpr int kDroppedBits = 64 - 1 - kFractionBits;  // 24 low significand bits
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr int kMinExponent = -128;  // 2^-128, the smallest magnitude kept
constexpr int kMaxExponent = 126;   // below 2^127

}  // namespace

namespace {

// The fields of the Float80 equal to v: WidenedFields of 1.5 gives {false, 16383,
// 0xC000000000000000}, of 0 the fields of +0.
Float80Fields WidenedFields(Float48 v) {
  if (v.Bytes[0] == 0) return Float80Fields{};
  std::uint64_t fraction = v.Bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | v.Bytes[i];
  Float80Fields f;
  f.Negative = (v.Bytes[5] & 0x80) != 0;
  f.BiasedExponent = v.Bytes[0] - kFloat48Bias + kFloat80Bias;
  f.Significand = kFloat80IntegerBit | (fraction << kDroppedBits);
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
  if ((f.Significand & kFloat80IntegerBit) == 0) Raise(Fault::Overflow);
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

  Float48 v;
  v.Bytes[0] = static_cast<std::uint8_t>(exponent + kFloat48Bias);
  std::uint64_t fraction = kept & kFractionMask;
  for (int i = 1; i <= 5; ++i, fraction >>= 8) v.Bytes[i] = static_cast<std::uint8_t>(fraction & 0xFF);
  if (f.Negative) v.Bytes[5] |= 0x80;
  return v;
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
