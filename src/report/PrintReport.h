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
  Whole,      // all 33 lines went out: to a device, or as one job the spooler accepted
  Failed,     // the printer could not be opened or refused a line, or the spooler refused
              // the job; Path and Reason say why
  Stopped,    // the break key ended a wait for the printer; the run is ending
  NoneFound,  // nothing is set, and neither /dev/lp0 nor a default spooler queue was found
};

struct ReportOutcome {
  ReportEnd End = ReportEnd::Whole;
  std::string Path;    // Failed: the device's path, "/dev/lp0", or the queue, "cups:office"
  std::string Reason;  // Failed: the system's reason, "No such file or directory", or the
                       // spooler's, "The printer or class does not exist."
};

// The 33 lines, without their line ends. marked is the value line that carries
// "Calculated ->", or none: ReportLines(v, ValueLine::AnnualRate) gives line 22 as
// "        Calculated ->  Interest rate per year:             7.50 %" for a rate of 7.5.
std::vector<std::string> ReportLines(const Arithmetic::LoanValues& v,
                                     std::optional<ValueLine> marked);

// The report as the printer gets it: the 33 lines of ReportLines, each ended by CR LF.
std::string ReportText(const Arithmetic::LoanValues& v, std::optional<ValueLine> marked);

// Sends the report line by line, stopping at the first line that fails (it is not sent
// again), or to a spooler queue as one job, and tells how the run ended. With no device at
// "/tmp/x/lpt1" it gives {Failed, "/tmp/x/lpt1", "No such file or directory"} and sends
// nothing; with a writable file it appends the 33 lines, each ended by CR LF, and gives
// {Whole}; a queue gets the same bytes as one plain-text job.
ReportOutcome PrintReport(PrinterOutput& printer, const Arithmetic::LoanValues& v,
                          std::optional<ValueLine> marked);

}  // namespace Report
