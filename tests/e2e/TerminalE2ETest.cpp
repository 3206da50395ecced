// The console on a real terminal, end to end: console_probe runs on a pseudo-terminal and
// its screen is read back through a terminal emulator. Cells, colours and glyphs; the bytes
// real terminals send for keys; the break key; the terminal's modes after every way of
// ending; a terminal too small; Ctrl-Z and fg under a shell; no terminal at all.
#include <signal.h>

#include <gtest/gtest.h>

#include "support/PtySession.h"

namespace {

using TestSupport::PtySession;
using TestSupport::SameModes;

std::string Probe() { return HEARTHLEDGER_CONSOLE_PROBE_PROGRAM; }

PtySession::Options ProbeOptions() {
  PtySession::Options options;
  options.Argv = {Probe()};
  return options;
}

// Waits for the probe's report of its count-th key.
bool WaitForKey(PtySession& session, int count, const std::string& what) {
  return session.WaitForText(1, 22, "key " + std::to_string(count) + ": " + what + " ");
}

// Waits for the probe's whole first screen: painted top to bottom, it is all there once the
// key line and the Z on row 24 are.
bool WaitForProbeScreen(PtySession& session) {
  return session.WaitUntil([&] {
    return session.Text(1, 1, 13) == "Console probe" && session.Text(1, 22, 12) == "key 0: none " &&
           session.Text(80, 24, 1) == "Z";
  });
}

TEST(TerminalScreen, CellsAttributesAndGlyphs) {
  struct Case {
    const char* Lang;
    const char* Glyphs;  // bytes C9 CD BB 01 82 E1 as the terminal shows them
  } cases[] = {
      {"LANG=C.UTF-8", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xe2\x98\xba\xc3\xa9\xc3\x9f"},
      {"LANG=C", "+=+@eB"},
  };
  for (const Case& c : cases) {
    PtySession::Options options = ProbeOptions();
    options.Env = {c.Lang};
    PtySession session(options);
    ASSERT_TRUE(WaitForKey(session, 0, "none")) << c.Lang << "\n" << session.Output();
    EXPECT_EQ(session.Text(1, 1, 13), "Console probe");
    EXPECT_EQ(session.Attribute(1, 1), 0x07);
    EXPECT_EQ(session.Text(10, 3, 13), "Black on grey");
    EXPECT_EQ(session.Attribute(10, 3), 0x70);
    EXPECT_EQ(session.Attribute(10, 4), 0xF0);
    EXPECT_EQ(session.Text(10, 5, 6), c.Glyphs) << c.Lang;
    // The work window is black on grey to its corners and not a cell beyond.
    EXPECT_EQ(session.Text(7, 7, 11), "Work window");
    EXPECT_EQ(session.Attribute(7, 7), 0x70);
    EXPECT_EQ(session.Attribute(74, 20), 0x70);
    EXPECT_EQ(session.Attribute(75, 20), 0x07);
    EXPECT_EQ(session.Attribute(6, 7), 0x07);
    EXPECT_EQ(session.Attribute(7, 21), 0x07);
    // The last column is written without the screen scrolling.
    EXPECT_EQ(session.Text(80, 24, 1), "Z");
    EXPECT_EQ(session.Text(1, 1, 13), "Console probe");
    EXPECT_EQ(session.CursorColumn(), 12);  // after "key 0: none"
    EXPECT_EQ(session.CursorRow(), 22);
    EXPECT_TRUE(session.CursorVisible());
    // No byte below 32 other than ESC, CR, LF and BEL ever reaches the terminal.
    for (const char ch : session.Output()) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte < 32) {
        EXPECT_TRUE(byte == 0x1B || byte == '\r' || byte == '\n' || byte == 7) << int(byte);
      }
    }
  }
}

TEST(TerminalScreen, BellRingsOncePerBellByte) {
  PtySession session(ProbeOptions());
  ASSERT_TRUE(WaitForKey(session, 0, "none"));
  session.Send("b");
  ASSERT_TRUE(WaitForKey(session, 1, "98"));
  EXPECT_TRUE(session.WaitUntil([&] { return session.Bells() == 2; }));
}

// A field waits for typing with the cursor in its box, though only MoveCursor put it there.
TEST(TerminalScreen, CursorMovedWithoutAWriteIsShownWhileWaitingForAKey) {
  PtySession session(ProbeOptions());
  ASSERT_TRUE(WaitForKey(session, 0, "none"));
  session.Send("m");
  ASSERT_TRUE(WaitForKey(session, 1, "109"));
  EXPECT_TRUE(session.WaitUntil([&] {
    return session.CursorColumn() == 30 && session.CursorRow() == 12;
  })) << session.CursorColumn()
      << "," << session.CursorRow();
  EXPECT_TRUE(session.CursorVisible());
}

// On a larger terminal the screen stands centred, margins in light grey on black, and a
// resize moves it to the middle of the new size.
TEST(TerminalScreen, LargerTerminalShowsTheScreenCentred) {
  PtySession::Options options = ProbeOptions();
  options.Columns = 100;
  options.Rows = 30;
  PtySession session(options);
  // 10 columns and 2 rows of margin: screen (c, r) is terminal (c + 10, r + 2).
  ASSERT_TRUE(session.WaitForText(11, 24, "key 0: none")) << session.Output();
  EXPECT_EQ(session.Text(11, 3, 13), "Console probe");
  EXPECT_EQ(session.Text(90, 26, 11), "Z          ");
  EXPECT_EQ(session.Attribute(20, 16), 0x70);  // the work window's corner, screen (10,14)
  for (const int row : {1, 2, 28, 29, 30}) EXPECT_EQ(session.Row(row), std::string(100, ' '));
  EXPECT_EQ(session.Text(1, 3, 10), std::string(10, ' '));
  EXPECT_EQ(session.Attribute(1, 1), 0x07);
  EXPECT_EQ(session.Attribute(100, 30), 0x07);
  session.Resize(120, 40);
  session.Send("x");
  ASSERT_TRUE(session.WaitForText(21, 29, "key 1: 120"));
  EXPECT_EQ(session.Text(27, 14, 11), "Work window");
  EXPECT_EQ(session.Text(1, 3, 20), std::string(20, ' '));
}

// Each terminal's bytes for a key, and what the probe must report for it.
struct KeyCase {
  const char* Name;
  const char* Bytes;
  const char* Report;
};
const KeyCase kKeyCases[] = {
    {"xterm F1", "\x1bOP", "0 59"},
    {"xterm F4", "\x1bOS", "0 62"},
    {"xterm F10", "\x1b[21~", "0 68"},
    {"xterm Shift-F1", "\x1b[1;2P", "0 59"},
    {"xterm Ctrl-F10", "\x1b[21;5~", "0 68"},
    {"xterm F11", "\x1b[23~", "0 133"},
    {"xterm F12", "\x1b[24~", "0 134"},
    {"Linux console F1", "\x1b[[A", "0 59"},
    {"Linux console F5", "\x1b[[E", "0 63"},
    {"rxvt F1", "\x1b[11~", "0 59"},
    {"rxvt Ctrl-F10", "\x1b[21^", "0 68"},
    {"VT220 F6", "\x1b[17~", "0 64"},
    {"up", "\x1b[A", "0 72"},
    {"application down", "\x1bOB", "0 80"},
    {"Ctrl-left", "\x1b[1;5D", "0 75"},
    {"home", "\x1b[H", "0 71"},
    {"end", "\x1b[4~", "0 79"},
    {"page up", "\x1b[5~", "0 73"},
    {"page down", "\x1b[6~", "0 81"},
    {"insert", "\x1b[2~", "0 82"},
    {"delete", "\x1b[3~", "0 83"},
    {"Esc alone", "\x1b", "27"},
    {"Backspace as DEL", "\x7f", "8"},
    {"Backspace as BS", "\x08", "8"},
    {"Enter as CR", "\r", "13"},
    {"Enter as LF", "\n", "13"},
    {"Tab", "\t", "9"},
    {"Ctrl-S", "\x13", "19"},
    {"unknown sequence, then x", "\x1b[99~x", "120"},
    {"Alt-x, then y", "\x1bxy", "121"},
    {"UTF-8 in code page 437", "\xc3\xa9", "130"},
    {"UTF-8 not in it, then z", "\xe2\x82\xacz", "122"},
};

TEST(TerminalKeys, EveryTerminalsFormWhateverTermSays) {
  for (const char* term : {"xterm-256color", "linux", "rxvt-unicode", "vt220"}) {
    PtySession::Options options = ProbeOptions();
    options.Term = term;
    PtySession session(options);
    ASSERT_TRUE(WaitForKey(session, 0, "none")) << term;
    int count = 0;
    for (const KeyCase& k : kKeyCases) {
      session.Send(k.Bytes);
      EXPECT_TRUE(WaitForKey(session, ++count, k.Report))
          << term << ": " << k.Name << " shows " << session.Row(22);
    }
  }
}

TEST(TerminalKeys, TypedLineEchoesCodePage437AndIgnoresOthers) {
  PtySession session(ProbeOptions());
  ASSERT_TRUE(WaitForKey(session, 0, "none"));
  session.Send("i");
  ASSERT_TRUE(WaitForKey(session, 1, "105"));
  session.Send(
      "a\xc3\xa9\xe2\x82\xac"
      "b");
  EXPECT_TRUE(session.WaitForText(10, 9,
                                  "a\xc3\xa9"
                                  "b"));
  EXPECT_EQ(session.Attribute(11, 9), 0x07);
  session.Send("\r");
  EXPECT_TRUE(session.WaitForText(1, 23,
                                  "line: a\xc3\xa9"
                                  "b "));
}

TEST(TerminalBreak, CtrlCEndsWith255AndCaretC) {
  PtySession session(ProbeOptions());
  ASSERT_TRUE(WaitForKey(session, 0, "none"));
  session.Send("\x03");
  EXPECT_EQ(session.WaitExit(), 255);
  EXPECT_EQ(session.Text(1, 22, 13), "key 0: none^C");
  // The last screen stays (no alternate screen) and the prompt comes below all of it: under
  // the "Z" on row 24, not on the row after "^C".
  EXPECT_EQ(session.Text(1, 1, 13), "Console probe");
  EXPECT_EQ(session.CursorRow(), 25);
  EXPECT_EQ(session.CursorColumn(), 1);
}

// Each way the program can end, and the exit code it ends with.
struct Ending {
  const char* Name;
  const char* Keys;  // typed to end it, or empty
  int Signal;        // sent to end it, or 0
  int ExitCode;
  bool ScreenStays;  // false where the runtime's own message scrolls it after the restore
};

TEST(TerminalRestore, ModesBackAfterEveryEnding) {
  const Ending endings[] = {
      {"normal end", "q", 0, 0, true},
      {"Ctrl-C", "\x03", 0, 255, true},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM, true},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP, true},
      {"SIGQUIT", "", SIGQUIT, 128 + SIGQUIT, true},
      {"Ctrl-\\", "\x1c", 0, 128 + SIGQUIT, true},
      {"uncaught exception", "t", 0, 128 + SIGABRT, false},
      {"crash", "s", 0, 128 + SIGSEGV, true},
  };
  for (const Ending& e : endings) {
    PtySession::Options options = ProbeOptions();
    // A sanitizer build would otherwise take SIGSEGV with a handler of its own first.
    options.Env = {"ASAN_OPTIONS=handle_segv=0"};
    // What an emulator tells of a core-dumping signal would scroll the screen under the
    // prompt's row, below the last screen.
    options.ErrorPath = "/dev/null";
    PtySession session(options);
    ASSERT_TRUE(WaitForKey(session, 0, "none")) << e.Name;
    ASSERT_FALSE(SameModes(session.Modes(), session.InitialModes())) << e.Name;
    if (*e.Keys != '\0') session.Send(e.Keys);
    if (e.Signal != 0) kill(session.Pid(), e.Signal);
    EXPECT_EQ(session.WaitExit(), e.ExitCode) << e.Name;
    EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes())) << e.Name;
    EXPECT_TRUE(session.CursorVisible()) << e.Name;
    if (e.ScreenStays) {
      EXPECT_EQ(session.Text(1, 1, 13), "Console probe") << e.Name;
    }
    const std::string& out = session.Output();
    EXPECT_NE(out.find("\x1b[0m\x1b[?25h\x1b[?7h"), std::string::npos) << e.Name;
  }
}

TEST(TerminalSize, TooSmallWaitsThenRedrawsWhenGrown) {
  PtySession::Options options = ProbeOptions();
  options.Rows = 24;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText(1, 1, "Console probe needs a terminal of 80 columns by 25 rows."))
      << session.Output();
  EXPECT_NE(session.Row(2).find("80 columns by 24 rows"), std::string::npos) << session.Row(2);
  EXPECT_NE(session.Output().find("\x1b[8;25;80t"), std::string::npos);
  session.Send("x");  // ignored while it is too small
  session.Resize(80, 25);
  ASSERT_TRUE(WaitForProbeScreen(session)) << session.Output();
  EXPECT_EQ(session.Attribute(74, 20), 0x70);
  // Shrunk again and grown again, nothing on the grid is lost.
  session.Resize(70, 25);
  ASSERT_TRUE(session.WaitForText(1, 1, "Console probe needs"));
  session.Resize(80, 25);
  ASSERT_TRUE(WaitForProbeScreen(session)) << session.Row(22);
  EXPECT_EQ(session.Text(10, 3, 13), "Black on grey");
  session.Send("\x03");
  EXPECT_EQ(session.WaitExit(), 255);
}

TEST(TerminalSize, CtrlCEndsTheWaitForALargerTerminal) {
  PtySession::Options options = ProbeOptions();
  options.Rows = 24;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText(1, 1, "Console probe needs"));
  session.Send("\x03");
  EXPECT_EQ(session.WaitExit(), 255);
  EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes()));
}

TEST(TerminalSuspend, CtrlZRestoresAndFgRedraws) {
  PtySession::Options options;
  options.Argv = {"/bin/sh", "-i"};
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText(1, 1, "$ "));
  const termios shellModes = session.Modes();
  session.Send(Probe() + "\r");
  ASSERT_TRUE(WaitForKey(session, 0, "none"));
  ASSERT_FALSE(SameModes(session.Modes(), shellModes));

  session.Send("\x1a");
  // Stopped: the shell has the terminal back in the modes it had, cursor shown.
  EXPECT_TRUE(session.WaitUntil([&] { return SameModes(session.Modes(), shellModes); }));
  EXPECT_TRUE(
      session.WaitUntil([&] { return session.Output().find("Stopped") != std::string::npos; }));
  EXPECT_TRUE(session.CursorVisible());
  // The shell wrote below the probe's last row, the "Z" on row 24 (a row or two higher once
  // the shell's lines have scrolled the screen).
  int lastRow = 0, stoppedRow = 0;
  for (int row = 1; row <= 25; ++row) {
    if (session.Text(80, row, 1) == "Z") lastRow = row;
    if (session.Row(row).find("Stopped") != std::string::npos) stoppedRow = row;
  }
  EXPECT_GT(lastRow, 0);
  EXPECT_GT(stoppedRow, lastRow);

  session.Send("fg\r");
  // The whole screen again, painted top to bottom: the shell's lines are gone.
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Row(23) == std::string(80, ' ') && session.Row(24) == std::string(79, ' ') + "Z";
  })) << session.Row(23);
  EXPECT_EQ(session.Text(1, 1, 13), "Console probe");
  EXPECT_TRUE(session.WaitForText(1, 22, "key 0: none"));
  EXPECT_EQ(session.Attribute(74, 20), 0x70);
  EXPECT_FALSE(SameModes(session.Modes(), shellModes));
  session.Send("x");
  EXPECT_TRUE(WaitForKey(session, 1, "120"));
  session.Send("q");
  EXPECT_TRUE(session.WaitUntil([&] { return SameModes(session.Modes(), shellModes); }));
}

TEST(TerminalProblem, NoUsableTerminalExitsWithOneLine) {
  struct Case {
    const char* Redirect;
    const char* Term;
    const char* Message;
  } cases[] = {
      {">/dev/null", "xterm", "console_probe: standard output is not a terminal"},
      {"</dev/null", "xterm", "console_probe: standard input is not a terminal"},
      {"", "", "console_probe: TERM is not set"},
      {"", "dumb", "console_probe: the terminal (TERM=dumb) cannot place the cursor"},
  };
  for (const Case& c : cases) {
    PtySession::Options options;
    options.Argv = {"/bin/sh", "-c", Probe() + " " + c.Redirect + "; echo \"status=$?\""};
    options.Term = c.Term;
    PtySession session(options);
    EXPECT_EQ(session.WaitExit(), 0);
    EXPECT_EQ(session.Row(1).substr(0, std::string(c.Message).size()), c.Message)
        << session.Output();
    EXPECT_EQ(session.Row(2).substr(0, 8), "status=1") << session.Output();
    // Nothing but the message and the shell's echo: no escape sequence reached the terminal.
    EXPECT_EQ(session.Output().find('\x1b'), std::string::npos);
    EXPECT_TRUE(SameModes(session.Modes(), session.InitialModes()));
  }
}

}  // namespace
