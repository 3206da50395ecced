// The real program on a pseudo-terminal under stress: the break keys and Ctrl-Z after a long
// paste, the ending signals while the terminal takes no output, and an escape sequence far
// longer than any key. Work-window (c, r) is screen (c + 6, r + 6).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "e2e/ProgramSession.h"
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
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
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
    ASSERT_TRUE(session.WaitUntil([&] { return AnyRowHas(session, "Stopped"); })) << "round " << round;
    ASSERT_TRUE(session.WaitUntil([&] { return SameModes(session.Modes(), shellModes); }));

    session.Send("fg\r");
    // The program's modes, and painted whole again: the shell's lines are gone.
    ASSERT_TRUE(session.WaitUntil([&] {
      return SameModes(session.Modes(), programModes) && !AnyRowHas(session, "Stopped") &&
             !AnyRowHas(session, "$ fg");
    })) << "round " << round << ": raw " << InRawMode(session.Modes());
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

}  // namespace
