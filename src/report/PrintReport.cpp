// The printed summary: its 33 fixed lines with the four value lines, and the report run that
// sends them to the printer and tells on the screen when the printer does not take them.
#include "report/PrintReport.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "arithmetic/FormatFixed.h"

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

// Where the failure message stands in the window in force: column 5 of row 7.
constexpr int kMessageColumn = 5;
constexpr int kMessageRow = 7;
constexpr std::string_view kNotReady = "Printer not ready: ";
// What stands for the characters a long path gives up in its middle.
constexpr std::string_view kEllipsis = "...";

// ValueLine(false, "Loan amount:               $", 250000, "") gives 23 spaces, the words,
// then "   250000.00": the value right-aligned in 12 columns directly after the label, a
// wider value whole, and the suffix directly after the value.
std::string ValueLine(bool marked, std::string_view words, Arithmetic::Float80 value,
                      std::string_view suffix) {
  std::string line(marked ? kMarked : kPlain);
  line.append(words);
  line.append(Arithmetic::FormatFixed(value, kValueWidth, kValueDecimals));
  line.append(suffix);
  return line;
}

std::string Indented(int spaces, std::string_view text) {
  std::string line(static_cast<std::size_t>(spaces), ' ');
  line.append(text);
  return line;
}

// The number of cells from column 5 to the window's right edge on the message row; 0 when
// the window is too small to hold the place.
int MessageRoom(const Console::TextConsole& console) {
  const Console::Window& win = console.Grid.Win;
  if (win.Bottom - win.Top + 1 < kMessageRow) return 0;
  return std::max(0, win.Right - win.Left + 1 - (kMessageColumn - 1));
}

// Writes text at the message place in 0x07, cut to the room there and filled up with blanks,
// so that nothing of a longer earlier message stays beside it.
void WriteAtMessagePlace(Console::TextConsole& console, std::string_view text) {
  const int room = MessageRoom(console);
  if (room == 0) return;
  std::string line(text.substr(0, static_cast<std::size_t>(room)));
  line.resize(static_cast<std::size_t>(room), ' ');
  Console::MoveCursor(console, kMessageColumn, kMessageRow);
  Console::SetForeground(console, 7);
  Console::SetBackground(console, 0);
  Console::WriteText(console, line);
}

// Whether a printer message stands at the message place: its cells begin with "Printer not
// ready: ", as far as the room allows. Whatever else stands there (text that scrolled up
// from below, say) is not the report's to blank.
bool MessageShown(const Console::TextConsole& console) {
  const int room = MessageRoom(console);
  if (room == 0) return false;
  const Console::Window& win = console.Grid.Win;
  const int column = win.Left + kMessageColumn - 1;
  const int row = win.Top + kMessageRow - 1;
  const int length = std::min(room, static_cast<int>(kNotReady.size()));
  for (int i = 0; i < length; ++i) {
    if (console.Grid.At(column + i, row).Char != static_cast<std::uint8_t>(kNotReady[i])) {
      return false;
    }
  }
  return true;
}

// The failure message, fitted to room cells. With the path "/var/spool/hearthledger/loans.fifo"
// missing, NotReadyMessage(printer, 64) gives the 64 characters
// "Printer not ready: /var/sp...ans.fifo: No such file or directory": when the whole message
// does not fit, the path gives up characters in its middle for "...", keeping its start and
// its end (the end a character longer if they cannot be equal), so that the reason stands
// whole. A message that fits is left as it is; a reason too long even beside "..." alone
// follows "..." and is cut at the edge by the writer.
std::string NotReadyMessage(const PrinterOutput& printer, int room) {
  const std::string& problem = printer.Problem();
  const std::string& path = printer.Path();
  std::string message = std::string(kNotReady) + problem;
  if (static_cast<int>(message.size()) <= room) return message;
  // The problem is the path, ": " and the reason; anything else is shown as it comes.
  if (problem.compare(0, path.size(), path) != 0 ||
      problem.compare(path.size(), 2, ": ") != 0) {
    return message;
  }
  const std::string_view reason = std::string_view(problem).substr(path.size());
  const int kept = std::max(0, room - static_cast<int>(kNotReady.size() + reason.size()) -
                                   static_cast<int>(kEllipsis.size()));
  const int head = kept / 2;
  const int tail = kept - head;
  message = kNotReady;
  message.append(path, 0, static_cast<std::size_t>(head));
  message.append(kEllipsis);
  message.append(path, path.size() - static_cast<std::size_t>(tail));
  message.append(reason);
  return message;
}

}  // namespace

std::vector<std::string> ReportLines(const Arithmetic::LoanValues& v,
                                     std::uint8_t lastDetermined) {
  std::vector<std::string> lines(kReportLines);
  lines[3] = Indented(31, "Hearthledgerplanner");
  lines[5] = Indented(28, "Summary of the Home Loan");
  lines[7] = Indented(35, "Written by:");
  lines[8] = Indented(31, "Wendalquistmorrowby");
  lines[10] = Indented(3, "This program may be copied and shared freely. If you find it useful, please");
  lines[11] = Indented(3, "send contributions of any size and your suggestions to the maker");
  lines[12] = Indented(3, "at the address below. Thank you for your support.");
  lines[13] = Indented(15, "123 Ledger Lane, Hearthton, XX 00000");

  lines[kPaymentIndex] =
      ValueLine(lastDetermined == 1, "Monthly payment:           $", v.Payment, "");
  lines[kLoanAmountIndex] =
      ValueLine(lastDetermined == 2, "Loan amount:               $", v.LoanAmount, "");
  const bool rateMarked = lastDetermined == 3;
  lines[kRateIndex] = ValueLine(rateMarked, "Interest rate per year:     ", v.AnnualRate,
                                rateMarked ? " %" : "%");
  // The years label is one column shorter than the others, so its value starts at column 51.
  lines[kYearsIndex] = ValueLine(lastDetermined == 4, "Number of years:           ", v.Years, "");
  return lines;
}

bool PrintReport(Console::TextConsole& console, PrinterOutput& printer,
                 const Arithmetic::LoanValues& v, std::uint8_t lastDetermined) {
  bool whole = printer.Ready();
  if (whole) {
    for (const std::string& line : ReportLines(v, lastDetermined)) {
      if (!printer.WriteLine(line)) {
        whole = false;
        break;
      }
    }
  }
  if (whole) {
    if (MessageShown(console)) WriteAtMessagePlace(console, "");
  } else if (!printer.Stopped()) {
    WriteAtMessagePlace(console, NotReadyMessage(printer, MessageRoom(console)));
  }
  return whole;
}

}  // namespace Report
