// PrintReport: the 33-line summary of the four loan values that F10 sends to the printer, and
// what the screen tells when the printer fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arithmetic/LoanValues.h"
#include "console/Console.h"
#include "report/PrinterOutput.h"

namespace Report {

// The 33 lines, without their line ends. lastDetermined (1 payment, 2 loan amount, 3 rate,
// 4 years, 0 none) chooses the marked line.
std::vector<std::string> ReportLines(const Arithmetic::LoanValues& v, std::uint8_t lastDetermined);

// Sends the report line by line, stopping at the first line that fails (it is not sent
// again). True when all 33 lines went out. On a failure it writes "Printer not ready: " and
// the problem (the path and the reason) at (5,7) of the window in force, in 0x07, filled up
// with blanks to the window's edge. A path too long for the reason to fit beside it is
// shortened in its middle with "...", its start and its end kept, so the reason stays whole.
// A report that goes out whole blanks such a message again and otherwise leaves the screen
// alone. A report that the break key stopped writes nothing: the break is acted on at the
// next screen write. The caller restores its colours.
bool PrintReport(Console::TextConsole& console, PrinterOutput& printer,
                 const Arithmetic::LoanValues& v, std::uint8_t lastDetermined);

}  // namespace Report
