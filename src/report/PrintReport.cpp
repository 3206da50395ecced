// The printed summary: its 33 fixed lines with the four value lines, and the report run that
// hands them to the printer channel and says how it ended.
#include "report/PrintReport.h"

#include <string>
#include <string_view>

#include "arithmetic/FormatFixed.h"
#include "report/LineEnd.h"

namespace Report {
namespace {

constexpr int kReportLines = 33;
// Value lines: the payment, loan amount, interest rate and years lines are lines 18, 20, 22
// and 24, at these indexes from 0.
constexpr int kPaymentIndex = 17;
constexpr int kLoanAmountIndex = 19;
constexpr int kRateIndex = 21;
constexpr int kYearsIndex = 23;
constexpr int kValueWidth = 12;
constexpr int kValueDecimals = 2;

// The mark's lead-in, "Calculated ->" in columns 9 to 21, and the plain lead-in of the same
// width and more: both put the words of the label at column 24.
constexpr std::string_view kMarked = "        Calculated ->  ";
constexpr std::string_view kPlain = "                       ";

// BuildValueLine(false, "Loan amount:               $", 250000, "") gives 23 spaces, the
// words, then "   250000.00": the value right-aligned in 12 columns directly after the label,
// a wider value whole, and the suffix directly after the value.
std::string BuildValueLine(bool marked, std::string_view words, Arithmetic::Float80 value,
                           std::string_view suffix) {
  std::string line(marked ? kMarked : kPlain);
  line.append(words);
  line.append(Arithmetic::FormatFixed(value, kValueWidth, kValueDecimals));
  line.append(suffix);
  return line;
}

// Indented(3, "at") gives "   at".
std::string Indented(int spaces, std::string_view text) {
  std::string line(static_cast<std::size_t>(spaces), ' ');
  line.append(text);
  return line;
}

}  // namespace

std::vector<std::string> ReportLines(const Arithmetic::LoanValues& v,
                                     std::optional<ValueLine> marked) {
  std::vector<std::string> lines(kReportLines);
  lines[3] = Indented(31, "Hearthledgerplanner");
  lines[5] = Indented(28, "Summary of the Home Loan");
  lines[7] = Indented(35, "Written by:");
  lines[8] = Indented(31, "Wendalquistmorrowby");
  lines[10] =
      Indented(3, "This program may be copied and shared freely. If you find it useful, please");
  lines[11] = Indented(3, "send contributions of any size and your suggestions to the maker");
  lines[12] = Indented(3, "at the address below. Thank you for your support.");
  lines[13] = Indented(15, "123 Ledger Lane, Hearthton, XX 00000");

  lines[kPaymentIndex] =
      BuildValueLine(marked == ValueLine::Payment, "Monthly payment:           $", v.Payment, "");
  lines[kLoanAmountIndex] = BuildValueLine(marked == ValueLine::LoanAmount,
                                           "Loan amount:               $", v.LoanAmount, "");
  const bool rateMarked = marked == ValueLine::AnnualRate;
  lines[kRateIndex] = BuildValueLine(rateMarked, "Interest rate per year:     ", v.AnnualRate,
                                     rateMarked ? " %" : "%");
  // The years label is one column shorter than the others, so its value starts at column 51.
  lines[kYearsIndex] =
      BuildValueLine(marked == ValueLine::Years, "Number of years:           ", v.Years, "");
  return lines;
}

std::string ReportText(const Arithmetic::LoanValues& v, std::optional<ValueLine> marked) {
  std::string text;
  for (const std::string& line : ReportLines(v, marked)) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

ReportOutcome PrintReport(PrinterOutput& printer, const Arithmetic::LoanValues& v,
                          std::optional<ValueLine> marked) {
  if (printer.WriteReport(ReportLines(v, marked))) return {};
  if (printer.Stopped()) return {ReportEnd::Stopped, "", ""};
  if (printer.NoneFound()) return {ReportEnd::NoneFound, "", ""};
  return {ReportEnd::Failed, printer.Path(), printer.Reason()};
}

}  // namespace Report
