// The names of the faults, for test output and diagnostics.
#include "arithmetic/Fault.h"

#include <array>
#include <ostream>

namespace Arithmetic {

namespace {

// Indexed by the enumerator's value, in the order of the enum.
constexpr std::array<std::string_view, 5> kFaultNames = {"None", "InvalidOperation",
                                                         "DivisionByZero", "Overflow", "NoRate"};

}  // namespace

std::string_view FaultName(Fault fault) {
  const auto index = static_cast<std::size_t>(fault);
  return index < kFaultNames.size() ? kFaultNames[index] : "Fault?";
}

void PrintTo(Fault fault, std::ostream* os) { *os << FaultName(fault); }

}  // namespace Arithmetic
