// The decimal reference for tests and diagnostics: a decimal text read to the nearest Float80
// at run time, and a Float80 written with a given number of significant digits, both exact
// (no library conversion stands between the text and the bits).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "arithmetic/Float80.h"

namespace Arithmetic {

// ParseDecimal("699.21") gives the Float80 nearest to 699.21, ties to even, as 699.21_f80
// does; beyond the range an infinity. A text that is no decimal (see NearestFloat80Fields)
// gives {0, InvalidOperation}.
Result<Float80> ParseDecimal(std::string_view text);

// DecimalText(x, 17) is x correctly rounded to 17 significant digits in the layout of C's
// %.17g: DecimalText(1.00625, 5) gives "1.0063", DecimalText(1e-7, 3) "1e-07", and an
// infinity or a NaN "inf", "-inf" or "nan".
std::string DecimalText(Float80 x, int digits);

// Float80 values in test failures: 21 significant digits, enough to tell any two apart.
void PrintTo(Float80 x, std::ostream* os);

}  // namespace Arithmetic
