// The calculation screen: layout, the three fields, the calculation and its result.
#include "dialogue/CalculationScreen.h"

#include "arithmetic/Float48.h"
#include "arithmetic/FormatFixed.h"
#include "dialogue/Colors.h"
#include "dialogue/FaultLine.h"
#include "dialogue/Layout.h"
#include "dialogue/Quantity.h"
#include "dialogue/ReadField.h"

namespace Dialogue {

namespace {

// Twelve blanks: the ten-column number and the rate's " %" fill the box exactly, while the years'
// longer suffix runs on past its right edge.
constexpr std::string_view kEntryBox = "            ";  // columns 45 to 56
constexpr std::string_view kCalculated = "Calculated ->";
constexpr std::string_view kComputing = "computing";
constexpr int kBlink = 128;  // SetForeground(128) turns 0x70 into 0xF0
// The number of a value display: width 10, 2 decimals.
constexpr int kDisplayWidth = 10;
constexpr int kDisplayDecimals = 2;

// Describe(q).Value is a pointer to member, so the result refers into loan itself and assigning to
// it stores the quantity there; the const overload below hands out a copy.
Arithmetic::Float80& Value(Arithmetic::LoanValues& loan, Quantity q) {
  return loan.*Describe(q).Value;
}

Arithmetic::Float80 Value(const Arithmetic::LoanValues& loan, Quantity q) {
  return loan.*Describe(q).Value;
}

// Runs the calculation of q on the given values and returns its result. The rate shows
// "computing" in its box before the solver starts, blinking, and returns to 0x70.
Arithmetic::Result<Arithmetic::Float80> Calculate(Console::TextConsole& console,
                                                  const Arithmetic::LoanValues& given, Quantity q) {
  const QuantityEntry& entry = Describe(q);
  if (q == Quantity::AnnualRate) {
    Console::MoveCursor(console, kEntryColumn, entry.Row);
    Console::SetForeground(console, kBlink);
    Console::WriteText(console, kComputing);
    // The blink bit goes with the foreground, so this step also ends the blinking for whatever is
    // written next.
    Console::SetForeground(console, 0);
  }
  return entry.Calculate(given);
}

}  // namespace

std::string_view Heading(Quantity q) { return Describe(q).Heading; }

std::string ValueDisplay(Quantity q, Arithmetic::Float80 value) {
  const QuantityEntry& entry = Describe(q);
  std::string text(entry.Prefix);
  text += Arithmetic::FormatFixed(value, kDisplayWidth, kDisplayDecimals);
  text += entry.Suffix;
  return text;
}

std::string ShownNumber(Arithmetic::Float80 value) {
  std::string text = Arithmetic::FormatFixed(value, kDisplayWidth, kDisplayDecimals);
  // For 699.2145 the text is "    699.21": the first non-blank is at index 4, so four characters
  // go and "699.21" stays.
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

void WriteValueDisplay(Console::TextConsole& console, const State& state, Quantity q) {
  const QuantityEntry& entry = Describe(q);
  Console::MoveCursor(console, kEntryColumn - static_cast<int>(entry.Prefix.size()), entry.Row);
  Console::WriteText(console, ValueDisplay(q, Value(state.Loan, q)));
}

void RunCalculationScreen(Console::TextConsole& console, State& state) {
  const Quantity mode = state.Mode;

  for (const Quantity q : kFourQuantities) {
    Console::MoveCursor(console, kLabelColumn, Describe(q).Row);
    Console::WriteText(console, Describe(q).Label);
  }
  // Stays in force through the field loop below, so the echoed values match their boxes.
  ReverseColors(console);
  for (const Quantity q : kFourQuantities) {
    Console::MoveCursor(console, kEntryColumn, Describe(q).Row);
    Console::WriteText(console, kEntryBox);
  }

  for (const Quantity q : kFourQuantities) {
    if (q == mode) continue;
    // ReadField is given no row of its own, only state, so the row must be set before each call.
    state.FieldRow = static_cast<std::uint8_t>(Describe(q).Row);
    Value(state.Loan, q) = Arithmetic::ToFloat80(ReadField(console, state));
    // Reads the value back from state.Loan, so it has to come after the assignment.
    WriteValueDisplay(console, state, q);
  }

  // A copy, because the assignment to the mode's quantity below changes state.Loan, and FaultLine
  // must still see the values the calculation started from.
  const Arithmetic::LoanValues given = state.Loan;
  const Arithmetic::Result<Arithmetic::Float80> result = Calculate(console, given, mode);
  Value(state.Loan, mode) = result ? result.Value : Arithmetic::Float80{0};
  if (!result) {
    // Only the rate wrote into its box before calculating; the other boxes are still blank here.
    if (mode == Quantity::AnnualRate) {
      // The box stays blank: blanks in 0x70 over "computing".
      Console::MoveCursor(console, kEntryColumn, Describe(mode).Row);
      Console::WriteText(console, kEntryBox.substr(0, kComputing.size()));
    }
    Console::MoveCursor(console, kLineStartColumn, kFaultRow);
    NormalColors(console);
    Console::WriteText(console, FaultLine(mode, given, result.Error));
    // Leaves 0x70 in force, as the successful path does.
    ReverseColors(console);
    return;
  }

  // Reached only on success; after a fault the earlier quantity stays, and PrintSummary picks the
  // marked report line by it.
  state.LastDetermined = mode;
  Console::MoveCursor(console, kLineStartColumn, Describe(mode).Row);
  Console::WriteText(console, kCalculated);
  // The number takes at least ten columns from column 45, so for the rate it covers all nine
  // letters of "computing" without blanking them first.
  WriteValueDisplay(console, state, mode);
}

}  // namespace Dialogue
