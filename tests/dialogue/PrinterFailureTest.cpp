// Printer failures seen from the dialogue: each fault is told on the screen at work-window row
// 7, the dialogue goes on with whole screens and fields that read correct numbers at once, and
// a later F10 prints the whole report once the fault is gone from the same path.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "dialogue/DialogueSession.h"
#include "report/PrintReport.h"
#include "report/ReportFixture.h"

namespace {

using TestSupport::DialogueSession;
using TestSupport::Drain;
using TestSupport::ReadFixture;
using TestSupport::ReadWhole;
using TestSupport::ScratchFolder;

// One fault at the printer's path and the way it goes away again.
struct Rig {
  ScratchFolder Dir;
  std::string Path = (Dir / "lpt1").string();
  int Reader = -1;
  // Run by the printer's wake hook before each wait for the device; nothing when empty.
  std::function<void()> OnPrinterWait;
  ~Rig() {
    if (Reader >= 0) ::close(Reader);
  }
  void OpenReader() {
    Reader = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);
  }
  void CloseReader() {
    ::close(Reader);
    Reader = -1;
  }
  // What reached the printer since the fault went away.
  std::string Printed() const { return Reader >= 0 ? Drain(Reader) : ReadWhole(Path); }
};

struct FailureCase {
  const char* Name;
  std::function<void(Rig&)> Fault;
  const char* Reason;
  std::function<void(Rig&)> Remedy;
};

// A spooler's pipe that takes lines 1 to 17 of a report and whose reader then goes away while
// line 18 waits for room: the pipe is filled so far that line 18 does not fit, and the first
// wait for the device (line 18's) closes the reader.
void ReaderClosesMidReport(Rig& rig) {
  ASSERT_EQ(::mkfifo(rig.Path.c_str(), 0600), 0);
  rig.OpenReader();
  ASSERT_EQ(::fcntl(rig.Reader, F_SETPIPE_SZ, 4096), 4096);
  const std::string report = ReadFixture("after-f1.txt");
  std::size_t seventeenLines = 0;
  for (int line = 0; line < 17; ++line) seventeenLines = report.find("\r\n", seventeenLines) + 2;
  const std::string filler(4096 - seventeenLines - 10, '#');  // line 18 needs 65 bytes
  const int other = ::open(rig.Path.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::write(other, filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
  ::close(other);
  rig.OnPrinterWait = [&rig] {
    rig.CloseReader();
    rig.OnPrinterWait = nullptr;
  };
}

const FailureCase kFailures[] = {
    {"path in a missing folder",
     [](Rig& rig) { rig.Path = (rig.Dir / "absent" / "lpt1").string(); },
     "No such file or directory",
     [](Rig& rig) { std::filesystem::create_directory(rig.Dir / "absent"); }},
    {"path that is a folder", [](Rig& rig) { std::filesystem::create_directory(rig.Path); },
     "Is a directory", [](Rig& rig) { std::filesystem::remove(rig.Path); }},
    {"device with no space",
     [](Rig& rig) { std::filesystem::create_symlink("/dev/full", rig.Path); },
     "No space left on device", [](Rig& rig) { std::filesystem::remove(rig.Path); }},
    {"named pipe with no reader", [](Rig& rig) { ASSERT_EQ(::mkfifo(rig.Path.c_str(), 0600), 0); },
     "No such device or address", [](Rig& rig) { rig.OpenReader(); }},
    {"reader that closes mid-report", ReaderClosesMidReport, "Broken pipe",
     [](Rig& rig) {
       rig.OpenReader();
       Drain(rig.Reader);  // what the old reader left unread
     }},
};

// The screen of F4 with the example values, as a run without any printer failure leaves it.
std::string YearsExampleScreen() {
  DialogueSession s;
  s.Press(TestSupport::kF4).Type("699.21 100000 7.5\r");
  EXPECT_EQ(s.Run(), DialogueSession::End::KeysRanOut);
  return s.Dump();
}

TEST(PrinterFailure, ToldOnScreenDialogueGoesOnAndALaterReportSucceeds) {
  const std::string yearsScreen = YearsExampleScreen();
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.Name);
    Rig rig;
    c.Fault(rig);
    if (::testing::Test::HasFatalFailure()) return;

    DialogueSession s(rig.Path);
    s.Printer.SetWakeHook({-1, [&rig] {
                             if (rig.OnPrinterWait) rig.OnPrinterWait();
                             return true;
                           }});
    s.Press(TestSupport::kF1).Type("100000 7.5 30\r").Press(TestSupport::kF10);
    s.Then([&] {
      // The path may give up its middle to "..."; the reason always ends the message whole.
      const std::string shown = s.Work(5, 7, 64);
      const std::string message = shown.substr(0, shown.find_last_not_of(' ') + 1);
      EXPECT_TRUE(message.starts_with("Printer not ready: " + rig.Path.substr(0, 7))) << shown;
      EXPECT_TRUE(message.ends_with(rig.Path.substr(rig.Path.size() - 4) + ": " + c.Reason))
          << shown;
      EXPECT_EQ(s.WorkAttribute(5, 7, 64), 0x07);
      EXPECT_EQ(s.Work(5, 5, 30), "Enter Function Key to Continue");
      EXPECT_EQ(s.State.LastDetermined, Dialogue::Quantity::Payment);  // kept for the retry
      EXPECT_EQ(s.Console.PendingIoError, 0);
    });
    // The fault is still there: the next screen is whole, its fields read at once, and the
    // message went with the cleared window.
    s.Press(TestSupport::kF4).Type("699.21 100000 7.5\r");
    s.Then([&] {
      EXPECT_EQ(s.Dump(), yearsScreen);
      c.Remedy(rig);
    });
    s.Press(TestSupport::kF10);
    s.Then([&] {
      std::string expected;
      for (const std::string& line : Report::ReportLines(s.State.Loan, Report::ValueLine::Years)) {
        expected += line + "\r\n";
      }
      EXPECT_TRUE(rig.Printed() == expected) << "the report did not arrive whole";
      EXPECT_EQ(s.Dump(), yearsScreen);
      EXPECT_EQ(s.State.LastDetermined, Dialogue::Quantity::None);
    });
    s.Type("\x1b");

    EXPECT_EQ(s.Run(), DialogueSession::End::Closed);
    EXPECT_EQ(s.ExitCode, 0);
    EXPECT_EQ(s.Device.StepsRun(), 3u);
  }
}

// The report that failed is printed whole by the retry, still marking the line of the
// calculation before it, with the values the dialogue computed, and the retry blanks the
// message: the screen is the finished payment screen again.
TEST(PrinterFailure, RetryAfterTheFaultGoesPrintsTheMarkedReport) {
  Rig rig;
  rig.Path = (rig.Dir / "absent" / "lpt1").string();
  DialogueSession s(rig.Path);
  s.Press(TestSupport::kF1).Type("100000 7.5 30\r").Press(TestSupport::kF10);
  s.Then([&] { std::filesystem::create_directory(rig.Dir / "absent"); });
  s.Press(TestSupport::kF10);
  ASSERT_EQ(s.Run(), DialogueSession::End::KeysRanOut);
  EXPECT_EQ(ReadWhole(rig.Path), ReadFixture("after-f1.txt"));
  EXPECT_EQ(s.Dump(), TestSupport::ReadGolden("payment.ref"));
}

}  // namespace
