// TryLn and TryExp on the fields of a value, for Power, which holds its arguments as fields
// (they come from Float48) and passes them between its three steps without forming a Float80.
// Defined with TryLn and TryExp in Float80LnExp.cpp; they give the same results and faults.
#pragma once

#include "arithmetic/Fault.h"
#include "arithmetic/Float80.h"
#include "arithmetic/Float80Fields.h"

namespace Arithmetic {

// TryLnOfFields(x) gives the fields of TryLn(x), or its fault: TryLnOfFields({false, 16383,
// 0x8000000000000000}) (ln 1) gives the fields of +0.
Result<Float80Fields> TryLnOfFields(Float80Fields x) noexcept;

// TryExpOfFields(x) gives TryExp(x), or its fault: TryExpOfFields of the fields of +0 gives 1.
Result<Float80> TryExpOfFields(Float80Fields x) noexcept;

}  // namespace Arithmetic
