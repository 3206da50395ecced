// The printer channel on the devices "LPT1" can name, end to end on the real program: a
// missing device under /dev (or under a bind mount of it) is never created, the program's own
// terminal as printer keeps Ctrl-C and is repainted after a report, the break key, a resize
// and a hang-up reach a stalled printer, a serial line keeps its flow control and gets its
// modes back on every exit, a file size limit refuses a report without ending the run, and a
// report file deleted between two reports is made anew.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/ProgramSession.h"
#include "e2e/StalledPipe.h"
#include "report/ReportFixture.h"
#include "support/ProcessWait.h"
#include "support/PtySession.h"

namespace {

using TestSupport::CalculatePayment;
using TestSupport::PollsOn;
using TestSupport::ProgramOptions;
using TestSupport::PtySession;
using TestSupport::ReadFixture;
using TestSupport::ReadWhole;
using TestSupport::SameModes;
using TestSupport::ScratchFolder;
using TestSupport::StalledPipe;
using TestSupport::WaitForTitle;
using namespace TestSupport::Keys;

constexpr const char* kXoff = "\x13";
constexpr const char* kXon = "\x11";

// The after-f1 report as a second report prints it: the same lines with no mark.
std::string Unmarked(std::string report) {
  const std::string mark = "Calculated ->";
  const std::size_t at = report.find(mark);
  if (at != std::string::npos) report.replace(at, mark.size(), std::string(mark.size(), ' '));
  return report;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Removes path if a run left a regular file there; a device node is never touched.
void RemoveIfPlainFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

TEST(PrinterDeviceE2E, MissingDeviceUnderDevIsNeverCreated) {
  ASSERT_FALSE(Exists("/dev/lp0"))
      << "/dev/lp0 exists on this machine, so the default cannot be seen missing; run this "
         "test where it does not exist";
  const std::string named = "/dev/hl-" + std::to_string(::getpid());
  // With the setting unset the spooler is asked next: a client pointed at no scheduler.
  ScratchFolder noSpooler("hearthledger-no-cups");
  const std::vector<std::string> noScheduler = {"CUPS_SERVER=" + (noSpooler / "cups.sock").string(),
                                                "CUPS_SERVERROOT=" + noSpooler.Path.string(),
                                                "HOME=" + noSpooler.Path.string()};
  struct Case {
    std::optional<std::string> Setting;
    std::string Path;
    std::string Message;
  };
  const Case cases[] = {
      {named, named, "Printer not ready: " + named + ": No such file or directory"},
      {std::nullopt, "/dev/lp0", "Printer not ready: none found; set HEARTHLEDGER_LPT1=cups:QUEUE"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(Exists(c.Path)) << c.Path;
    {
      PtySession::Options options = ProgramOptions(c.Setting);
      options.Env.insert(options.Env.end(), noScheduler.begin(), noScheduler.end());
      PtySession session(options);
      ASSERT_TRUE(WaitForTitle(session)) << c.Path;
      EXPECT_FALSE(Exists(c.Path)) << c.Path << " was created at start-up";
      session.Send(kF10);
      EXPECT_TRUE(session.WaitForText(11, 13, c.Message)) << session.Row(13);
      session.Send(kEsc);
      EXPECT_EQ(session.WaitExit(), 0);
      EXPECT_FALSE(Exists(c.Path)) << c.Path << " was created";
    }
    RemoveIfPlainFile(c.Path);
  }
}

// A folder that is /dev under another name, a bind mount of it, is /dev all the same: nothing
// is created there either. The program runs in a mount namespace of its own in which /dev
// is mounted on a fresh folder; the folder is only ever removed with rmdir, which refuses a
// folder that still has /dev on it.
TEST(PrinterDeviceE2E, NothingIsCreatedInDevThroughABindMount) {
  char folder[] = "/tmp/hl-devbind-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string leaf = "hl-bound-" + std::to_string(::getpid());
  const std::string path = std::string(folder) + "/" + leaf;
  ASSERT_FALSE(Exists("/dev/" + leaf));
  PtySession::Options options = ProgramOptions(path);
  // As root a mount namespace is enough; otherwise a user namespace maps the user to root.
  const std::string unshare = ::getuid() == 0
                                  ? "unshare --mount --propagation private"
                                  : "unshare --mount --propagation private --map-root-user";
  options.Argv = {"/bin/sh", "-c",
                  "exec " + unshare + " /bin/sh -c 'mount --rbind /dev \"$1\" && exec \"$2\"' sh " +
                      folder + " " + HEARTHLEDGER_PROGRAM};
  {
    PtySession session(options);
    ASSERT_TRUE(WaitForTitle(session))
        << "no mount namespace with /dev on " << folder << ": " << session.Row(1) << session.Row(2);
    session.Send(kF10);
    EXPECT_TRUE(session.WaitUntil([&] {
      return session.Row(13).find(": No such file or directory") != std::string::npos;
    })) << session.Row(13);
    EXPECT_EQ(session.Text(11, 13, 19), "Printer not ready: ");
    session.Send(kEsc);
    EXPECT_EQ(session.WaitExit(), 0);
  }
  EXPECT_FALSE(Exists("/dev/" + leaf)) << "/dev/" << leaf << " was created";
  RemoveIfPlainFile("/dev/" + leaf);
  EXPECT_EQ(::rmdir(folder), 0) << folder;
}

// Every path of the program's own terminal: Ctrl-C still ends the run, so the terminal's
// signal characters were left on.
TEST(PrinterDeviceE2E, OwnTerminalAsPrinterKeepsTheBreakKey) {
  for (const char* path : {"/dev/tty", "/dev/stdout", "/proc/self/fd/0"}) {
    PtySession session(ProgramOptions(path));
    ASSERT_TRUE(WaitForTitle(session)) << path;
    EXPECT_NE(session.Modes().c_lflag & ISIG, 0u) << path;
    EXPECT_NE(session.Modes().c_oflag & OPOST, 0u) << path;
    session.Send(kCtrlC);
    EXPECT_EQ(session.WaitExit(), 255) << path;
  }
}

// The report goes out on the terminal itself, and the whole screen is painted again after it.
TEST(PrinterDeviceE2E, ReportOnTheOwnTerminalIsFollowedByAWholeRepaint) {
  PtySession session(ProgramOptions("/dev/tty"));
  ASSERT_TRUE(WaitForTitle(session));
  ASSERT_TRUE(CalculatePayment(session));
  ASSERT_TRUE(session.WaitForText(11, 11, "Enter Function Key to Continue"));
  std::array<std::string, 25> before;
  for (int row = 1; row <= 25; ++row) before[row - 1] = session.Row(row);

  const std::size_t sent = session.Output().size();
  session.Send(kF10);
  EXPECT_TRUE(session.WaitUntil([&] {
    return session.Output().find("Summary of the Home Loan", sent) != std::string::npos;
  }));
  const auto same = [&] {
    for (int row = 1; row <= 25; ++row) {
      if (session.Row(row) != before[row - 1]) return false;
    }
    return true;
  };
  EXPECT_TRUE(session.WaitUntil(same)) << session.Row(1) << "\n" << session.Row(13);
  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
}

// From the title screen, F10: the report waits for the printer at path, which takes nothing.
bool StartStalledReport(PtySession& session, const std::string& path) {
  if (!WaitForTitle(session)) return false;
  session.Send(kF10);
  return session.WaitUntil([&] { return PollsOn(session.Pid(), path); });
}

// Ctrl-C while a report waits for a stalled printer ends the run with 255 and does not wait
// for the printer's bound first: no "Printer not ready" comes before the "^C".
TEST(PrinterDeviceE2E, BreakKeyEndsTheWaitForAStalledPrinter) {
  ScratchFolder dir;
  StalledPipe pipe(dir / "stalled");
  PtySession session(ProgramOptions(pipe.Path));
  ASSERT_TRUE(StartStalledReport(session, pipe.Path));
  session.Send(kCtrlC);
  EXPECT_EQ(session.WaitExit(), 255);
  EXPECT_EQ(session.Output().find("Printer not ready"), std::string::npos) << session.Row(13);
  EXPECT_NE(session.Output().find("^C"), std::string::npos);
}

// A resize while a report waits for the printer is painted at once, the wait going on: too
// small shows the message, the full size the screen again.
TEST(PrinterDeviceE2E, ResizeDuringAStalledReportIsRepainted) {
  ScratchFolder dir;
  StalledPipe pipe(dir / "stalled");
  PtySession session(ProgramOptions(pipe.Path));
  ASSERT_TRUE(StartStalledReport(session, pipe.Path));

  session.Resize(60, 20);
  EXPECT_TRUE(session.WaitForText(1, 1, "Hearthledger needs a terminal of 80 columns"));
  // The message is drawn from within the report's wait, which the program then goes back to.
  EXPECT_TRUE(session.WaitUntil([&] { return PollsOn(session.Pid(), pipe.Path); }))
      << "the report no longer waits";
  session.Resize(80, 25);
  EXPECT_TRUE(WaitForTitle(session)) << session.Row(1);
  EXPECT_TRUE(session.WaitUntil([&] { return PollsOn(session.Pid(), pipe.Path); }))
      << "the report no longer waits";

  session.Send(kCtrlC);
  EXPECT_EQ(session.WaitExit(), 255);
}

// With SIGHUP ignored (as under nohup), the terminal closed while a report waits for a printer
// that takes nothing: the wait ends on the hang-up and so does the run. The printer catches
// up right after the hang-up, so a program still waiting would send it the report then.
TEST(PrinterDeviceE2E, HangUpEndsTheWaitForAStalledPrinter) {
  ScratchFolder dir;
  StalledPipe pipe(dir / "stalled");
  PtySession::Options options = ProgramOptions(pipe.Path);
  options.Argv = {"/bin/sh", "-c", std::string("trap '' HUP; exec ") + HEARTHLEDGER_PROGRAM};
  PtySession session(options);
  ASSERT_TRUE(StartStalledReport(session, pipe.Path));
  session.HangUp();
  std::string received;
  EXPECT_TRUE(session.WaitUntil([&] {
    received += TestSupport::Drain(pipe.Reader);
    return session.WaitExit(std::chrono::milliseconds(0)) >= 0;
  })) << "the run goes on after the hang-up";
  received += TestSupport::Drain(pipe.Reader);
  EXPECT_EQ(received.find_first_not_of(StalledPipe::kFiller), std::string::npos)
      << "the printer got " << received.size() << " bytes after the hang-up";
  EXPECT_EQ(session.WaitExit(), 255);
}

// A pseudo-terminal pair standing in for a serial printer's line. The test keeps the slave
// open, as a serial line stays, so its modes can be read after the program ends.
class SerialLine {
 public:
  SerialLine() {
    Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(Master, 0);
    EXPECT_EQ(::grantpt(Master), 0);
    EXPECT_EQ(::unlockpt(Master), 0);
    Path = ::ptsname(Master);
    Slave = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(Slave, 0);
    // Cooked, as a line is before anyone sets it up, with both directions of flow control.
    termios modes{};
    ::tcgetattr(Slave, &modes);
    modes.c_iflag |= IXON | IXOFF;
    ::tcsetattr(Slave, TCSANOW, &modes);
    Before = Modes();
  }
  ~SerialLine() {
    ::close(Slave);
    ::close(Master);
  }
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  termios Modes() const {
    termios modes{};
    ::tcgetattr(Slave, &modes);
    return modes;
  }
  // Whether the line takes output now; false while an XOFF holds it.
  bool Writable() const {
    pollfd out{Slave, POLLOUT, 0};
    return ::poll(&out, 1, 0) == 1;
  }
  // The printer's end: bytes sent as the printer would send them, and what reached it.
  void Send(const char* bytes) const { EXPECT_EQ(::write(Master, bytes, 1), 1); }
  std::string& Take() {
    char buffer[4096];
    for (ssize_t n; (n = ::read(Master, buffer, sizeof buffer)) > 0;) {
      Received.append(buffer, static_cast<std::size_t>(n));
    }
    return Received;
  }

  std::string Path;
  int Master = -1, Slave = -1;
  termios Before{};
  std::string Received;
};

// The line is raw but keeps XON/XOFF: while the printer holds it with XOFF nothing arrives,
// after XON the whole report does; after Esc the line has its own modes again.
TEST(PrinterDeviceE2E, SerialLineKeepsFlowControlThroughXoffAndXon) {
  SerialLine line;
  PtySession session(ProgramOptions(line.Path));
  ASSERT_TRUE(WaitForTitle(session));
  const termios raw = line.Modes();
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | IXOFF), IXON | IXOFF);
  ASSERT_TRUE(CalculatePayment(session));

  line.Send(kXoff);
  ASSERT_TRUE(session.WaitUntil([&] { return !line.Writable(); }));
  session.Send(kF10);
  ASSERT_TRUE(session.WaitUntil([&] { return PollsOn(session.Pid(), line.Path); }));
  EXPECT_EQ(line.Take(), "");

  line.Send(kXon);
  const std::string expected = ReadFixture("after-f1.txt");
  EXPECT_TRUE(session.WaitUntil([&] { return line.Take().size() >= expected.size(); }));
  EXPECT_TRUE(line.Take() == expected) << line.Take();
  EXPECT_EQ(session.Row(13).find("Printer not ready"), std::string::npos) << session.Row(13);

  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(SameModes(line.Modes(), line.Before));
}

// Esc, Ctrl-C and SIGTERM after a report, and Ctrl-C while the printer holds the report with
// XOFF: each ends the run with its code and leaves the line with the modes it had before.
TEST(PrinterDeviceE2E, SerialLineGetsItsModesBackOnEveryExit) {
  struct Case {
    const char* Name;
    bool Held;         // the printer has sent XOFF before F10: the report waits
    const char* Keys;  // nullptr: SIGTERM instead
    int ExitCode;
  } cases[] = {
      {"Esc", false, kEsc, 0},
      {"Ctrl-C", false, kCtrlC, 255},
      {"SIGTERM", false, nullptr, 128 + SIGTERM},
      {"Ctrl-C while held", true, kCtrlC, 255},
  };
  for (const Case& c : cases) {
    SerialLine line;
    PtySession session(ProgramOptions(line.Path));
    ASSERT_TRUE(WaitForTitle(session)) << c.Name;
    ASSERT_FALSE(SameModes(line.Modes(), line.Before)) << c.Name << ": the line was not made raw";
    if (c.Held) {
      line.Send(kXoff);
      ASSERT_TRUE(session.WaitUntil([&] { return !line.Writable(); })) << c.Name;
      session.Send(kF10);
      EXPECT_TRUE(session.WaitUntil([&] { return PollsOn(session.Pid(), line.Path); })) << c.Name;
    } else {
      session.Send(kF10);
      const std::string expected = ReadFixture("before-input.txt");
      EXPECT_TRUE(session.WaitUntil([&] { return line.Take().size() >= expected.size(); }))
          << c.Name;
    }
    if (c.Keys != nullptr) {
      session.Send(c.Keys);
    } else {
      ::kill(session.Pid(), SIGTERM);
    }
    EXPECT_EQ(session.WaitExit(), c.ExitCode) << c.Name;
    EXPECT_TRUE(SameModes(line.Modes(), line.Before)) << c.Name;
  }
}

// Under a file size limit (ulimit -f) with room for one report and a half, the second report
// is refused at the limit with the system's reason, and the run goes on in the program's
// modes: Esc still ends it with its closing screen.
TEST(PrinterDeviceE2E, AFileSizeLimitRefusesTheReportAndTheRunGoesOn) {
  // In /tmp whatever TMPDIR says: a short path, so that the whole message fits its row.
  ScratchFolder dir("hl", "/tmp");
  const std::string path = dir / "lpt1";
  const std::string report = ReadFixture("before-input.txt");
  const rlim_t limit = report.size() + report.size() / 2;
  PtySession::Options options = ProgramOptions(path);
  options.Limits = {{RLIMIT_FSIZE, limit}};
  PtySession session(options);
  ASSERT_TRUE(WaitForTitle(session));
  const termios programModes = session.Modes();
  session.Send(kF10);
  ASSERT_TRUE(session.WaitUntil([&] { return ReadWhole(path).size() >= report.size(); }));
  session.Send(kF10);
  EXPECT_TRUE(session.WaitForText(11, 13, "Printer not ready: " + path + ": File too large"))
      << session.Row(13);
  EXPECT_EQ(ReadWhole(path).size(), limit);
  EXPECT_TRUE(SameModes(session.Modes(), programModes));
  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes()));
}

// A report file deleted after a report: the next report makes it anew at the same path
// instead of going into the deleted one.
TEST(PrinterDeviceE2E, DeletedReportFileIsMadeAnew) {
  ScratchFolder dir;
  const std::string path = dir / "loans.txt";
  PtySession session(ProgramOptions(path));
  ASSERT_TRUE(WaitForTitle(session));
  ASSERT_TRUE(CalculatePayment(session));
  const std::string first = ReadFixture("after-f1.txt");
  session.Send(kF10);
  ASSERT_TRUE(session.WaitUntil([&] { return ReadWhole(path).size() >= first.size(); }));
  EXPECT_TRUE(ReadWhole(path) == first);

  ASSERT_EQ(::unlink(path.c_str()), 0);
  session.Send(kF10);
  const std::string second = Unmarked(first);
  EXPECT_TRUE(session.WaitUntil([&] { return ReadWhole(path).size() >= second.size(); }))
      << (Exists(path) ? "the file holds " + std::to_string(ReadWhole(path).size()) + " bytes"
                       : "no file at the path");
  EXPECT_TRUE(ReadWhole(path) == second) << ReadWhole(path);
  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
