// PtySession: runs a program on a pseudo-terminal and reads its screen through a real terminal
// emulator (libvterm, behind VtScreen), the way a user's terminal would show it. The end-to-end
// tests drive the real binary with it: they send the bytes a terminal sends for a key and wait,
// with a generous bound, for what they expect to appear.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

class VtScreen;

class PtySession {
 public:
  struct Options {
    std::vector<std::string> Argv;  // Argv[0] is the program's path
    std::vector<std::string> Env;   // "NAME=value", added to a small clean environment
    int Columns = 80, Rows = 25;
    std::string Term = "xterm-256color";
    // Where standard error goes: the terminal when empty, else this file. The program writes
    // nothing there, but an emulator it runs under may (qemu tells of a core-dumping signal
    // there), which on a terminal that takes no output would hold the process up.
    std::string ErrorPath;
    // Resource limits set in the program before it starts: {RLIMIT_FSIZE, 1500} lets it
    // write files of at most 1500 bytes. Each sets the soft limit, within the hard one.
    struct Limit {
      int Resource;
      rlim_t Value;
    };
    std::vector<Limit> Limits;
    // The program leads a session of its own on the terminal; false leaves the terminal out
    // of that session (no controlling terminal), as a launcher that calls setsid() and hands
    // the terminal on does: the terminal's signal keys then reach no process.
    bool ControllingTerminal = true;
  };

  explicit PtySession(const Options& options);
  ~PtySession();  // kills the program if it still runs

  // Sends bytes as typed on the keyboard.
  void Send(std::string_view bytes);

  // Waits, reading the program's output into the emulator, until done() holds or the bound
  // passes. Returns whether it held.
  bool WaitUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds bound = std::chrono::seconds(20));
  // Waits until text stands at (column, row) of the screen (1-based, absolute).
  bool WaitForText(int column, int row, std::string_view text,
                   std::chrono::milliseconds bound = std::chrono::seconds(20));

  // The screen as the emulator shows it now, 1-based absolute cells.
  std::string Text(int column, int row, int length) const;  // ASCII; other glyphs as UTF-8
  std::string Row(int row) const;                           // the whole row
  // The PC attribute of a cell rebuilt from its colours: foreground, background and blink,
  // with palette index 0 as black and 7 as light grey (0x70: black on light grey).
  std::uint8_t Attribute(int column, int row) const;
  // Whether a cell is shown in reverse video, and whether it blinks.
  bool Reversed(int column, int row) const;
  bool Blinks(int column, int row) const;
  // Whether a cell is in the terminal's own default colours rather than named ones.
  bool DefaultColours(int column, int row) const;
  int CursorColumn() const;
  int CursorRow() const;
  // Whether the program left the cursor shown, and how many bells it has rung.
  bool CursorVisible() const;
  int Bells() const;

  // Every byte the program has written so far.
  const std::string& Output() const;

  // Waits for the program to end; its exit code, 128 + signal for a death by signal, or -1
  // if it did not end within the bound.
  int WaitExit(std::chrono::milliseconds bound = std::chrono::seconds(20));

  // The terminal's modes as the program left them (the slave side is kept open).
  termios Modes() const;
  // The modes when the session began, before the program ran.
  const termios& InitialModes() const;

  // Changes the terminal's size; the program gets SIGWINCH.
  void Resize(int columns, int rows);

  // Stops the terminal's output for the rest of the session, as Scroll Lock on the Linux
  // console does (tcflow TCOOFF): the program's writes wait, or are refused at once when
  // non-blocking.
  void HoldOutput();

  // Closes the terminal, as closing its window does: the program's side is hung up, and the
  // program gets SIGHUP unless it ignores it. Output that comes later is not read, and
  // nothing can be sent any more; WaitExit still waits for the program to end.
  void HangUp();

  pid_t Pid() const;
  // The terminal's foreground process group: under a shell, that of the job it runs there
  // (its first process's pid); -1 when there is none.
  pid_t ForegroundGroup() const;

 private:
  struct State;
  std::unique_ptr<State> S;
};

// True when two termios settings agree in the fields a program changes: the flags and the
// control characters.
bool SameModes(const termios& a, const termios& b);

}  // namespace TestSupport
