// PrintReport over the printer channel: the bytes that reach a file, the line a failing report
// stops at, and the outcome it gives for a whole report, a failure and a stop.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "arithmetic/Float80Literal.h"
#include "report/PrintReport.h"
#include "report/ReportFixture.h"

namespace {

using namespace std::chrono_literals;
using namespace Arithmetic::Literals;
using Report::ReportEnd;
using TestSupport::Drain;
using TestSupport::ReadFixture;
using TestSupport::ReadWhole;
using TestSupport::ScratchFolder;

Arithmetic::LoanValues AfterF3() {
  Arithmetic::LoanValues v;
  v.Payment = 699.21_f80;
  v.LoanAmount = 100000;
  v.AnnualRate = 7.499973_f80;
  v.Years = 30;
  return v;
}

// A report after F3 marks the rate line with " %"; the report straight after it (the
// dialogue has cleared the mark) is plain with "%". Both are appended to what the file
// held, and nothing else is sent.
TEST(PrintReport, TwoReportsAfterF3ReachTheFileExactly) {
  ScratchFolder dir;
  const std::string path = dir / "lpt1.txt";
  { std::ofstream(path, std::ios::binary) << "earlier run\r\n"; }
  Report::PrinterOutput printer(path);
  EXPECT_EQ(Report::PrintReport(printer, AfterF3(), Report::ValueLine::AnnualRate).End,
            ReportEnd::Whole);
  EXPECT_EQ(Report::PrintReport(printer, AfterF3(), std::nullopt).End, ReportEnd::Whole);
  EXPECT_EQ(ReadWhole(path), "earlier run\r\n" + ReadFixture("after-f3-twice.txt"));
}

// A device that cannot be opened gives the failure with the path and the system's reason
// apart, sends nothing, and the same printer prints whole once the folder is there.
TEST(PrintReport, AFailureGivesThePathAndTheReason) {
  ScratchFolder dir;
  const std::filesystem::path folder = dir / "spool";
  const std::string path = folder / "lpt1";
  Report::PrinterOutput printer(path);

  const Report::ReportOutcome failed = Report::PrintReport(printer, AfterF3(), std::nullopt);
  EXPECT_EQ(failed.End, ReportEnd::Failed);
  EXPECT_EQ(failed.Path, path);
  EXPECT_EQ(failed.Reason, "No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(path));

  std::filesystem::create_directory(folder);
  const Report::ReportOutcome whole = Report::PrintReport(printer, {}, std::nullopt);
  EXPECT_EQ(whole.End, ReportEnd::Whole);
  EXPECT_EQ(whole.Path, "");
  EXPECT_EQ(whole.Reason, "");
  EXPECT_EQ(ReadWhole(path), ReadFixture("before-input.txt"));
}

// A named pipe of 4096 bytes that already holds so much that lines 1 to 17 of a report fit
// beside it and line 18 does not. Reader is its open read end.
struct PipeFullAtLine18 {
  explicit PipeFullAtLine18(const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    Reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(Reader, 0);
    EXPECT_EQ(::fcntl(Reader, F_SETPIPE_SZ, 4096), 4096);
    const std::string report = ReadFixture("before-input.txt");
    for (int line = 0; line < 17; ++line) SeventeenLines = report.find("\r\n", SeventeenLines) + 2;
    Filler = std::string(4096 - SeventeenLines - 10, '#');  // line 18 needs 65 bytes
    const int other = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_EQ(::write(other, Filler.data(), Filler.size()), static_cast<ssize_t>(Filler.size()));
    ::close(other);
  }
  ~PipeFullAtLine18() { ::close(Reader); }
  int Reader = -1;
  std::size_t SeventeenLines = 0;  // the bytes of lines 1 to 17, line ends included
  std::string Filler;
};

// A pipe that has room for lines 1 to 17 only: the report stops at line 18, sends nothing
// after it and does not send it again; the next report, once there is room, starts afresh
// from line 1.
TEST(PrintReport, StopsAtTheFailingLineAndTheNextStartsFromLineOne) {
  ScratchFolder dir;
  const std::string path = dir / "spool";
  PipeFullAtLine18 pipe(path);
  const std::string report = ReadFixture("before-input.txt");

  Report::PrinterOutput printer(path, 100ms);
  const Report::ReportOutcome failed = Report::PrintReport(printer, {}, std::nullopt);
  EXPECT_EQ(failed.End, ReportEnd::Failed);
  EXPECT_EQ(failed.Reason, "the printer does not take data");
  EXPECT_TRUE(Drain(pipe.Reader) == pipe.Filler + report.substr(0, pipe.SeventeenLines));

  EXPECT_EQ(Report::PrintReport(printer, {}, std::nullopt).End, ReportEnd::Whole);
  EXPECT_TRUE(Drain(pipe.Reader) == report);
}

// The break key, seen by the wake hook while line 18 waits for room, stops the report: the
// outcome is Stopped, not a failure to tell, and nothing more is sent.
TEST(PrintReport, TheWakeHookSayingStopGivesStopped) {
  ScratchFolder dir;
  const std::string path = dir / "spool";
  PipeFullAtLine18 pipe(path);
  Report::PrinterOutput printer(path, 60s);
  printer.SetWakeHook({-1, [] { return false; }});

  const Report::ReportOutcome stopped = Report::PrintReport(printer, {}, std::nullopt);
  EXPECT_EQ(stopped.End, ReportEnd::Stopped);
  EXPECT_EQ(stopped.Reason, "");
  const std::string report = ReadFixture("before-input.txt");
  EXPECT_TRUE(Drain(pipe.Reader) == pipe.Filler + report.substr(0, pipe.SeventeenLines));
}

}  // namespace
