// The calculation screen: layout, the three fields, the calculation and its result.
#include "dialogue/CalculationScreen.h"

#include <array>

#include "arithmetic/Float48.h"
#include "arithmetic/FormatFixed.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/SolveRate.h"
#include "dialogue/Colors.h"
#include "dialogue/FaultLine.h"
#include "dialogue/ReadField.h"

namespace Dialogue {

namespace {

struct Quantity {
  std::string_view Heading;
  std::string_view Label;
  int Row;
  int DisplayColumn;
  std::string_view Prefix, Suffix;
};

// Indexed by mode; index 0 is no quantity.
constexpr std::array<Quantity, 5> kQuantities = {{
    {"", "", 0, 0, "", ""},
    {"Determine -> Monthly Payment (escrow not included)", "Payment per month:", kPaymentRow, 44,
     "$", ""},
    {"Determine -> Loan Amount (total)", "Loan amount:", kLoanAmountRow, 44, "$", ""},
    {"Determine -> Yearly Interest Rate", "Interest rate per year:", kRateRow, 45, "", " %"},
    {"Determine -> Number of Years of Loan - typically 15 or 30", "Number of years:", kYearsRow,
     45, "", "  years"},
}};

constexpr int kLabelColumn = 15;
constexpr int kBoxColumn = 45;
constexpr std::string_view kEntryBox = "            ";  // columns 45 to 56
constexpr std::string_view kCalculated = "Calculated ->";
constexpr std::string_view kComputing = "computing";
constexpr int kBlink = 128;  // SetForeground(128) turns 0x70 into 0xF0

// The loan value of quantity mode (1 to 4), for reading and for storing.
constexpr std::array<Arithmetic::Float80 Arithmetic::LoanValues::*, 5> kValues = {
    nullptr, &Arithmetic::LoanValues::Payment, &Arithmetic::LoanValues::LoanAmount,
    &Arithmetic::LoanValues::AnnualRate, &Arithmetic::LoanValues::Years};

Arithmetic::Float80& Value(Arithmetic::LoanValues& loan, std::uint8_t mode) {
  return loan.*kValues[mode];
}

Arithmetic::Float80 Value(const Arithmetic::LoanValues& loan, std::uint8_t mode) {
  return loan.*kValues[mode];
}

// Runs the calculation of mode on the given values and returns its result. The rate shows
// "computing" in its box before the solver starts, blinking, and returns to 0x70.
Arithmetic::Result<Arithmetic::Float80> Calculate(Console::TextConsole& console,
                                                  const Arithmetic::LoanValues& given,
                                                  std::uint8_t mode) {
  switch (mode) {
    case kModePayment: return Arithmetic::ComputePayment(given);
    case kModeLoanAmount: return Arithmetic::ComputeLoanAmount(given);
    case kModeRate:
      Console::MoveCursor(console, kBoxColumn, kRateRow);
      Console::SetForeground(console, kBlink);
      Console::WriteText(console, kComputing);
      Console::SetForeground(console, 0);
      return Arithmetic::DetermineRate(given);
    default: return Arithmetic::ComputeYears(given);
  }
}

}  // namespace

std::string_view Heading(std::uint8_t mode) { return kQuantities[mode].Heading; }

std::string ValueDisplay(std::uint8_t mode, Arithmetic::Float80 value) {
  const Quantity& q = kQuantities[mode];
  std::string text(q.Prefix);
  text += Arithmetic::FormatFixed(value, 10, 2);
  text += q.Suffix;
  return text;
}

void WriteValueDisplay(Console::TextConsole& console, const State& state, std::uint8_t mode) {
  const Quantity& q = kQuantities[mode];
  Console::MoveCursor(console, q.DisplayColumn, q.Row);
  Console::WriteText(console, ValueDisplay(mode, Value(state.Loan, mode)));
}

void RunCalculationScreen(Console::TextConsole& console, State& state) {
  const std::uint8_t mode = state.Mode;

  for (std::uint8_t m = kModePayment; m <= kModeYears; ++m) {
    Console::MoveCursor(console, kLabelColumn, kQuantities[m].Row);
    Console::WriteText(console, kQuantities[m].Label);
  }
  ReverseColors(console);
  for (std::uint8_t m = kModePayment; m <= kModeYears; ++m) {
    Console::MoveCursor(console, kBoxColumn, kQuantities[m].Row);
    Console::WriteText(console, kEntryBox);
  }

  for (std::uint8_t m = kModePayment; m <= kModeYears; ++m) {
    if (m == mode) continue;
    state.FieldRow = static_cast<std::uint8_t>(kQuantities[m].Row);
    Value(state.Loan, m) = Arithmetic::ToFloat80(ReadField(console, state));
    WriteValueDisplay(console, state, m);
  }

  const Arithmetic::LoanValues given = state.Loan;
  const Arithmetic::Result<Arithmetic::Float80> result = Calculate(console, given, mode);
  Value(state.Loan, mode) = result ? result.Value : Arithmetic::Float80{0};
  if (!result) {
    if (mode == kModeRate) {
      // The box stays blank: blanks in 0x70 over "computing".
      Console::MoveCursor(console, kBoxColumn, kRateRow);
      Console::WriteText(console, kEntryBox.substr(0, kComputing.size()));
    }
    Console::MoveCursor(console, 1, kFaultRow);
    NormalColors(console);
    Console::WriteText(console, FaultLine(mode, given, result.Error));
    ReverseColors(console);
    return;
  }

  state.LastDetermined = mode;
  Console::MoveCursor(console, 1, kQuantities[mode].Row);
  Console::WriteText(console, kCalculated);
  WriteValueDisplay(console, state, mode);
}

}  // namespace Dialogue
