// The ties between the printer channel and the terminal, made and undone in one place, so
// that the report layer knows nothing of the console and the console nothing of printers.
#include "dialogue/PrinterLink.h"

#include "console/TerminalSignals.h"

namespace Dialogue {

PrinterLink::PrinterLink(Console::Terminal& terminal, Report::PrinterOutput& printer)
    : Printer(printer) {
  Printer.SetWakeHook({terminal.WakeFd(), [&terminal] { return terminal.ServiceWake(); },
                       terminal.TerminalFd(), terminal.TerminalEvents()});
  Console::SetExitRestore(&Report::PrinterOutput::RestoreModesOf, &Printer);
}

// The printer line's modes go back before the exit restore is let go: from here until the
// printer closes, an ending signal would no longer restore them.
PrinterLink::~PrinterLink() {
  Report::PrinterOutput::RestoreModesOf(&Printer);
  Console::SetExitRestore(nullptr, nullptr);
  Printer.SetWakeHook({});
}

}  // namespace Dialogue
