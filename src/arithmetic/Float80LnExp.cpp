// TryLn and TryExp on Float80: the faults that bound their domains, tested on the fields, and
// the correctly rounded values of LnNearest and ExpNearest. The same in every backend, so Ln,
// Exp and Power give the same bits on every processor.
#include "arithmetic/Float80LnExp.h"

#include <cassert>
#include <cstdint>

#include "arithmetic/Float80.h"
#include "arithmetic/LnExp.h"
#include "arithmetic/LnExpTables.h"

namespace Arithmetic {

namespace {

// 16384 ln 2 (about 11356.52), beyond which e^x leaves the Float80 range and e^-x its normal
// range, and 32768 ln 2 (about 22713.05), from which on the argument is out of the
// exponential's reach: ln 2 rounded to Float80 (0xB17217F7D1CF79AC x 2^-64), scaled exactly
// by 2^14 and 2^15. The significand is the top 64 of the 112 bits of the generated ln 2,
// rounded on the bit below them (the bits further down are not all 0: no tie).
constexpr std::uint64_t kLn2Significand =
    ((LnExpTables::kLn2Scaled112.High << 16) | (LnExpTables::kLn2Scaled112.Low >> 48)) +
    ((LnExpTables::kLn2Scaled112.Low >> 47) & 1);
static_assert(kLn2Significand >> 63 == 1, "ln 2 x 2^64 fills the 64 bits");
constexpr Float80Fields kExpOverflowLimit{false, kFloat80Bias + 13, kLn2Significand};
constexpr Float80Fields kExpInvalidLimit{false, kFloat80Bias + 14, kLn2Significand};

// IsZero({true, 0, 0}) is true: -0.
bool IsZero(Float80Fields f) { return f.BiasedExponent == 0 && f.Significand == 0; }

// A finite value in an encoding the x87 unit accepts: zero, a denormal, or a value with its
// integer bit set. (Float80's own finiteness test is of results, which are always supported.)
// IsSupportedFinite({false, 16383, 0x4000000000000000}) is false: an unnormal.
bool IsSupportedFinite(Float80Fields f) {
  return f.BiasedExponent != kFloat80MaxBiasedExponent && IsSupportedEncoding(f);
}

// Whether the fields of a and b order as their magnitudes: one side a normal value of
// exponent 2 or more (one of the limits above), the other any finite or infinite value in a
// supported encoding, since only the exponents 0 and 1 share a scale.
[[maybe_unused]] bool OrderAsMagnitudes(Float80Fields a, Float80Fields b) {
  const auto isLimit = [](Float80Fields f) {
    return f.BiasedExponent >= 2 && f.BiasedExponent < kFloat80MaxBiasedExponent &&
           (f.Significand & kFloat80IntegerBit) != 0;
  };
  const auto isOrdered = [](Float80Fields f) { return IsSupportedEncoding(f) && !IsNaNFields(f); };
  return (isLimit(a) && isOrdered(b)) || (isOrdered(a) && isLimit(b));
}

// |a| > |b| for fields that order as their magnitudes (above).
// MagnitudeAbove({true, 16384, 0x8000000000000000}, {false, 16383, 0xC000000000000000}) is
// true: |-2| > 1.5.
bool MagnitudeAbove(Float80Fields a, Float80Fields b) {
  assert(OrderAsMagnitudes(a, b));
  if (a.BiasedExponent != b.BiasedExponent) return a.BiasedExponent > b.BiasedExponent;
  return a.Significand > b.Significand;
}

}  // namespace

// The domain checks test the fields, which LnNearest and ExpNearest take anyway: integer tests
// on them cost less than comparisons of the values.
Result<Float80Fields> TryLnOfFields(Float80Fields f) noexcept {
  if (IsInfinityFields(f) && !f.Negative) return {{}, Fault::Overflow};
  if (f.Negative || IsZero(f) || !IsSupportedFinite(f))
    return {{}, Fault::InvalidOperation};  // a NaN too
  return {LnNearest(f)};
}

Result<Float80> TryLn(const Float80& x) noexcept {
  const Result<Float80Fields> r = TryLnOfFields(SplitFloat80(x));
  if (!r) return {0, r.Error};
  return {JoinFloat80(r.Value)};
}

Result<Float80> TryExp(const Float80& x) noexcept { return TryExpOfFields(SplitFloat80(x)); }

Result<Float80> TryExpOfFields(Float80Fields f) noexcept {
  if (!IsSupportedFinite(f) && !IsInfinityFields(f)) return {0, Fault::InvalidOperation};  // a NaN
  if (!MagnitudeAbove(kExpInvalidLimit, f)) return {0, Fault::InvalidOperation};
  if (MagnitudeAbove(f, kExpOverflowLimit)) return {0, Fault::Overflow};
  const Float80Fields r = ExpNearest(f);
  if (r.BiasedExponent == kFloat80MaxBiasedExponent) return {0, Fault::Overflow};
  return {JoinFloat80(r)};
}

}  // namespace Arithmetic
