// The harness itself, checked against shell one-liners whose screen and modes are known: if
// these fail, an end-to-end failure elsewhere says nothing about the program under test.
#include "support/PtySession.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/VtScreen.h"

namespace TestSupport {
namespace {

PtySession::Options Shell(const std::string& script) {
  PtySession::Options options;
  options.Argv = {"/bin/sh", "-c", script};
  return options;
}

TEST(VtScreen, RebuildsPcAttributesFromColours) {
  struct Case {
    const char* Sgr;
    std::uint8_t Attribute;
  } cases[] = {
      {"0", 0x07},          // default colours read as light grey on black
      {"0;30;47", 0x70},    // black on light grey
      {"0;5;30;47", 0xF0},  // and blinking
      {"0;37;40", 0x07},    // light grey on black, named
      {"0;34;41", 0x41},    // ECMA-48 blue is PC 1, red is PC 4
      {"0;1;36;43", 0x6B},  // bold lifts cyan (PC 3) to 11; yellow is PC brown 6
  };
  for (const Case& c : cases) {
    VtScreen vt(80, 25);
    vt.Feed(std::string("\x1b[") + c.Sgr + "mX");
    EXPECT_EQ(vt.Attribute(1, 1), c.Attribute) << c.Sgr;
  }
}

TEST(VtScreen, ReadsTextAndCursorAt1BasedCells) {
  VtScreen vt(80, 25);
  vt.Feed(
      "\x1b[3;5Hab\xe2\x98\xba"
      "c\x1b[?25l");
  EXPECT_EQ(vt.Text(5, 3, 4),
            "ab\xe2\x98\xba"
            "c");
  EXPECT_EQ(vt.Text(1, 3, 2), "  ");
  EXPECT_EQ(vt.CursorColumn(), 9);
  EXPECT_EQ(vt.CursorRow(), 3);
  EXPECT_FALSE(vt.CursorVisible());
}

TEST(PtySession, SeesOutputAndExitCode) {
  PtySession session(Shell("printf '\\033[2;3Hhello'; exit 7"));
  EXPECT_TRUE(session.WaitForText(3, 2, "hello"));
  EXPECT_EQ(session.WaitExit(), 7);
  EXPECT_NE(session.Output().find("hello"), std::string::npos);
}

TEST(PtySession, DeliversTypedBytesAndReportsDeathBySignal) {
  PtySession session(Shell("read line; printf 'got:%s' \"$line\"; kill -TERM $$"));
  session.Send("abc\r");
  EXPECT_TRUE(
      session.WaitUntil([&] { return session.Output().find("got:abc") != std::string::npos; }));
  EXPECT_EQ(session.WaitExit(), 128 + SIGTERM);
}

TEST(PtySession, ModesOutliveTheProgram) {
  PtySession session(Shell("stty -echo -icanon"));
  ASSERT_EQ(session.WaitExit(), 0);
  const termios after = session.Modes();
  EXPECT_FALSE(SameModes(after, session.InitialModes()));
  EXPECT_EQ(after.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_NE(session.InitialModes().c_lflag & ECHO, 0u);
}

TEST(PtySession, ResizeReachesTheProgram) {
  // The shell waits in `wait`, which a trapped signal interrupts at once (a foreground sleep
  // would hold the trap back until it ends).
  PtySession session(
      Shell("trap 'stty size; kill $! 2>/dev/null; exit 0' WINCH; sleep 60 & printf ready; wait"));
  ASSERT_TRUE(session.WaitForText(1, 1, "ready"));
  session.Resize(90, 30);
  EXPECT_TRUE(
      session.WaitUntil([&] { return session.Output().find("30 90") != std::string::npos; }));
}

TEST(PtySession, CleanEnvironmentWithOverrides) {
  PtySession::Options options = Shell("printf '%s|%s|%s' \"$TERM\" \"$LANG\" \"$EXTRA\"");
  options.Term = "linux";
  options.Env = {"LANG=C", "EXTRA=1"};
  PtySession session(options);
  ASSERT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(session.Row(1).substr(0, 10), "linux|C|1 ");
}

// A program the kernel cannot start (missing, or of a format no handler runs, as an aarch64
// program is without an emulator registered) is reported at once with the reason.
TEST(PtySession, ProgramThatCannotStartThrowsWithTheReason) {
  const std::string notAProgram = testing::TempDir() + "pty_session_not_a_program";
  {
    std::ofstream file(notAProgram, std::ios::binary);
    file << "\x01\x02\x03\x04 neither a script nor an executable of this machine\n";
  }
  ASSERT_EQ(chmod(notAProgram.c_str(), 0755), 0);
  const struct {
    std::string Path;
    std::string Message;
  } cases[] = {
      {"/nonexistent/program", "cannot run /nonexistent/program: No such file or directory"},
      {notAProgram, "cannot run " + notAProgram + ": Exec format error"},
  };
  for (const auto& c : cases) {
    PtySession::Options options;
    options.Argv = {c.Path};
    try {
      PtySession session(options);
      ADD_FAILURE() << c.Path << " started";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
  }
  std::remove(notAProgram.c_str());
}

}  // namespace
}  // namespace TestSupport
