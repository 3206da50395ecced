// Compiled, not run: each probe is one way of computing with a Float80 that is not among its
// named operations, and must not compile; the control, the same steps through the named
// operations, must. The tests named closed_float80_* compile it once per probe.
#include "arithmetic/Float80.h"

#include <cmath>

using Arithmetic::Float80;

Float80 Probe(Float80 a, Float80 b) {
#if defined(PROBE_CONTROL)
  using namespace Arithmetic::Literals;
  return Arithmetic::Add(Arithmetic::Mul(a, 2),
                         Arithmetic::Ln(Arithmetic::Abs(Arithmetic::Div(b, 0.1_f80))));
#elif defined(PROBE_OPERATOR)
  return a + b;
#elif defined(PROBE_OPERATOR_WITH_INT)
  return a * 2;
#elif defined(PROBE_NEGATION)
  return -a;
#elif defined(PROBE_LONG_DOUBLE_LITERAL)
  return Arithmetic::Add(a, 0.1L);
#elif defined(PROBE_DOUBLE_LITERAL)
  return Arithmetic::Add(a, 0.1);
#elif defined(PROBE_LIBRARY_CALL)
  return std::log(a);
#elif defined(PROBE_TO_LONG_DOUBLE)
  const long double x = a;
  return b;
#endif
}
