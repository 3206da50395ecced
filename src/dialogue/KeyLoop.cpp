// Run: start-up, the key loop that pairs key codes and dispatches F1 to F4 and F10, and the
// closing screen.
#include "dialogue/KeyLoop.h"

#include <optional>

#include "dialogue/CalculationScreen.h"
#include "dialogue/ClosingScreen.h"
#include "dialogue/PrinterMessage.h"
#include "dialogue/Quantity.h"
#include "dialogue/TitleScreen.h"
#include "report/PrintReport.h"

namespace Dialogue {

namespace {

using Console::kEsc;
constexpr std::uint8_t kBlank = ' ';

// The report line that carries the mark for the quantity last determined:
// MarkedLine(Quantity::AnnualRate) gives the interest rate line, MarkedLine(Quantity::None)
// none.
std::optional<Report::ValueLine> MarkedLine(Quantity lastDetermined) {
  if (lastDetermined == Quantity::None) return std::nullopt;
  return Describe(lastDetermined).ReportLine;
}

// Prints the report, clears the mark once it went out whole and tells the outcome.
void PrintSummary(Console::TextConsole& console, Report::PrinterOutput& printer, State& state) {
  const Report::ReportOutcome outcome =
      Report::PrintReport(printer, state.Loan, MarkedLine(state.LastDetermined));
  if (outcome.End == Report::ReportEnd::Whole) state.LastDetermined = Quantity::None;
  ShowReportOutcome(console, state, outcome);
  // A report sent to the program's own terminal has written over the screen.
  if (printer.SharesTerminal()) Console::RepaintAll(console);
}

// Clears the work window (in 0x07, cursor to its (1,1)), which takes a printer message with
// it, writes the heading of mode there and makes mode the one to determine.
void StartCalculation(Console::TextConsole& console, State& state, Quantity mode) {
  Console::ClearWindow(console);
  state.PrinterMessageShown = false;
  Console::MoveCursor(console, 1, 1);
  Console::WriteText(console, Heading(mode));
  state.Mode = mode;
}

}  // namespace

int Run(Console::TextConsole& console, Report::PrinterOutput& printer, State& state) {
  state.Loan = Arithmetic::LoanValues{};
  state.LastDetermined = Quantity::None;
  DrawTitleScreen(console);
  state.LastKey = kBlank;
  state.Mode = Quantity::None;

  while (state.LastKey != kEsc) {
    state.LastKey = kBlank;
    state.Mode = Quantity::None;
    state.LastKey = Console::NextKey(console);
    if (state.LastKey == kEsc) break;

    if (Console::KeyWaiting(console)) {
      // Any first code followed by a waiting code forms a pair; the second is tested alone.
      state.LastKey = Console::NextKey(console);
      if (state.LastKey == Console::kScanF10) PrintSummary(console, printer, state);
      for (const Quantity q : kFourQuantities) {
        if (state.LastKey == Describe(q).Key) StartCalculation(console, state, q);
      }
    }

    if (state.Mode != Quantity::None) RunCalculationScreen(console, state);
    WriteContinuePrompt(console);
  }

  DrawClosingScreen(console);
  return 0;
}

}  // namespace Dialogue
