// The closed Float80, checked as the compiler sees it: a raw operator, a floating-point
// literal or value, a library call or a conversion to a built-in type on a Float80 does not
// compile, while the same steps through the named operations do. Each step is a concept on
// the types it works on, so a step that does not compile makes the concept false instead of
// the program ill-formed; each refused step is also shown to compile on long double, where
// it is plain C++, so that no check holds only because it was written wrongly. Compiled into
// float80_test: a step that opens up stops its build.
#include <cmath>
#include <type_traits>

#include "arithmetic/Float80.h"
#include "arithmetic/Float80Literal.h"

namespace {

using Arithmetic::Float80;
using namespace Arithmetic::Literals;

template <class T, class U>
concept Adds = requires(T a, U b) {
  a + b;
};

template <class T, class U>
concept Multiplies = requires(T a, U b) {
  a* b;
};

template <class T>
concept Negates = requires(T a) {
  -a;
};

template <class T>
concept TakesStdLog = requires(T a) {
  std::log(a);
};

// Arithmetic::Add with a Float80 and a U.
template <class U>
concept AddsByNameWith = requires(Float80 a, U b) {
  Arithmetic::Add(a, b);
};

// The steps of a calculation, each through its named operation.
template <class T>
concept ComputesByName = requires(T a, T b) {
  Arithmetic::Add(Arithmetic::Mul(a, 2),
                  Arithmetic::Ln(Arithmetic::Abs(Arithmetic::Div(b, 0.1_f80))));
  Arithmetic::Sub(Arithmetic::Negate(a), Arithmetic::Scale(b, 3));
  Arithmetic::ToInteger(Arithmetic::RoundToInteger(a));
  a < b;
  a == 0;
};

static_assert(ComputesByName<Float80>, "the named operations compute with Float80");

static_assert(Adds<long double, long double>);
static_assert(!Adds<Float80, Float80>, "no + on Float80: Add");

static_assert(Multiplies<long double, int>);
static_assert(!Multiplies<Float80, int> && !Multiplies<int, Float80>, "no * with an int: Mul");

static_assert(Negates<long double>);
static_assert(!Negates<Float80>, "no unary minus: Negate");

// An int is exact in the format; a floating-point literal such as 0.1 or 0.1L is not a
// Float80 constant (0.1_f80 is).
static_assert(AddsByNameWith<int> && AddsByNameWith<Float80>);
static_assert(!AddsByNameWith<long double> && !AddsByNameWith<double> && !AddsByNameWith<float>,
              "no floating-point literal or value into a Float80");

static_assert(TakesStdLog<long double>);
static_assert(!TakesStdLog<Float80>, "no library call on a Float80: Ln");

static_assert(std::is_constructible_v<long double, int>);
static_assert(!std::is_constructible_v<long double, Float80> &&
                  !std::is_constructible_v<double, Float80>,
              "no conversion of a Float80 to a built-in type");

}  // namespace
