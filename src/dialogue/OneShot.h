// One-shot answers: one quantity determined from three values given as text, as the
// calculation screen determines and shows it, for the command line.
#pragma once

#include <array>
#include <string_view>

#include "dialogue/Quantity.h"
#include "dialogue/Reply.h"

namespace Dialogue {

// Answer(Quantity::Payment, {"100000", "7.5", "30"}, false) gives {0, "699.21\n", ""}. The
// values come in field order without the quantity determined (for the payment: loan amount,
// rate, years), each read as a typed field reads it, and the output is the number of the
// screen's value display. A value the field answers with "Invalid" gives
// {2, "", "hearthledger: not a number: 1,000\n"}; a calculation with no result gives
// {1, "", "hearthledger: " + the screen's "Cannot compute: ..." line}. With report, the output
// is the report as the printer gets it after the calculation, its line marked.
Reply Answer(Quantity determined, const std::array<std::string_view, 3>& given, bool report);

}  // namespace Dialogue
