// The "Printer not ready" message: the shortening of a long path, and what each report
// outcome does to the message place at work-window (5,7).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/Colors.h"
#include "dialogue/DialogueSession.h"
#include "dialogue/PrinterMessage.h"
#include "support/ScreenDump.h"

namespace {

using Report::ReportEnd;
using Report::ReportOutcome;

// A message too long for the room keeps "Printer not ready: " and the reason whole and gives
// up the middle of the path for "...", the path's end one character longer than its start. A
// message that fits is left whole; a reason too long even beside "..." comes whole after it,
// for the writer to cut at the window's edge.
TEST(NotReadyMessage, ALongPathGivesUpItsMiddleForTheReason) {
  const std::string missing = "No such file or directory";
  struct Case {
    const char* Name;
    std::string Path;
    int Room;  // 64 in the work window
    std::string Shown;
  };
  const Case cases[] = {
      {"fits exactly", "missing-folder/lpt", 64,
       "Printer not ready: missing-folder/lpt: No such file or directory"},
      {"one character too long", "missing-folder/lpt1", 64,
       "Printer not ready: missing...der/lpt1: No such file or directory"},
      {"much too long", "missing-folder-of-the-printer-spool/lpt1", 64,
       "Printer not ready: missing...ool/lpt1: No such file or directory"},
      {"a long absolute path",
       "/tmp/hearthledger-report-ab12cd/spool-" + std::string(60, 'q') + "/lpt1", 64,
       "Printer not ready: /tmp/he...qqq/lpt1: No such file or directory"},
      {"a narrower room", "missing-folder/lpt1", 56,
       "Printer not ready: mis...lpt1: No such file or directory"},
      {"a reason too long beside \"...\"", "missing-folder/lpt1", 30,
       "Printer not ready: ...: No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dialogue::NotReadyMessage(c.Path, missing, c.Room), c.Shown) << c.Name;
  }
}

// A console in the work window as the key loop leaves it before F10: (7,7)-(74,24), 0x70.
struct MessageConsole {
  explicit MessageConsole(int windowRight = 74) {
    Console::SetWindow(Console, 7, 7, windowRight, 24);
    Dialogue::ReverseColors(Console);
  }
  void Show(const ReportOutcome& outcome) { Dialogue::ShowReportOutcome(Console, State, outcome); }
  std::string Work(int column, int row, int length) const {
    return TestSupport::ScreenText(Console.Grid, column + 6, row + 6, length);
  }
  TestSupport::WatchedConsole Device;
  Console::TextConsole Console{Device};
  Dialogue::State State;
};

const ReportOutcome kWhole{};
const ReportOutcome kStopped{ReportEnd::Stopped, "", ""};
const ReportOutcome kNoReader{ReportEnd::Failed, "/tmp/p", "No such device or address"};
const ReportOutcome kFolder{ReportEnd::Failed, "/tmp/p", "Is a directory"};

std::string Padded(const std::string& text) { return text + std::string(64 - text.size(), ' '); }

// What stands at (5,7) after each run of outcomes, when other text (a scrolled calculation
// screen, say) stood there first: only a message the dialogue showed is ever blanked, a
// shorter message leaves nothing of a longer one, and a stopped report writes nothing.
TEST(ShowReportOutcome, OnlyTheMessageItShowedIsBlanked) {
  const std::string other = "Loan amount:";
  struct Case {
    const char* Name;
    std::vector<ReportOutcome> Outcomes;
    std::string Shown;  // the 64 cells from (5,7)
    bool MessageShown;
  };
  const Case cases[] = {
      {"whole", {kWhole}, Padded(other), false},
      {"stopped", {kStopped}, Padded(other), false},
      {"failed", {kNoReader}, Padded("Printer not ready: /tmp/p: No such device or address"), true},
      {"failed, then whole", {kNoReader, kWhole}, std::string(64, ' '), false},
      {"failed, whole, whole", {kNoReader, kWhole, kWhole}, std::string(64, ' '), false},
      {"failed, then stopped",
       {kNoReader, kStopped},
       Padded("Printer not ready: /tmp/p: No such device or address"),
       true},
      {"a shorter after a longer",
       {kNoReader, kFolder},
       Padded("Printer not ready: /tmp/p: Is a directory"),
       true},
  };
  for (const Case& c : cases) {
    MessageConsole m;
    Console::MoveCursor(m.Console, 5, 7);
    Console::WriteText(m.Console, other);
    for (const ReportOutcome& outcome : c.Outcomes) m.Show(outcome);
    EXPECT_EQ(m.Work(5, 7, 64), c.Shown) << c.Name;
    EXPECT_EQ(m.State.PrinterMessageShown, c.MessageShown) << c.Name;
    if (c.Shown != Padded(other)) {
      EXPECT_EQ(TestSupport::UniformAttribute(m.Console.Grid, 11, 13, 64), 0x07) << c.Name;
    }
  }
}

// In a window narrower than the message, the message is cut at its right edge and nothing
// wraps onto the row below.
TEST(ShowReportOutcome, AMessageTooLongIsCutAtTheWindowEdge) {
  MessageConsole m(40);  // 30 cells from column 5
  m.Show({ReportEnd::Failed, "missing-folder/lpt1", "No such file or directory"});
  EXPECT_EQ(m.Work(1, 7, 34), "    Printer not ready: ...: No suc");
  EXPECT_EQ(m.Work(1, 8, 34), std::string(34, ' '));
}

}  // namespace
