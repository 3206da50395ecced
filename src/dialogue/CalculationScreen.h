// The calculation screen of one mode: labels and entry boxes, the three given values typed
// into their fields and echoed, the fourth computed and shown as "Calculated ->", or the
// reason it could not be.
#pragma once

#include <string>
#include <string_view>

#include "arithmetic/Float80.h"
#include "console/Console.h"
#include "dialogue/Quantity.h"
#include "dialogue/State.h"

namespace Dialogue {

// The heading written at work (1,1) for one of the four quantities:
// Heading(Quantity::AnnualRate) gives "Determine -> Yearly Interest Rate".
std::string_view Heading(Quantity q);

// ValueDisplay(Quantity::AnnualRate, 7.5) gives "      7.50 %"; ValueDisplay(Quantity::Payment,
// 699.21) gives "$    699.21"; ValueDisplay(Quantity::Years, 30) gives "     30.00  years". The
// number is FormatFixed width 10 with 2 decimals; a longer text pushes the suffix right.
std::string ValueDisplay(Quantity q, Arithmetic::Float80 value);

// The number of a value display without the spaces in front of it: ShownNumber(699.2145)
// gives "699.21", ShownNumber(-0.004) gives "-0.00".
std::string ShownNumber(Arithmetic::Float80 value);

// WriteValueDisplay writes ValueDisplay of q's loan value on its row so that the number starts
// at the box column 45: from column 44 for the payment and the loan amount, whose "$" stands
// before it, and from 45 for the rate and the years, in the attribute in force.
void WriteValueDisplay(Console::TextConsole& console, const State& state, Quantity q);

// RunCalculationScreen for state.Mode (one of the four quantities), below the heading already
// written: the four labels in 0x07 and the four entry boxes in 0x70; the given values read
// through ReadField in the order payment, loan amount, rate, years and echoed; then the
// calculation (the rate shows a blinking "computing" first). On success LastDetermined
// becomes the mode and "Calculated ->" and the result stand on its row. On a fault the box
// stays blank, the determined quantity becomes 0 and row 17 tells why in 0x07. Ends in 0x70.
void RunCalculationScreen(Console::TextConsole& console, State& state);

}  // namespace Dialogue
