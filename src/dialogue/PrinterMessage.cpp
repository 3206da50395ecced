// The "Printer not ready" message: its wording, the shortening of a long path in its middle,
// the hint that names the setting when no printer was found, and its place in the work
// window, written and blanked as report runs end.
#include "dialogue/PrinterMessage.h"

#include <algorithm>

#include "console/CodePage437.h"
#include "dialogue/Colors.h"

namespace Dialogue {
namespace {

// Where the message stands in the window in force: column 5 of row 7.
constexpr int kMessageColumn = 5;
constexpr int kMessageRow = 7;
constexpr std::string_view kNotReady = "Printer not ready: ";
// With nothing set and no printer found: how to choose one, within the work window's 64 cells.
constexpr std::string_view kNoneFound =
    "Printer not ready: none found; set HEARTHLEDGER_LPT1=cups:QUEUE";
// What stands between the path and the reason.
constexpr std::string_view kReasonSeparator = ": ";
// What stands for the characters a long path gives up in its middle.
constexpr std::string_view kEllipsis = "...";

// The number of cells from column 5 to the window's right edge on the message row; 0 when
// the window is too small to hold the place. In the work window (7,7)-(74,24) it is 64.
int MessageRoom(const Console::TextConsole& console) {
  const Console::Window win = Console::CurrentWindow(console);
  if (win.Bottom - win.Top + 1 < kMessageRow) return 0;
  return std::max(0, win.Right - win.Left + 1 - (kMessageColumn - 1));
}

// Writes text at the message place in 0x07, cut to the room there and filled up with blanks.
// False when the window has no room for the place.
bool WriteAtMessagePlace(Console::TextConsole& console, std::string_view text) {
  const int room = MessageRoom(console);
  if (room == 0) return false;
  std::string line(text.substr(0, static_cast<std::size_t>(room)));
  line.resize(static_cast<std::size_t>(room), ' ');
  Console::MoveCursor(console, kMessageColumn, kMessageRow);
  NormalColors(console);
  Console::WriteText(console, line);
  return true;
}

}  // namespace

std::string NotReadyMessage(std::string_view path, std::string_view reason, int room) {
  std::string message(kNotReady);
  message.append(path).append(kReasonSeparator).append(reason);
  if (static_cast<int>(message.size()) <= room) return message;
  const int fixed = static_cast<int>(kNotReady.size() + kEllipsis.size() + kReasonSeparator.size() +
                                     reason.size());
  const int kept = std::max(0, room - fixed);
  const std::size_t head = static_cast<std::size_t>(kept / 2);
  const std::size_t tail = static_cast<std::size_t>(kept) - head;
  message = kNotReady;
  message.append(path.substr(0, head));
  message.append(kEllipsis);
  message.append(path.substr(path.size() - tail));
  message.append(kReasonSeparator).append(reason);
  return message;
}

void ShowReportOutcome(Console::TextConsole& console, State& state,
                       const Report::ReportOutcome& outcome) {
  switch (outcome.End) {
    case Report::ReportEnd::Whole:
      if (state.PrinterMessageShown) WriteAtMessagePlace(console, "");
      state.PrinterMessageShown = false;
      return;
    case Report::ReportEnd::Failed:
      // The path is any bytes the user set: shown as text, a cell for each character, so
      // that none of them acts on the screen and a long one is shortened by characters.
      state.PrinterMessageShown = WriteAtMessagePlace(
          console, NotReadyMessage(Console::Cp437FromUtf8(outcome.Path),
                                   Console::Cp437FromUtf8(outcome.Reason), MessageRoom(console)));
      return;
    case Report::ReportEnd::NoneFound:
      state.PrinterMessageShown = WriteAtMessagePlace(console, kNoneFound);
      return;
    case Report::ReportEnd::Stopped: return;
  }
}

}  // namespace Dialogue
