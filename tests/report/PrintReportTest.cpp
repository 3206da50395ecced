// PrintReport over the printer channel and the console model: the bytes that reach a file,
// the line a failing report stops at, and the message the screen shows for a failure.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "console/Console.h"
#include "console/ScriptedConsole.h"
#include "report/PrintReport.h"
#include "report/ReportFixture.h"

namespace {

using namespace std::chrono_literals;
using namespace Arithmetic::Literals;
using TestSupport::ReadFixture;
using TestSupport::ReadWhole;
using TestSupport::ScratchFolder;

// The work window (7,7)-(74,24): its row 7 is screen row 13, its column 5 screen column 11.
constexpr int kMessageScreenRow = 13;
constexpr int kMessageScreenColumn = 11;
constexpr int kWindowRight = 74;

struct ReportScreen {
  ReportScreen() {
    Console::SetWindow(Con, 7, 7, kWindowRight, 24);
    Console::SetForeground(Con, 0);
    Console::SetBackground(Con, 7);  // 0x70, as the dialogue often leaves it
  }
  std::string Text(int column, int row, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(Con.Grid.At(c, row).Char);
    return text;
  }
  bool AllAttr(int column, int row, int length, std::uint8_t attr) const {
    for (int c = column; c < column + length; ++c) {
      if (Con.Grid.At(c, row).Attr != attr) return false;
    }
    return true;
  }
  Console::ScriptedConsole Device;
  Console::TextConsole Con{Device};
};

Arithmetic::LoanValues AfterF3() {
  Arithmetic::LoanValues v;
  v.Payment = 699.21_f80;
  v.LoanAmount = 100000;
  v.AnnualRate = 7.499973_f80;
  v.Years = 30;
  return v;
}

// A report after F3 marks the rate line with " %"; the report straight after it (the
// dialogue has cleared LastDetermined) is plain with "%". Both are appended to what the file
// held, and nothing else is sent.
TEST(PrintReport, TwoReportsAfterF3ReachTheFileExactly) {
  ScratchFolder dir;
  const std::string path = dir / "lpt1.txt";
  { std::ofstream(path, std::ios::binary) << "earlier run\r\n"; }
  ReportScreen screen;
  Report::PrinterOutput printer(path);
  EXPECT_TRUE(Report::PrintReport(screen.Con, printer, AfterF3(), 3));
  EXPECT_TRUE(Report::PrintReport(screen.Con, printer, AfterF3(), 0));
  EXPECT_EQ(ReadWhole(path), "earlier run\r\n" + ReadFixture("after-f3-twice.txt"));
}

// The message stands at work-window (5,7) in 0x07 up to the window's right edge, the long
// path shortened in its middle, and leaves the console's own error alone. A later report
// that goes out whole blanks it.
TEST(PrintReport, FailureMessageFitsTheWindowAndGoesOnSuccess) {
  ScratchFolder dir;
  const std::filesystem::path folder = dir / ("spool-" + std::string(60, 'q'));
  const std::string path = folder / "lpt1";
  ReportScreen screen;
  Report::PrinterOutput printer(path);

  EXPECT_FALSE(Report::PrintReport(screen.Con, printer, AfterF3(), 0));
  // 64 cells: 19 of "Printer not ready: ", 27 of the reason, 18 of the path with "...".
  const std::string message = "Printer not ready: " + path.substr(0, 7) + "..." +
                              path.substr(path.size() - 8) + ": No such file or directory";
  const int room = kWindowRight - kMessageScreenColumn + 1;  // 64
  EXPECT_EQ(screen.Text(kMessageScreenColumn, kMessageScreenRow, room), message);
  EXPECT_TRUE(screen.AllAttr(kMessageScreenColumn, kMessageScreenRow, room, 0x07));
  EXPECT_EQ(screen.Text(7, kMessageScreenRow, 4), "    ");
  EXPECT_EQ(screen.Text(7, kMessageScreenRow + 1, 68), std::string(68, ' '));  // nothing wrapped
  EXPECT_EQ(screen.Con.PendingIoError, 0);

  std::filesystem::create_directory(folder);
  EXPECT_TRUE(Report::PrintReport(screen.Con, printer, AfterF3(), 0));
  EXPECT_EQ(screen.Text(kMessageScreenColumn, kMessageScreenRow, room), std::string(room, ' '));
  EXPECT_EQ(ReadWhole(path).size(), ReadFixture("before-input.txt").size());
}

// A message too long for the room keeps "Printer not ready: " and the reason whole and gives
// up the middle of the path for "...", the path's end one character longer than its start. A
// message that fits is left whole; a reason too long even beside "..." is cut at the edge.
// The paths are relative and name a folder that is not there.
TEST(PrintReport, ALongPathGivesUpItsMiddleForTheReason) {
  struct Case {
    const char* Name;
    const char* Path;
    int WindowRight;  // the work window's right edge; 74 leaves 64 cells from column 5
    const char* Shown;
  };
  const Case cases[] = {
      {"fits exactly", "missing-folder/lpt", 74,
       "Printer not ready: missing-folder/lpt: No such file or directory"},
      {"one character too long", "missing-folder/lpt1", 74,
       "Printer not ready: missing...der/lpt1: No such file or directory"},
      {"much too long", "missing-folder-of-the-printer-spool/lpt1", 74,
       "Printer not ready: missing...ool/lpt1: No such file or directory"},
      {"a narrower window", "missing-folder/lpt1", 66,
       "Printer not ready: mis...lpt1: No such file or directory"},
      {"a reason too long beside \"...\"", "missing-folder/lpt1", 40,
       "Printer not ready: ...: No suc"},
  };
  for (const Case& c : cases) {
    ReportScreen screen;
    Console::SetWindow(screen.Con, 7, 7, c.WindowRight, 24);
    Report::PrinterOutput printer(c.Path);
    EXPECT_FALSE(Report::PrintReport(screen.Con, printer, {}, 0)) << c.Name;
    const int room = c.WindowRight - kMessageScreenColumn + 1;
    const std::string shown = c.Shown;
    ASSERT_LE(shown.size(), static_cast<std::size_t>(room)) << c.Name;
    EXPECT_EQ(screen.Text(kMessageScreenColumn, kMessageScreenRow, room),
              shown + std::string(room - shown.size(), ' '))
        << c.Name;
  }
}

// A shorter message replaces a longer one whole: the path is a named pipe with no reader at
// the first report ("No such device or address") and a folder at the second ("Is a
// directory").
TEST(PrintReport, AShorterMessageLeavesNothingOfTheLongerOne) {
  ScratchFolder dir("hl");  // a short path, so that both messages fit the window
  const std::string path = dir / "p";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  ReportScreen screen;
  Report::PrinterOutput printer(path);
  const int room = kWindowRight - kMessageScreenColumn + 1;  // 64
  const std::string longer = "Printer not ready: " + path + ": No such device or address";
  ASSERT_LE(longer.size(), static_cast<std::size_t>(room));

  EXPECT_FALSE(Report::PrintReport(screen.Con, printer, {}, 0));
  EXPECT_EQ(screen.Text(kMessageScreenColumn, kMessageScreenRow, room),
            longer + std::string(room - longer.size(), ' '));

  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_FALSE(Report::PrintReport(screen.Con, printer, {}, 0));
  const std::string shorter = "Printer not ready: " + path + ": Is a directory";
  EXPECT_EQ(screen.Text(kMessageScreenColumn, kMessageScreenRow, room),
            shorter + std::string(room - shorter.size(), ' '));
  EXPECT_TRUE(screen.AllAttr(kMessageScreenColumn, kMessageScreenRow, room, 0x07));
}

// Bytes waiting in a pipe, read without waiting.
std::string Drain(int reader) {
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  return got;
}

// A pipe that has room for lines 1 to 17 only: the report stops at line 18, sends nothing
// after it and does not send it again; the next report, once there is room, starts afresh
// from line 1.
TEST(PrintReport, StopsAtTheFailingLineAndTheNextStartsFromLineOne) {
  ScratchFolder dir;
  const std::string path = dir / "spool";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::fcntl(reader, F_SETPIPE_SZ, 4096), 4096);

  const std::string report = ReadFixture("before-input.txt");
  std::size_t seventeenLines = 0;
  for (int line = 0; line < 17; ++line) seventeenLines = report.find("\r\n", seventeenLines) + 2;
  const std::string filler(4096 - seventeenLines - 10, '#');  // line 18 needs 65 bytes
  {
    const int other = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_EQ(::write(other, filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    ::close(other);
  }

  ReportScreen screen;
  Report::PrinterOutput printer(path, 100ms);
  EXPECT_FALSE(Report::PrintReport(screen.Con, printer, {}, 0));
  const std::string shown = screen.Text(kMessageScreenColumn, kMessageScreenRow, 64);
  EXPECT_TRUE(shown.starts_with("Printer not ready: ")) << shown;
  EXPECT_TRUE(shown.ends_with("spool: the printer does not take data")) << shown;
  EXPECT_TRUE(Drain(reader) == filler + report.substr(0, seventeenLines));

  EXPECT_TRUE(Report::PrintReport(screen.Con, printer, {}, 0));
  EXPECT_TRUE(Drain(reader) == report);
  ::close(reader);
}

}  // namespace
