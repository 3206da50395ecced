// The calculation screen of one mode: labels and entry boxes, the three given values typed
// into their fields and echoed, the fourth computed and shown as "Calculated ->", or the
// reason it could not be.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "arithmetic/Float80.h"
#include "console/Console.h"
#include "dialogue/State.h"

namespace Dialogue {

// Mode codes: the quantity a calculation determines.
inline constexpr std::uint8_t kModeNone = 0;
inline constexpr std::uint8_t kModePayment = 1;
inline constexpr std::uint8_t kModeLoanAmount = 2;
inline constexpr std::uint8_t kModeRate = 3;
inline constexpr std::uint8_t kModeYears = 4;

// Work-window row of each quantity, and the row of the line that tells why a calculation
// gave no result.
inline constexpr int kPaymentRow = 9;
inline constexpr int kLoanAmountRow = 11;
inline constexpr int kRateRow = 13;
inline constexpr int kYearsRow = 15;
inline constexpr int kFaultRow = 17;

// The heading written at work (1,1) for mode 1 to 4: Heading(kModeRate) gives
// "Determine -> Yearly Interest Rate".
std::string_view Heading(std::uint8_t mode);

// ValueDisplay(kModeRate, 7.5) gives "      7.50 %"; ValueDisplay(kModePayment, 699.21) gives
// "$    699.21"; ValueDisplay(kModeYears, 30) gives "     30.00  years". The number is
// FormatFixed width 10 with 2 decimals; a longer text pushes the suffix right.
std::string ValueDisplay(std::uint8_t mode, Arithmetic::Float80 value);

// WriteValueDisplay writes ValueDisplay of quantity mode on its row, from column 44 for the
// payment and the loan amount and from column 45 for the rate and the years, in the
// attribute in force.
void WriteValueDisplay(Console::TextConsole& console, const State& state, std::uint8_t mode);

// RunCalculationScreen for state.Mode 1 to 4, below the heading already written: the four
// labels in 0x07 and the four entry boxes in 0x70; the given values read through ReadField in
// the order payment, loan amount, rate, years and echoed; then the calculation (the rate
// shows a blinking "computing" first). On success LastDetermined becomes the mode and
// "Calculated ->" and the result stand on the mode's row. On a fault the box stays blank, the
// determined quantity becomes 0 and row 17 tells why in 0x07. Ends in 0x70.
void RunCalculationScreen(Console::TextConsole& console, State& state);

}  // namespace Dialogue
