// The real program on a pseudo-terminal under stress: the break keys and Ctrl-Z after a long
// paste, every ending signal, a stop from outside, the break key while the terminal takes no
// output or is no controlling terminal, escape sequences far longer than any key, and keys
// whose bytes arrive apart. Work-window (c, r) is screen (c + 6, r + 6).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "e2e/ProgramSession.h"
#include "e2e/StalledPipe.h"
#include "report/ReportFixture.h"
#include "support/ProcessWait.h"
#include "support/PtySession.h"

namespace {

using Clock = std::chrono::steady_clock;
using TestSupport::ProgramOptions;
using TestSupport::PtySession;
using TestSupport::SameModes;
using TestSupport::WaitForTitle;
using TestSupport::WaitWork;
using namespace TestSupport::Keys;

constexpr int kPasteLength = 10000;

// The calculation screen of F1, its last label painted: the first field waits for typing.
bool WaitForPaymentFields(PtySession& session) {
  return WaitWork(session, 1, 1, "Determine -> Monthly Payment") &&
         WaitWork(session, 15, 15, "Number of years:");
}

// From the title screen to the first field of F1.
bool StartPayment(PtySession& session) {
  if (!WaitForTitle(session)) return false;
  session.Send(kF1);
  return WaitForPaymentFields(session);
}

bool AnyRowHas(const PtySession& session, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (session.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Our raw input mode: no line editing, no echo, the signal keys still on.
bool InRawMode(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO)) == 0 && (modes.c_lflag & ISIG) != 0;
}

// Waits for done() with a generous bound without reading the program's output, rechecking
// every 10 ms; PtySession's own waits read the output and so would let a stalled write go on.
bool WaitWithoutReading(const std::function<bool()>& done,
                        std::chrono::milliseconds bound = std::chrono::seconds(20)) {
  const auto deadline = Clock::now() + bound;
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    poll(nullptr, 0, 10);
  }
}

// True once the process has ended, leaving it to be reaped by WaitExit.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Whether the terminal is as the program found it: its modes, the cursor shown and autowrap
// on (the last word on wrap in the output turns it on).
bool GivenBack(const PtySession& session) {
  const std::string& out = session.Output();
  const std::size_t on = out.rfind("\x1b[?7h");
  const std::size_t off = out.rfind("\x1b[?7l");
  return SameModes(session.Modes(), session.InitialModes()) && session.CursorVisible() &&
         on != std::string::npos && (off == std::string::npos || on > off);
}

// How many times each paste is tried: a key lost after the paste shows only when its signal
// comes in the moment between the wait for input and the read, which a few tries always hit.
constexpr int kPasteRounds = 10;

// F1, a paste of 10,000 "1" into the loan amount field, then a key that raises a signal
// (sent with the paste, so it comes while the program still reads typed-ahead keys): the run
// ends at once, the modes as they were.
TEST(BreakAfterPaste, SignalKeysEndTheRunWhateverWasTypedAhead) {
  struct Case {
    const char* Name;
    const char* Key;
    int ExitCode;
  } cases[] = {
      {"Ctrl-C", "\x03", 255},
      {"Ctrl-\\", "\x1c", 128 + SIGQUIT},
  };
  for (const Case& c : cases) {
    for (int round = 1; round <= kPasteRounds; ++round) {
      PtySession session(ProgramOptions("/dev/null"));
      ASSERT_TRUE(StartPayment(session)) << c.Name;
      session.Send(std::string(kPasteLength, '1') + c.Key);
      ASSERT_EQ(session.WaitExit(), c.ExitCode) << c.Name << ", round " << round;
      EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes())) << c.Name;
      EXPECT_TRUE(session.CursorVisible()) << c.Name;
      if (c.ExitCode == 255) {
        EXPECT_TRUE(AnyRowHas(session, "^C")) << c.Name;
      }
    }
  }
}

// Ctrl-Z during the paste under a shell: the shell gets its modes back, and fg gives the
// program its raw modes and the whole screen again, round after round; the break key then
// still ends it.
TEST(BreakAfterPaste, CtrlZThenFgRepaintsInRawMode) {
  PtySession::Options options;
  options.Argv = {"/bin/sh", "-i"};
  options.Env = {"HEARTHLEDGER_LPT1=/dev/null"};
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText(1, 1, "$ "));
  const termios shellModes = session.Modes();
  session.Send(std::string(HEARTHLEDGER_PROGRAM) + "\r");
  ASSERT_TRUE(StartPayment(session));
  const termios programModes = session.Modes();
  ASSERT_TRUE(InRawMode(programModes));

  for (int round = 1; round <= kPasteRounds; ++round) {
    session.Send(std::string(kPasteLength, '1') + "\x1a");
    ASSERT_TRUE(session.WaitUntil([&] { return AnyRowHas(session, "Stopped"); }))
        << "round " << round;
    ASSERT_TRUE(session.WaitUntil([&] { return SameModes(session.Modes(), shellModes); }));

    session.Send("fg\r");
    // The program's modes, and painted whole again: the shell's lines are gone.
    ASSERT_TRUE(session.WaitUntil([&] {
      return SameModes(session.Modes(), programModes) && !AnyRowHas(session, "Stopped") &&
             !AnyRowHas(session, "$ fg");
    })) << "round "
        << round << ": raw " << InRawMode(session.Modes());
    ASSERT_TRUE(WaitForPaymentFields(session));
  }

  session.Send(kCtrlC);
  EXPECT_TRUE(session.WaitUntil([&] { return SameModes(session.Modes(), shellModes); }));
  EXPECT_TRUE(session.WaitUntil([&] { return AnyRowHas(session, "^C"); }));
}

// An ending signal while the terminal takes no output: the program is made to repaint until
// its writes block (the test reads nothing meanwhile), then gets the signal. It ends without
// the output being read, with the terminal's modes restored.
TEST(StalledOutput, EndingSignalsEndTheRunAndRestoreTheModes) {
  for (const int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    // Standard error off the terminal: only the program's own output is held up.
    PtySession::Options options = ProgramOptions("/dev/null");
    options.ErrorPath = "/dev/null";
    PtySession session(options);
    ASSERT_TRUE(WaitForTitle(session)) << sig;
    const pid_t pid = session.Pid();
    // The title screen shown, the program sleeps waiting for a key.
    ASSERT_TRUE(WaitWithoutReading([&] { return TestSupport::WaitsInPoll(pid); })) << sig;
    // Each SIGWINCH repaints the whole screen; a few dozen fill the terminal's buffers.
    ASSERT_TRUE(WaitWithoutReading([&] {
      kill(pid, SIGWINCH);
      return TestSupport::WaitsForTerminalRoom(pid);
    })) << sig;
    kill(pid, sig);
    EXPECT_TRUE(WaitWithoutReading([&] { return Ended(pid); })) << "signal " << sig;
    EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes())) << sig;
    EXPECT_EQ(session.WaitExit(), 128 + sig);
  }
}

// Every signal whose default action ends the process, sent with kill while the title screen
// waits for a key: the terminal is given back, and the program then ends by that very signal,
// so that its parent sees the true cause. Sanitizers keep their hands off the crash signals.
TEST(EndingSignals, GiveTheTerminalBackAndEndByTheSignal) {
  struct Case {
    std::string Name;
    int Signal;
  };
  std::vector<Case> cases = {
      {"SIGHUP", SIGHUP},       {"SIGQUIT", SIGQUIT}, {"SIGILL", SIGILL},
      {"SIGTRAP", SIGTRAP},     {"SIGABRT", SIGABRT}, {"SIGBUS", SIGBUS},
      {"SIGFPE", SIGFPE},       {"SIGUSR1", SIGUSR1}, {"SIGSEGV", SIGSEGV},
      {"SIGUSR2", SIGUSR2},     {"SIGPIPE", SIGPIPE}, {"SIGALRM", SIGALRM},
      {"SIGTERM", SIGTERM},     {"SIGXCPU", SIGXCPU}, {"SIGXFSZ", SIGXFSZ},
      {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGIO", SIGIO},
      {"SIGSYS", SIGSYS},
#ifdef SIGSTKFLT
      {"SIGSTKFLT", SIGSTKFLT},
#endif
#ifdef SIGPWR
      {"SIGPWR", SIGPWR},
#endif
  };
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    cases.push_back({"SIGRTMIN+" + std::to_string(sig - SIGRTMIN), sig});
  }
  const std::string noHandlers =
      "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
  for (const Case& c : cases) {
    PtySession::Options options = ProgramOptions("/dev/null");
    options.Env.push_back("ASAN_OPTIONS=" + noHandlers);
    options.Env.push_back("UBSAN_OPTIONS=" + noHandlers);
    // An emulator's own word on a core-dumping signal stays off the screen.
    options.ErrorPath = "/dev/null";
    PtySession session(options);
    ASSERT_TRUE(WaitForTitle(session)) << c.Name;
    ASSERT_FALSE(SameModes(session.Modes(), session.InitialModes())) << c.Name;
    // Sent once the title is painted whole and the program waits for a key: a signal in
    // the middle of a paint would cut a sequence short before the restore's.
    ASSERT_TRUE(session.WaitUntil([&] { return TestSupport::WaitsInPoll(session.Pid()); }))
        << c.Name;
    if (kill(session.Pid(), c.Signal) != 0) {
      // A user-mode emulator keeps the last real-time signals for itself: kill refuses them
      // as no signal of this system's (EINVAL), so no process can be ended by them here.
      ASSERT_EQ(errno, EINVAL) << c.Name << ": " << std::strerror(errno);
      std::printf("%s: kill says this system has no such signal; no ending by it to check\n",
                  c.Name.c_str());
      continue;
    }
    EXPECT_EQ(session.WaitExit(), 128 + c.Signal) << c.Name;
    EXPECT_TRUE(GivenBack(session)) << c.Name << ": raw " << InRawMode(session.Modes());
    // The screen stays, one row up: the prompt's new line under the key hints on row 25
    // scrolls it.
    EXPECT_TRUE(WaitWork(session, 1, 0, TestSupport::kTitlePrompt))
        << c.Name << ": the screen did not stay\n"
        << session.Row(6);
  }
}

// SIGSTOP from outside, which no handler sees, under a shell: the shell takes the terminal
// back in its own modes; after fg the program puts its modes back and paints the screen
// again, so a key acts at once and is not echoed. Bash is the shell because it puts its own
// modes back when a job stops, as interactive shells with line editing do (dash leaves the
// job's, reads nothing in them and ends).
TEST(StopFromOutside, FgPutsTheModesBackAndRepaints) {
  PtySession::Options options;
  options.Argv = {"/bin/bash", "--norc", "--noprofile", "--noediting", "-i"};
  options.Env = {"HEARTHLEDGER_LPT1=/dev/null", "PS1=$ "};
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText(1, 1, "$ "));
  const termios shellModes = session.Modes();
  session.Send(std::string(HEARTHLEDGER_PROGRAM) + "\r");
  ASSERT_TRUE(WaitForTitle(session));
  const termios programModes = session.Modes();
  ASSERT_TRUE(InRawMode(programModes));
  const pid_t job = session.ForegroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_NE(job, session.Pid()) << "the program does not run as a job of the shell";

  for (int round = 1; round <= 3; ++round) {
    kill(job, SIGSTOP);
    ASSERT_TRUE(session.WaitUntil([&] { return AnyRowHas(session, "Stopped"); }))
        << "round " << round;
    ASSERT_TRUE(session.WaitUntil([&] { return SameModes(session.Modes(), shellModes); }))
        << "round " << round << ": the shell did not take its modes back";
    session.Send("fg\r");
    EXPECT_TRUE(session.WaitUntil([&] {
      return SameModes(session.Modes(), programModes) && !AnyRowHas(session, "Stopped") &&
             !AnyRowHas(session, "$ fg");
    })) << "round "
        << round << ": raw " << InRawMode(session.Modes());
    ASSERT_TRUE(WaitForTitle(session)) << "round " << round;
  }
  // No Enter: in the shell's modes F1 would wait in the line for one.
  session.Send(kF1);
  EXPECT_TRUE(WaitForPaymentFields(session)) << session.Row(7);
  session.Send(kCtrlC);
  EXPECT_TRUE(session.WaitUntil([&] { return SameModes(session.Modes(), shellModes); }));
}

// The break key, typed or sent with kill, while the terminal's output is held (as Scroll Lock
// holds it on the Linux console) and a write of the program's waits for room: the run ends
// at once with 255 and the modes back, what the terminal cannot take dropped.
TEST(HeldOutput, TheBreakKeyEndsTheRunAtOnce) {
  struct Case {
    const char* Name;
    bool Typed;  // Ctrl-C on the keyboard, else SIGINT with kill
  } cases[] = {{"Ctrl-C", true}, {"kill -INT", false}};
  for (const Case& c : cases) {
    PtySession session(ProgramOptions("/dev/null"));
    ASSERT_TRUE(WaitForTitle(session)) << c.Name;
    session.HoldOutput();
    session.Send("x");  // the continue prompt is written over the title's
    const pid_t pid = session.Pid();
    ASSERT_TRUE(WaitWithoutReading([&] { return TestSupport::WaitsForTerminalRoom(pid); }))
        << c.Name;
    if (c.Typed) {
      session.Send(kCtrlC);
    } else {
      kill(pid, SIGINT);
    }
    EXPECT_EQ(session.WaitExit(), 255)
        << c.Name << ": the run did not end while the output was held";
    EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes())) << c.Name;
  }
}

// Started in a session of its own whose terminal is not its controlling one (a launcher that
// calls setsid() and hands the terminal on): the terminal raises no signal, and Ctrl-C is the
// break key all the same, on the title screen, in a field and during a stalled report.
TEST(NoControllingTerminal, CtrlCIsStillTheBreakKey) {
  TestSupport::ScratchFolder dir("hl-no-ctty");
  TestSupport::StalledPipe pipe(dir / "stalled");
  struct Case {
    const char* Name;
    std::string Printer;
    std::function<bool(PtySession&)> Reach;
  } cases[] = {
      {"title screen", "/dev/null", [](PtySession&) { return true; }},
      {"a field", "/dev/null", StartPayment},
      {"a stalled report", pipe.Path,
       [&](PtySession& s) {
         s.Send(kF10);
         return s.WaitUntil([&] { return TestSupport::PollsOn(s.Pid(), pipe.Path); });
       }},
  };
  for (const Case& c : cases) {
    PtySession::Options options = ProgramOptions(c.Printer);
    options.ControllingTerminal = false;
    PtySession session(options);
    ASSERT_TRUE(WaitForTitle(session)) << c.Name;
    ASSERT_TRUE(c.Reach(session)) << c.Name;
    session.Send(kCtrlC);
    EXPECT_EQ(session.WaitExit(), 255) << c.Name;
    EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes())) << c.Name;
    EXPECT_TRUE(AnyRowHas(session, "^C")) << c.Name;
  }
}

// ESC [, 200 digits and ~ are one unknown sequence: none of it reaches the field, and the
// number typed after it is taken alone.
TEST(LongSequence, IsDroppedWhole) {
  PtySession session(ProgramOptions("/dev/null"));
  ASSERT_TRUE(StartPayment(session));
  session.Send("\x1b[" + std::string(200, '1') + "~");
  session.Send("100000\r");
  EXPECT_TRUE(session.WaitUntil([&] {
    return session.Text(44 + 6, 11 + 6, 11) == "$ 100000.00" ||
           session.Output().find("Invalid") != std::string::npos;
  }));
  EXPECT_EQ(session.Text(44 + 6, 11 + 6, 11), "$ 100000.00");
  EXPECT_EQ(session.Output().find("Invalid"), std::string::npos);
}

// An unknown sequence far longer than any key is dropped whole, its final byte included,
// whichever form it takes: F2 typed after it is what the title screen acts on.
TEST(LongSequence, NoFormOfItBecomesAKey) {
  const std::string digits(100000, '1');
  struct Case {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"ESC O, digits, P", "\x1bO" + digits + "P"},
      {"ESC [, digits, P", "\x1b[" + digits + "P"},
      {"ESC [, digits, ~", "\x1b[" + digits + "~"},
  };
  for (const Case& c : cases) {
    PtySession session(ProgramOptions("/dev/null"));
    ASSERT_TRUE(WaitForTitle(session)) << c.Name;
    session.Send(c.Bytes);
    session.Send(kF2);
    EXPECT_TRUE(session.WaitUntil([&] { return AnyRowHas(session, "Determine -> "); })) << c.Name;
    EXPECT_TRUE(WaitWork(session, 1, 1, "Determine -> Loan Amount"))
        << c.Name << ": " << session.Row(7);
  }
}

// A function key whose bytes arrive apart, as over a slow link, is still that key: from the
// title screen it shows its calculation screen instead of ending the run as Esc. The gaps
// between the pieces are what is tested, so they are timed; a piece the test itself sent
// far later than meant says nothing and is tried again.
TEST(SplitKey, IsStillTheKey) {
  struct Case {
    const char* Name;
    std::vector<std::string> Pieces;
    int GapMs;
    const char* Heading;
  } cases[] = {
      {"F1 a byte at a time, 60 ms apart", {"\x1b", "O", "P"}, 60, "Determine -> Monthly Payment"},
      {"F1, its last byte half a second late", {"\x1bO", "P"}, 500, "Determine -> Monthly Payment"},
      {"rxvt's F2 split in its number", {"\x1b[1", "2~"}, 500, "Determine -> Loan Amount"},
  };
  constexpr int kTries = 5;
  constexpr auto kLate = std::chrono::milliseconds(30);
  for (const Case& c : cases) {
    bool sentOnTime = false;
    for (int attempt = 1; attempt <= kTries && !sentOnTime; ++attempt) {
      PtySession session(ProgramOptions("/dev/null"));
      ASSERT_TRUE(WaitForTitle(session)) << c.Name;
      sentOnTime = true;
      Clock::time_point last = Clock::now();
      for (std::size_t i = 0; i < c.Pieces.size(); ++i) {
        if (i > 0) {
          poll(nullptr, 0, c.GapMs);
          sentOnTime =
              sentOnTime && Clock::now() - last < std::chrono::milliseconds(c.GapMs) + kLate;
        }
        session.Send(c.Pieces[i]);
        last = Clock::now();
      }
      if (!sentOnTime) continue;
      EXPECT_TRUE(WaitWork(session, 1, 1, c.Heading))
          << c.Name << ": " << session.Row(7) << (Ended(session.Pid()) ? " (the run ended)" : "");
    }
    EXPECT_TRUE(sentOnTime) << c.Name << ": the pieces never went out on time in " << kTries
                            << " tries";
  }
}

}  // namespace
