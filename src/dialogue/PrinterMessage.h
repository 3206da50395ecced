// PrinterMessage: what the screen tells of a report run. A report the printer did not take
// puts "Printer not ready: ", the path and the reason at work-window (5,7); the next report
// that goes out whole blanks it again. The dialogue remembers whether the message stands.
#pragma once

#include <string>
#include <string_view>

#include "console/Console.h"
#include "dialogue/State.h"
#include "report/PrintReport.h"

namespace Dialogue {

// The failure message, fitted to room cells. NotReadyMessage("/var/spool/hearthledger/loans.fifo",
// "No such file or directory", 64) gives the 64 characters
// "Printer not ready: /var/sp...ans.fifo: No such file or directory": when the whole message
// does not fit, the path gives up characters in its middle for "...", keeping its start and
// its end (the end a character longer if they cannot be equal), so that the reason stands
// whole. A message that fits is left as it is; a reason too long even beside "..." alone
// follows "..." and is cut at the edge when it is written.
std::string NotReadyMessage(std::string_view path, std::string_view reason, int room);

// Tells the outcome of a report run. Failed: NotReadyMessage at (5,7) of the window in force,
// the path and reason first made screen text by Console::Cp437FromUtf8 (a control byte in
// the path shows as a stand-in there instead of moving the cursor), in 0x07, cut to the room
// up to the window's right edge and filled up with blanks there, so that nothing of a longer
// earlier message stays; state.PrinterMessageShown becomes true.
// NoneFound: "Printer not ready: none found; set HEARTHLEDGER_LPT1=cups:QUEUE" in the same
// place and way.
// Whole: a message that stands is blanked the same way; any other text at (5,7) is left
// alone, and so is the screen when no message stands.
// Stopped: nothing is written; the break is acted on at the next screen write. Sets colours
// only when it writes; the caller restores its own.
void ShowReportOutcome(Console::TextConsole& console, State& state,
                       const Report::ReportOutcome& outcome);

}  // namespace Dialogue
