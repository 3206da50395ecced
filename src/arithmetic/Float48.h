// Float48, the 6-byte real through which every typed value and both arguments of Power pass,
// and the conversions between it and Float80.
//
// Byte 0 is the exponent biased by 129 (0 means zero, whatever the other bytes hold); bytes
// 1 to 5 hold the 39-bit fraction under a hidden leading 1, least significant byte first, and
// bit 7 of byte 5 is the sign. Value = (-1)^sign x (1 + fraction / 2^39) x 2^(exponent - 129).
#pragma once

#include <array>
#include <cstdint>

#include "arithmetic/Float80.h"

namespace Arithmetic {

inline constexpr int kFloat48Bias = 129;

struct Float48 {
  std::array<std::uint8_t, 6> Bytes{};  // all zero: the value 0
  friend bool operator==(const Float48&, const Float48&) = default;
};

// ToFloat80(v) widens exactly: ToFloat80(ToFloat48(7.5)) == 7.5.
Float80 ToFloat80(Float48 v);

// ToFloat48(x) narrows to 40 significant bits. |x| < 2^-128 gives +0 before any rounding;
// the 41st bit rounds away from zero (1 + 2^-40 gives 1 + 2^-39); a magnitude of 2^127 or
// more after rounding, an infinity or a NaN throws FaultError{Overflow}.
// (x by reference, as FormatFixed takes it: its bytes are read where they lie.)
Float48 ToFloat48(const Float80& x);

// The same narrowing as a result, for callers outside a calculation (the field entry):
// TryToFloat48(1e39) gives {0, Overflow}.
Result<Float48> TryToFloat48(const Float80& x) noexcept;

// Power(X, Y) = Exp(ToFloat80(Y) x Ln(ToFloat80(X))): X <= 0 is an invalid operation, and a
// product beyond the range of Exp is its fault. Power(1.00625, 360) is 9.4215339059548373.
// Throws FaultError.
Float80 Power(Float48 x, Float48 y);

// The same power as a result, which says whether it can be formed: TryPower(10, 5000) gives
// {0, Overflow}, TryPower(0, 2) {0, InvalidOperation}.
Result<Float80> TryPower(Float48 x, Float48 y) noexcept;

}  // namespace Arithmetic
