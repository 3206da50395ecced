// The one line that tells the user why a calculation gave no result, in the words of the
// calculation screen.
#pragma once

#include <string>

#include "arithmetic/FaultReason.h"
#include "dialogue/Quantity.h"

namespace Dialogue {

// FaultLine({PaymentNotAboveInterest, 625}) gives "Cannot compute: the payment must exceed
// the interest of $625.00"; an amount that would make the line longer than the 68 columns of
// the work window is left out ("... the first month's interest"). Reason None gives "".
std::string FaultLine(const Arithmetic::FaultExplanation& why);

// FaultLine(Quantity::Years, {Payment 500, LoanAmount 100000, AnnualRate 7.5},
// InvalidOperation) gives the line above: the calculation of the quantity explains its fault
// from the values it was given, as they were when it started; Quantity::None names the
// fault's kind.
std::string FaultLine(Quantity determined, const Arithmetic::LoanValues& given,
                      Arithmetic::Fault fault);

}  // namespace Dialogue
