// Printer failures seen from the dialogue: each fault is told on the screen at work-window row
// 7, the dialogue goes on with whole screens and fields that read correct numbers at once, and
// a later F10 prints the whole report once the fault is gone from the same path.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/Console.h"
#include "console/ScriptedConsole.h"
#include "dialogue/KeyLoop.h"
#include "dialogue/State.h"
#include "report/PrintReport.h"
#include "report/PrinterOutput.h"
#include "report/ReportFixture.h"

namespace {

using namespace std::chrono_literals;
using TestSupport::ReadFixture;
using TestSupport::ReadWhole;
using TestSupport::ScratchFolder;

using Console::kF1;
using Console::kF4;
using Console::kF10;

// Scripted keys with steps between them: a step runs when the dialogue asks for the first key
// queued after it, that is once everything before has been handled and shown.
class StagedConsole final : public Console::Device {
 public:
  void Press(Console::Key key) {
    Script.Press(key);
    ++Queued;
  }
  void Type(std::string_view bytes) {
    Script.Type(bytes);
    Queued += bytes.size();
  }
  void Then(std::function<void()> step) { Steps.emplace_back(Queued, std::move(step)); }

  bool WaitKey(Console::Key& key) override {
    while (NextStep < Steps.size() && Steps[NextStep].first == Taken) Steps[NextStep++].second();
    const bool got = Script.WaitKey(key);
    if (got) ++Taken;
    return got;
  }
  bool KeyReady() override { return Script.KeyReady(); }
  bool BreakPressed() override { return Script.BreakPressed(); }
  void DiscardKeys() override { Script.DiscardKeys(); }
  bool Show(const Console::Screen& screen) override { return Script.Show(screen); }

  std::size_t StepsRun() const { return NextStep; }

 private:
  Console::ScriptedConsole Script;
  std::size_t Queued = 0, Taken = 0, NextStep = 0;
  std::vector<std::pair<std::size_t, std::function<void()>>> Steps;
};

// Work-window (c, r) is screen (c + 6, r + 6).
std::string Work(const Console::TextConsole& con, int column, int row, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    text += static_cast<char>(con.Grid.At(c + 6, row + 6).Char);
  }
  return text;
}

bool ScreenShows(const Console::TextConsole& con, std::string_view text) {
  for (int row = 1; row <= Console::kRows; ++row) {
    std::string line;
    for (int c = 1; c <= Console::kColumns; ++c) line += static_cast<char>(con.Grid.At(c, row).Char);
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Bytes waiting in a pipe, read without waiting.
std::string Drain(int reader) {
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  return got;
}

// One fault at the printer's path and the way it goes away again.
struct Rig {
  ScratchFolder Dir;
  std::string Path = (Dir / "lpt1").string();
  int Reader = -1;
  std::thread Closer;
  ~Rig() {
    if (Closer.joinable()) Closer.join();
    if (Reader >= 0) ::close(Reader);
  }
  void OpenReader() {
    Reader = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);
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
// line 18 waits for room.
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
  const int waitFor = static_cast<int>(filler.size() + seventeenLines);
  rig.Closer = std::thread([&rig, waitFor] {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (int held = 0; held < waitFor && std::chrono::steady_clock::now() < deadline;) {
      ::ioctl(rig.Reader, FIONREAD, &held);
      std::this_thread::yield();
    }
    ::close(rig.Reader);
    rig.Reader = -1;
  });
}

const FailureCase kFailures[] = {
    {"path in a missing folder",
     [](Rig& rig) { rig.Path = (rig.Dir / "absent" / "lpt1").string(); },
     "No such file or directory",
     [](Rig& rig) { std::filesystem::create_directory(rig.Dir / "absent"); }},
    {"path that is a folder",
     [](Rig& rig) { std::filesystem::create_directory(rig.Path); },
     "Is a directory",
     [](Rig& rig) { std::filesystem::remove(rig.Path); }},
    {"device with no space",
     [](Rig& rig) { std::filesystem::create_symlink("/dev/full", rig.Path); },
     "No space left on device",
     [](Rig& rig) { std::filesystem::remove(rig.Path); }},
    {"named pipe with no reader",
     [](Rig& rig) { ASSERT_EQ(::mkfifo(rig.Path.c_str(), 0600), 0); },
     "No such device or address",
     [](Rig& rig) { rig.OpenReader(); }},
    {"reader that closes mid-report", ReaderClosesMidReport, "Broken pipe",
     [](Rig& rig) {
       rig.Closer.join();
       rig.OpenReader();
       Drain(rig.Reader);  // what the old reader left unread
     }},
};

TEST(PrinterFailure, ToldOnScreenDialogueGoesOnAndALaterReportSucceeds) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.Name);
    Rig rig;
    c.Fault(rig);
    if (::testing::Test::HasFatalFailure()) return;

    StagedConsole device;
    Console::TextConsole con(device);
    Report::PrinterOutput printer(rig.Path);
    Dialogue::State state;

    device.Press(kF1);
    device.Type("100000 7.5 30\r");
    device.Press(kF10);
    device.Then([&] {
      // The path may give up its middle to "..."; the reason always ends the message whole.
      const std::string shown = Work(con, 5, 7, 64);
      const std::string message = shown.substr(0, shown.find_last_not_of(' ') + 1);
      EXPECT_TRUE(message.starts_with("Printer not ready: " + rig.Path.substr(0, 7))) << shown;
      EXPECT_TRUE(message.ends_with(rig.Path.substr(rig.Path.size() - 4) + ": " + c.Reason))
          << shown;
      for (int column = 5; column < 5 + 64; ++column) {
        EXPECT_EQ(con.Grid.At(column + 6, 13).Attr, 0x07) << "column " << column;
      }
      EXPECT_EQ(Work(con, 5, 5, 30), "Enter Function Key to Continue");
      EXPECT_EQ(state.LastDetermined, 1);  // kept for the retry
      EXPECT_EQ(con.PendingIoError, 0);
    });
    // The fault is still there: the next screen is whole and its fields read at once.
    device.Press(kF4);
    device.Type("699.21 100000 7.5\r");
    device.Then([&] {
      EXPECT_EQ(Work(con, 1, 1, 57), "Determine -> Number of Years of Loan - typically 15 or 30");
      EXPECT_EQ(Work(con, 15, 9, 18), "Payment per month:");
      EXPECT_EQ(Work(con, 44, 9, 11), "$    699.21");
      EXPECT_EQ(Work(con, 44, 11, 11), "$ 100000.00");
      EXPECT_EQ(Work(con, 1, 15, 13), "Calculated ->");
      EXPECT_FALSE(ScreenShows(con, "Invalid"));
      c.Remedy(rig);
    });
    device.Press(kF10);
    device.Then([&] {
      std::string expected;
      for (const std::string& line : Report::ReportLines(state.Loan, 4)) expected += line + "\r\n";
      EXPECT_TRUE(rig.Printed() == expected) << "the report did not arrive whole";
      EXPECT_EQ(Work(con, 5, 7, 64), std::string(64, ' '));
      EXPECT_EQ(state.LastDetermined, 0);
    });
    device.Type("\x1b");

    EXPECT_EQ(Dialogue::Run(con, printer, state), 0);
    EXPECT_EQ(device.StepsRun(), 3u);
  }
}

// The report that failed is printed whole by the retry, still marking the line of the
// calculation before it, with the values the dialogue computed.
TEST(PrinterFailure, RetryAfterTheFaultGoesPrintsTheMarkedReport) {
  Rig rig;
  rig.Path = (rig.Dir / "absent" / "lpt1").string();
  StagedConsole device;
  Console::TextConsole con(device);
  Report::PrinterOutput printer(rig.Path);
  Dialogue::State state;

  device.Press(kF1);
  device.Type("100000 7.5 30\r");
  device.Press(kF10);
  device.Then([&] { std::filesystem::create_directory(rig.Dir / "absent"); });
  device.Press(kF10);
  device.Type("\x1b");
  EXPECT_EQ(Dialogue::Run(con, printer, state), 0);
  EXPECT_EQ(ReadWhole(rig.Path), ReadFixture("after-f1.txt"));
}

}  // namespace
