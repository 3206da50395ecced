// The conversion of one typed token into a Float80: the number syntax of the field entry
// and the exact order in which its value is computed.
#pragma once

#include <string_view>

#include "arithmetic/Float80.h"

namespace Arithmetic {

// ConvertNumber("25e-1") gives 2.5; ConvertNumber("1,000") fails. The token is the stored
// characters only (the reader keeps at most 64 of them). Syntax: optional sign, digits with
// an optional point (at least one digit or the point), optional exponent "E"/"e", optional
// sign, decimal digits or "$" and hexadecimal digits read as a 32-bit two's-complement
// integer, within -4998..4998. Any fault in the computation makes the token not a number.
// A failure is reported as Fault::InvalidOperation.
Result<Float80> ConvertNumber(std::string_view token) noexcept;

}  // namespace Arithmetic
