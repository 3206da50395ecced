// FormatFixed, the fixed-point display through which every value reaches the screen and the
// printer.
#pragma once

#include <string>

#include "arithmetic/Float80.h"

namespace Arithmetic {

// FormatFixed(0.125, 10, 2) gives "      0.13": the 18 most significant digits of |x| are
// formed first, and halves round away from zero on that digit string. From a decimal
// exponent of 36 on the scientific layout " 1.00000000000000000E+0036" is used. A text
// longer than width is returned whole. (x by reference: its bytes are read where they lie,
// not stored again from the x87 unit first.)
std::string FormatFixed(const Float80& x, int width, int decimals);

}  // namespace Arithmetic
