// The software backend's out-of-line operations.
#include "arithmetic/Float80.h"

namespace Arithmetic {

void EnforceArithmeticRules() {}

}  // namespace Arithmetic
