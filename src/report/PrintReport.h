// PrintReport: the 33-line summary of the four loan values that F10 sends to the printer, and
// what became of one report run: sent whole, refused by the printer (with the reason), or
// stopped by the break key. It knows nothing of the screen: telling the user is the caller's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arithmetic/LoanValues.h"
#include "report/PrinterOutput.h"

namespace Report {

// The report's four value lines, in the order they are printed (lines 18, 20, 22 and 24).
enum class ValueLine { Payment, LoanAmount, AnnualRate, Years };

// How a report run ended.
enum class ReportEnd {
  Whole,    // all 33 lines went out
  Failed,   // the printer could not be opened or refused a line; Path and Reason say why
  Stopped,  // the break key ended a wait for the printer; the run is ending
};

struct ReportOutcome {
  ReportEnd End = ReportEnd::Whole;
  std::string Path;    // Failed: the device's path, "/dev/lp0"
  std::string Reason;  // Failed: the system's reason, "No such file or directory"
};

// The 33 lines, without their line ends. marked is the value line that carries
// "Calculated ->", or none: ReportLines(v, ValueLine::AnnualRate) gives line 22 as
// "        Calculated ->  Interest rate per year:             7.50 %" for a rate of 7.5.
std::vector<std::string> ReportLines(const Arithmetic::LoanValues& v,
                                     std::optional<ValueLine> marked);

// The report as the printer gets it: the 33 lines of ReportLines, each ended by CR LF.
std::string ReportText(const Arithmetic::LoanValues& v, std::optional<ValueLine> marked);

// Sends the report line by line, stopping at the first line that fails (it is not sent
// again), and tells how the run ended. With no device at "/tmp/x/lpt1" it gives
// {Failed, "/tmp/x/lpt1", "No such file or directory"} and sends nothing; with a writable
// file it appends the 33 lines, each ended by CR LF, and gives {Whole}.
ReportOutcome PrintReport(PrinterOutput& printer, const Arithmetic::LoanValues& v,
                          std::optional<ValueLine> marked);

}  // namespace Report
