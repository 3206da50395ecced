// Run: start-up, the key loop that pairs key codes and dispatches F1 to F4 and F10, and the
// closing screen.
#include "dialogue/KeyLoop.h"

#include <optional>

#include "dialogue/CalculationScreen.h"
#include "dialogue/PrinterMessage.h"
#include "dialogue/Screens.h"
#include "report/PrintReport.h"

namespace Dialogue {

namespace {

using Console::kEsc;
constexpr std::uint8_t kBlank = ' ';
// Second codes of the keys the loop acts on: their scan codes.
constexpr std::uint8_t kF10 = Console::kScanF10;
constexpr std::uint8_t kF1 = Console::kScanF1;
constexpr std::uint8_t kF2 = Console::kScanF2;
constexpr std::uint8_t kF3 = Console::kScanF3;
constexpr std::uint8_t kF4 = Console::kScanF4;

// The report line that carries the mark for the quantity last determined:
// MarkedLine(kModeRate) gives the interest rate line, MarkedLine(kModeNone) none.
std::optional<Report::ValueLine> MarkedLine(std::uint8_t lastDetermined) {
  switch (lastDetermined) {
    case kModePayment: return Report::ValueLine::Payment;
    case kModeLoanAmount: return Report::ValueLine::LoanAmount;
    case kModeRate: return Report::ValueLine::AnnualRate;
    case kModeYears: return Report::ValueLine::Years;
    default: return std::nullopt;
  }
}

// Prints the report, clears the mark once it went out whole and tells the outcome.
void PrintSummary(Console::TextConsole& console, Report::PrinterOutput& printer, State& state) {
  const Report::ReportOutcome outcome =
      Report::PrintReport(printer, state.Loan, MarkedLine(state.LastDetermined));
  if (outcome.End == Report::ReportEnd::Whole) state.LastDetermined = kModeNone;
  ShowReportOutcome(console, state, outcome);
  // A report sent to the program's own terminal has written over the screen.
  if (printer.SharesTerminal()) Console::RepaintAll(console);
}

// Clears the work window (in 0x07, cursor to its (1,1)), which takes a printer message with
// it, writes the heading of mode there and makes mode the one to determine.
void StartCalculation(Console::TextConsole& console, State& state, std::uint8_t mode) {
  Console::ClearWindow(console);
  state.PrinterMessageShown = false;
  Console::MoveCursor(console, 1, 1);
  Console::WriteText(console, Heading(mode));
  state.Mode = mode;
}

}  // namespace

int Run(Console::TextConsole& console, Report::PrinterOutput& printer, State& state) {
  state.Loan = Arithmetic::LoanValues{};
  state.LastDetermined = kModeNone;
  DrawTitleScreen(console);
  state.LastKey = kBlank;
  state.Mode = kModeNone;

  while (state.LastKey != kEsc) {
    state.LastKey = kBlank;
    state.Mode = kModeNone;
    state.LastKey = Console::NextKey(console);
    if (state.LastKey == kEsc) break;

    if (Console::KeyWaiting(console)) {
      // Any first code followed by a waiting code forms a pair; the second is tested alone.
      state.LastKey = Console::NextKey(console);
      if (state.LastKey == kF10) PrintSummary(console, printer, state);
      if (state.LastKey == kF1) StartCalculation(console, state, kModePayment);
      if (state.LastKey == kF2) StartCalculation(console, state, kModeLoanAmount);
      if (state.LastKey == kF3) StartCalculation(console, state, kModeRate);
      if (state.LastKey == kF4) StartCalculation(console, state, kModeYears);
    }

    if (state.Mode > kModeNone) RunCalculationScreen(console, state);
    WriteContinuePrompt(console);
  }

  DrawClosingScreen(console);
  return 0;
}

}  // namespace Dialogue
