// The program from start-up to the closing screen, on any console.
#pragma once

#include "console/Console.h"
#include "dialogue/State.h"
#include "report/PrinterOutput.h"

namespace Dialogue {

// Start-up, the title screen, the key loop until Esc, and the closing screen. Returns the exit
// code, 0. The break key ends it by Console::BreakExit instead.
int Run(Console::TextConsole& console, Report::PrinterOutput& printer, State& state);

}  // namespace Dialogue
