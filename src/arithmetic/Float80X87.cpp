// The x87 backend's setting of the x87 unit's precision and rounding.
#include <cfenv>
#include <cmath>

#include "arithmetic/Float80.h"
#include "arithmetic/X87Rules.h"

namespace Arithmetic {

void EnforceArithmeticRules() {
  PutX87RulesInForce();
  std::fesetround(FE_TONEAREST);
}

}  // namespace Arithmetic
