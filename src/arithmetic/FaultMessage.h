// What the user reads when a calculation yields no result.
#pragma once

#include <cstdint>
#include <string>

#include "arithmetic/LoanValues.h"

namespace Arithmetic {

// FaultMessage(4, {Payment 500, LoanAmount 100000, AnnualRate 7.5}, DivisionByZero) gives
// "Cannot compute: the payment must exceed the interest of $625.00". mode is the quantity
// being determined (1 payment, 2 loan amount, 3 rate, 4 years); given holds the values as
// they were when the calculation started. The text is at most 68 characters.
std::string FaultMessage(std::uint8_t mode, const LoanValues& given, Fault fault);

}  // namespace Arithmetic
