// The entry point of hearthledger: with arguments, the command line's answer; without, it
// checks that it runs on a usable terminal, sets up the terminal and the printer channel,
// and hands over to the dialogue.
#include <cstdio>
#include <optional>
#include <string>

#include "arithmetic/Float80.h"
#include "console/Console.h"
#include "console/Terminal.h"
#include "dialogue/CommandLine.h"
#include "dialogue/KeyLoop.h"
#include "dialogue/PrinterLink.h"
#include "dialogue/State.h"
#include "report/PrinterOutput.h"

namespace {

// What a terminal smaller than the screen shows first, above the size it has.
constexpr const char* kTerminalSizeNeeded =
    "Hearthledger needs a terminal of 80 columns by 25 rows.";

}  // namespace

int main(int argc, char** argv) {
  Arithmetic::EnforceArithmeticRules();
  if (const std::optional<Dialogue::Reply> reply = Dialogue::RunCommandLine(argc, argv)) {
    return Dialogue::Deliver(*reply);
  }

  const std::string problem = Console::Terminal::Problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "hearthledger: %s\n", problem.c_str());
    return 1;
  }

  // The terminal is restored by its destructor on every return below.
  Console::Terminal terminal(kTerminalSizeNeeded);
  try {
    Report::PrinterOutput printer(Report::PrinterSetting());
    const Dialogue::PrinterLink link(terminal, printer);
    Console::TextConsole console(terminal);
    Dialogue::State state;
    return Dialogue::Run(console, printer, state);
  } catch (const Console::BreakExit&) {
    return Console::kBreakExitCode;
  }
}
