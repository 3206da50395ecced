// PrinterLink: the printer channel tied to the real terminal for as long as it lives. The
// printer's waits wake for the terminal's signals (the break key stops a stalled report, a
// resize is repainted during it), and the ways of ending that skip the destructors (a fatal
// signal, say) give the printer's line its own modes back.
#pragma once

#include "console/Terminal.h"
#include "report/PrinterOutput.h"

namespace Dialogue {

class PrinterLink {
 public:
  // PrinterLink link(terminal, printer): from here until link goes away, a report waiting for
  // the printer ends its wait when Ctrl-C is pressed, and SIGTERM restores the printer line.
  PrinterLink(Console::Terminal& terminal, Report::PrinterOutput& printer);
  ~PrinterLink();
  PrinterLink(const PrinterLink&) = delete;
  PrinterLink& operator=(const PrinterLink&) = delete;

 private:
  Report::PrinterOutput& Printer;
};

}  // namespace Dialogue
