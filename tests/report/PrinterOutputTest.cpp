// The printer channel on real files, pipes and a pseudo-terminal: where "LPT1" points, what
// opening sends and what it never makes, partial writes, the wait bound and the wake hook, a
// reader that goes away, a report file deleted or replaced, and raw mode with flow control.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "report/PrinterOutput.h"
#include "report/ReportFixture.h"

namespace {

using namespace std::chrono_literals;
using TestSupport::ReadWhole;
using TestSupport::ScratchFolder;

// What HEARTHLEDGER_LPT1 makes of "LPT1": only the prefix "cups:" names a spooler queue.
TEST(PrinterChoice, SettingNamesAPathAQueueOrNothing) {
  using Report::PrinterKind;
  struct Case {
    std::optional<std::string> Setting;  // nullopt: not set at all
    PrinterKind Kind;
    std::string Name;
  };
  const Case cases[] = {
      {std::nullopt, PrinterKind::FirstFound, ""},
      {"", PrinterKind::FirstFound, ""},
      {"cups:office", PrinterKind::Queue, "office"},
      {"cups:", PrinterKind::Queue, ""},
      {"./cups:office", PrinterKind::Path, "./cups:office"},
      {"/dev/lp0", PrinterKind::Path, "/dev/lp0"},
      {"/tmp/a printer;rm -rf x", PrinterKind::Path, "/tmp/a printer;rm -rf x"},  // never a command
  };
  for (const Case& c : cases) {
    if (c.Setting) {
      ::setenv("HEARTHLEDGER_LPT1", c.Setting->c_str(), 1);
    } else {
      ::unsetenv("HEARTHLEDGER_LPT1");
    }
    const Report::PrinterChoice choice = Report::ChoosePrinter(Report::PrinterSetting());
    EXPECT_EQ(choice.Kind, c.Kind) << c.Setting.value_or("(unset)");
    EXPECT_EQ(choice.Name, c.Name) << c.Setting.value_or("(unset)");
  }
  ::unsetenv("HEARTHLEDGER_LPT1");
}

// Opening neither truncates nor writes; each run's lines are appended after the last one's.
TEST(PrinterOutput, OpeningSendsNothingAndLinesAreAppended) {
  ScratchFolder dir;
  const std::string path = dir / "lpt1.txt";
  {
    Report::PrinterOutput first(path);
    EXPECT_TRUE(first.Ready());
    EXPECT_EQ(ReadWhole(path), "");  // created, empty
    EXPECT_TRUE(first.WriteLine("earlier run"));
  }
  Report::PrinterOutput second(path);
  EXPECT_EQ(ReadWhole(path), "earlier run\r\n");
  EXPECT_TRUE(second.WriteLine(""));
  EXPECT_TRUE(second.WriteLine("next"));
  EXPECT_EQ(ReadWhole(path), "earlier run\r\n\r\nnext\r\n");
}

// A line far bigger than a pipe holds goes out in several partial writes, each waiting for the
// reader to make room, and arrives whole and in order.
TEST(PrinterOutput, PartialWritesContinueWithTheRest) {
  ScratchFolder dir;
  const std::string path = dir / "spool";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);

  std::string line(300000, 'x');
  line[0] = 'a';
  line.back() = 'z';
  std::string received;
  std::thread drain;
  {
    // The writer opens first: a pipe read with no writer at all would end at once.
    Report::PrinterOutput printer(path);
    drain = std::thread([&] {
      char buffer[8192];
      for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    });
    EXPECT_TRUE(printer.WriteLine(line)) << printer.Reason();
  }  // closing the writer ends the reader's loop even if the write failed
  drain.join();
  ::close(reader);
  EXPECT_TRUE(received == line + "\r\n") << received.size() << " bytes received";
}

// A reader that never reads: once the pipe is full, the line fails after the wait bound.
TEST(PrinterOutput, DeviceThatTakesNothingFailsAfterTheBound) {
  ScratchFolder dir;
  const std::string path = dir / "stalled";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);

  constexpr auto kBound = 200ms;
  Report::PrinterOutput printer(path, kBound);
  const std::string line(1000, 'x');
  bool failed = false;
  for (int i = 0; i < 20 && !failed; ++i) {
    const auto start = std::chrono::steady_clock::now();
    failed = !printer.WriteLine(line);
    if (failed) {
      const auto waited = std::chrono::steady_clock::now() - start;
      EXPECT_GE(waited, kBound);
      EXPECT_LT(waited, 4s);  // the given bound, not the default of 5 s
    }
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(printer.Reason(), "the printer does not take data");
  ::close(reader);
}

// A reader that went away gives "Broken pipe", and the program neither dies of SIGPIPE nor
// finds its signal mask, its SIGPIPE handling or a pending SIGPIPE changed.
TEST(PrinterOutput, ReaderGoneGivesBrokenPipeAndLeavesSigpipeAlone) {
  ScratchFolder dir;
  const std::string path = dir / "spool";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Report::PrinterOutput printer(path);
  ASSERT_TRUE(printer.Ready());
  ::close(reader);

  sigset_t maskBefore;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);
  EXPECT_FALSE(printer.WriteLine("lost"));
  EXPECT_EQ(printer.Reason(), "Broken pipe");

  sigset_t maskAfter;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
  EXPECT_EQ(sigismember(&maskAfter, SIGPIPE), sigismember(&maskBefore, SIGPIPE));
  sigset_t pending;
  ::sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  struct sigaction action {};
  ::sigaction(SIGPIPE, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

// Bytes from the master side of a pseudo-terminal, waiting at most bound for want of them.
std::string ReadMaster(int master, std::size_t want, std::chrono::milliseconds bound) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, n);
  }
  return got;
}

// A serial printer's line is made raw: CR LF reach the device as sent (a cooked line would
// turn LF into CR LF), and opening sends nothing.
TEST(PrinterOutput, TerminalDeviceIsMadeRaw) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);

  Report::PrinterOutput printer(slave);
  ASSERT_TRUE(printer.Ready()) << printer.Reason();
  EXPECT_EQ(ReadMaster(master, 1, 100ms), "");

  const int probe = ::open(slave.c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(probe, 0);
  termios modes{};
  ASSERT_EQ(::tcgetattr(probe, &modes), 0);
  EXPECT_EQ(modes.c_oflag & OPOST, 0u);
  ::close(probe);

  EXPECT_TRUE(printer.WriteLine("A\nB"));
  EXPECT_EQ(ReadMaster(master, 5, 5s), "A\nB\r\n");
  ::close(master);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Nothing is ever made in /dev, by its own path, by a path through another folder, or through
// a link that points there; a missing device there is "No such file or directory".
TEST(PrinterOutput, NothingIsMadeInDev) {
  ScratchFolder dir;
  const std::string device = "/dev/hl-unit-" + std::to_string(::getpid());
  const std::string viaLink = dir / "printer";
  ASSERT_EQ(::symlink(device.c_str(), viaLink.c_str()), 0);
  const std::string roundabout = (dir / "..").string() + "/.." + device;
  for (const std::string& path : {device, roundabout, viaLink}) {
    {
      Report::PrinterOutput printer(path);
      EXPECT_FALSE(printer.Ready()) << path;
      EXPECT_EQ(printer.Reason(), "No such file or directory");
      EXPECT_FALSE(Exists(device)) << path;
    }
    ::unlink(device.c_str());  // in case a run made one after all
  }
}

// Before each report a regular file that is no longer the one at its path is opened anew:
// deleted, or replaced by another. One still at its path goes on being appended to.
TEST(PrinterOutput, ReportFileNoLongerAtItsPathIsOpenedAnew) {
  struct Case {
    const char* Name;
    void (*Change)(const std::string& path, const std::string& other);
    const char* Expected;  // what the path holds after the second line
  } cases[] = {
      {"left alone", [](const std::string&, const std::string&) {}, "one\r\ntwo\r\n"},
      {"deleted", [](const std::string& path, const std::string&) { ::unlink(path.c_str()); },
       "two\r\n"},
      {"replaced",
       [](const std::string& path, const std::string& other) {
         std::ofstream(other) << "new\r\n";
         ::rename(other.c_str(), path.c_str());
       },
       "new\r\ntwo\r\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    const std::string path = dir / "loans.txt";
    Report::PrinterOutput printer(path);
    ASSERT_TRUE(printer.Ready()) << c.Name;
    EXPECT_TRUE(printer.WriteLine("one"));
    c.Change(path, dir / "other.txt");
    EXPECT_TRUE(printer.Ready()) << c.Name << ": " << printer.Reason();
    EXPECT_TRUE(printer.WriteLine("two"));
    EXPECT_EQ(ReadWhole(path), c.Expected) << c.Name;
  }
}

// A serial line is raw but keeps XON/XOFF as it had them, and gets its own modes back from
// RestoreModes (what a fatal signal runs) and from the destructor.
TEST(PrinterOutput, SerialLineKeepsFlowControlAndGetsItsModesBack) {
  for (const tcflag_t flow : {tcflag_t{IXON | IXOFF}, tcflag_t{IXON}, tcflag_t{0}}) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    const int line = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(line, 0);
    termios before{};
    ::tcgetattr(line, &before);
    before.c_iflag = (before.c_iflag & ~tcflag_t{IXON | IXOFF}) | flow;
    ::tcsetattr(line, TCSANOW, &before);
    ::tcgetattr(line, &before);
    const auto modesNow = [&] {
      termios now{};
      ::tcgetattr(line, &now);
      return now;
    };
    const auto same = [](const termios& a, const termios& b) {
      return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
             a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
    };
    {
      Report::PrinterOutput printer(slave);
      ASSERT_TRUE(printer.Ready()) << printer.Reason();
      EXPECT_FALSE(printer.SharesTerminal());
      const termios raw = modesNow();
      EXPECT_EQ(raw.c_oflag & OPOST, 0u) << flow;
      EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u) << flow;
      EXPECT_EQ(raw.c_iflag & (IXON | IXOFF), flow);
      printer.RestoreModes();
      EXPECT_TRUE(same(modesNow(), before)) << flow;
      ::tcsetattr(line, TCSANOW, &raw);  // raw again, for the destructor to undo
    }
    EXPECT_TRUE(same(modesNow(), before)) << flow;
    ::close(line);
    ::close(master);
  }
}

// A pipe whose reader never reads, filled up: a write to it has to wait.
struct FullPipe {
  explicit FullPipe(const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    Reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int filler = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ::fcntl(filler, F_SETPIPE_SZ, 4096);
    const std::string bytes(4096, 'f');
    while (::write(filler, bytes.data(), bytes.size()) > 0) {
    }
    ::close(filler);
  }
  ~FullPipe() { ::close(Reader); }
  int Reader = -1;
};

// The wake hook during a wait for the device: serviced when its descriptor is readable; "go
// on" keeps the wait to its bound and the device's reason, "stop" ends it with Stopped() and
// the last problem left as it was, long before a bound of a minute would.
TEST(PrinterOutput, WakeHookIsServicedDuringTheWaitAndCanStopIt) {
  for (const bool goOn : {true, false}) {
    ScratchFolder dir;
    const std::string path = dir / "stalled";
    FullPipe full(path);
    int wake[2];
    ASSERT_EQ(::pipe2(wake, O_NONBLOCK), 0);
    int serviced = 0;
    Report::PrinterOutput printer(path, goOn ? 300ms : 60s);
    printer.SetWakeHook({wake[0], [&] {
                           char byte;
                           while (::read(wake[0], &byte, 1) == 1) ++serviced;
                           return goOn;
                         }});
    ASSERT_EQ(::write(wake[1], "W", 1), 1);
    EXPECT_FALSE(printer.WriteLine("held"));
    EXPECT_EQ(serviced, 1);
    EXPECT_EQ(printer.Stopped(), !goOn);
    EXPECT_EQ(printer.Reason(), goOn ? "the printer does not take data" : "");
    ::close(wake[0]);
    ::close(wake[1]);
  }
}

}  // namespace
