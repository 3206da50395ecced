// The real terminal as the console's Device: its modes, the wait for keys, the size check and
// the painting. What signal handlers reach (the saved and raw modes, the break flag, the
// self-pipe, the exit sequence) is in TerminalSignals, which this file drives: it keeps the
// exit sequence up to date with the screen as painted, and acts in normal code on what the
// handlers noted. Every return from a stop, Ctrl-Z or a SIGSTOP from outside, puts the
// program's modes back and repaints; all drawing is done with the bytes the renderer makes.
//
// Input is read only once poll() has said it is there, and a read never waits (VMIN=0,
// VTIME=0): the signal keys flush the terminal's input queue, so what poll() saw may be gone
// by the read, and a read that waited would sit there with the signal's work undone.
#include "console/Terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>

#include "console/ColourChoice.h"
#include "console/KeyDecoder.h"
#include "console/Renderer.h"
#include "console/TerminalSignals.h"

namespace Console {

// What only normal code touches: the Terminal's calls and the helpers below.
struct TerminalState {
  bool Utf8 = false;
  // The terminal is the session's controlling terminal, so Ctrl-C raises SIGINT. Where it is
  // not (a launcher that calls setsid() and hands the terminal on), no process would get the
  // signal: the signal keys are then off and Ctrl-C is read as a byte.
  bool Controlling = true;
  char BreakByte = 3;  // the terminal's interrupt character, Ctrl-C unless changed
  bool TooSmall = false;
  bool AskedResize = false;
  bool MessageShown = false;    // the "too small" message is what the terminal shows
  PaintState Painted;           // also the terminal's size as last read, in Columns and Rows
  Screen Latest;                // the last screen handed to Show
  std::string Input;            // bytes read and not yet decoded into keys
  bool InSequenceTail = false;  // dropping the rest of a sequence longer than any key
  std::deque<Key> Keys;
  std::string NeedsSize;  // the first line of the "too small" message
};

namespace {

// How long the next byte may take after an ESC before the ESC is Esc: 100 ms, what vim
// waits (ttimeoutlen) and its users use over remote logins, short enough that Esc itself
// still ends the run at once to the eye. Once a key's sequence has begun (ESC [ or ESC O, or
// part of a UTF-8 character) no key of its own is held up by waiting, so the rest may take
// as long as ncurses allows by default (ESCDELAY, 1 s) before what came is dropped: a key
// split in transit over a slow link is still that key. The man page says both.
constexpr int kEscWaitMs = 100;
constexpr int kSequenceWaitMs = 1000;
// How long a terminal asked to resize itself may take to do so.
constexpr int kResizeWaitMs = 150;

// Raw input with signals kept: no echo, no line editing, CR not turned into LF, Ctrl-S and
// Ctrl-Q delivered as keys; Ctrl-C, Ctrl-Z and Ctrl-\ still raise their signals on the
// controlling terminal. On another terminal they would raise none (the line discipline
// swallows them), so there the signal keys are off and they arrive as bytes. A read returns
// at once with what there is, nothing included (VMIN=0, VTIME=0).
termios RawModes(const termios& saved, bool controlling) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  if (controlling) {
    raw.c_lflag |= ISIG;
  } else {
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void EnterMode() {
  Signals::ApplyModes();
  Signals::WriteAll(kWrapOff);
}

// Prepares the exit sequence for the screen as painted, so that a handler only has to send
// it: the reset, then the cursor to the start of the prompt's row (scrolling when that row is
// past the terminal's bottom).
void UpdateExitSequence(const TerminalState& t) {
  // After the message the cursor stands at its end: the prompt starts on the next line.
  const int promptRow =
      PromptRow(t.Painted.Shown) + ScreenOffset(t.Painted.Columns, t.Painted.Rows).Rows;
  const std::string bytes =
      t.MessageShown ? std::string(kExitReset) + "\r\n" : ExitSequence(promptRow, t.Painted.Rows);
  Signals::SetExitSequence(bytes);
}

void ReadSize(TerminalState& t) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    t.Painted.Columns = size.ws_col;
    t.Painted.Rows = size.ws_row;
  }
  t.TooSmall = t.Painted.Columns < kColumns || t.Painted.Rows < kRows;
}

void ShowTooSmall(TerminalState& t) {
  std::string text(kTextPage);
  text += t.NeedsSize + "\r\n";
  text += "This one has " + std::to_string(t.Painted.Columns) + " columns by " +
          std::to_string(t.Painted.Rows) +
          " rows: please make it larger (Ctrl-C ends the program).";
  Signals::WriteAll(text);
  t.MessageShown = true;
  t.Painted.Whole = true;
  UpdateExitSequence(t);
}

bool Repaint(TerminalState& t) {
  t.MessageShown = false;
  const bool written = Signals::WriteAll(Paint(t.Painted, t.Latest, t.Utf8));
  UpdateExitSequence(t);
  // A terminal that no longer takes output is gone (hung up with SIGHUP ignored, say): the
  // run ends as on the break key rather than going on writing into nothing.
  if (!written) Signals::NoteBreak();
  return written;
}

// After a resize (or on taking the terminal back): the whole screen again from the grid,
// or the message when it no longer fits.
void Refit(TerminalState& t) {
  ReadSize(t);
  t.Painted.Whole = true;
  if (t.TooSmall) {
    ShowTooSmall(t);
  } else {
    Repaint(t);
  }
}

// Acts on what the signal handlers have noted; never waits.
void ServiceSignals(TerminalState& t) {
  const Signals::Notes notes = Signals::TakeNotes();
  // A stop that no handler saw (SIGSTOP) left the modes as the shell set them meanwhile.
  if (notes.Continued) EnterMode();
  if (notes.Resized || notes.Continued) Refit(t);
}

// Turns the bytes read into keys. A sequence longer than any key is dropped to its end, which
// may come in a later read; once the wait for more has passed (final), what follows is keys.
void DecodeInput(TerminalState& t, bool final) {
  while (!t.Input.empty()) {
    const Decoded d =
        t.InSequenceTail ? DecodeSequenceTail(t.Input) : DecodeKey(t.Input, t.Utf8, final);
    if (d.What == Decoded::Outcome::NeedMore) break;
    if (d.What == Decoded::Outcome::Got) t.Keys.push_back(d.Got);
    t.InSequenceTail = d.What == Decoded::Outcome::Overlong;
    t.Input.erase(0, static_cast<std::size_t>(d.Used));
  }
  if (final) t.InSequenceTail = false;
}

// Reads what stdin has, never waiting; revents are what poll() said of it. False when the
// terminal is gone: a read error (EIO once a pseudo-terminal's other side has closed), or
// nothing to read on a hang-up. Nothing to read otherwise is no hang-up: a signal key has
// flushed what poll() saw. Where the terminal is not the controlling one, its interrupt
// character is the break key here, as SIGINT would be, and the bytes from it on are dropped
// as the signal would flush them.
bool ReadInput(TerminalState& t, short revents) {
  char bytes[256];
  const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n > 0) {
    std::size_t kept = static_cast<std::size_t>(n);
    if (!t.Controlling) {
      const void* breakAt = std::memchr(bytes, t.BreakByte, kept);
      if (breakAt != nullptr) {
        kept = static_cast<std::size_t>(static_cast<const char*>(breakAt) - bytes);
        Signals::NoteBreak();
      }
    }
    if (!t.TooSmall) t.Input.append(bytes, kept);
    return true;
  }
  if (n == 0) return (revents & POLLHUP) == 0;
  return errno == EINTR || errno == EAGAIN;
}

// One wait in poll() on the keyboard and the self-pipe, up to timeoutMs (-1: no bound).
// Returns false when the bound passed with nothing to read.
bool WaitOnce(TerminalState& t, int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {Signals::WakeFd(), POLLIN, 0}};
  const int r = poll(fds, 2, timeoutMs);
  if (r == 0) return false;
  if (r < 0) return true;  // EINTR: a handler has written to the pipe
  // Keys first: those typed before a resize are judged by the size they were typed at.
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    // A terminal that has gone away ends the run as the break key does.
    if (!ReadInput(t, fds[0].revents)) Signals::NoteBreak();
  }
  if (fds[1].revents & POLLIN) ServiceSignals(t);
  return true;
}

// Waits, ignoring keys, until the terminal is large enough or the break key is pressed.
void WaitUntilFits(TerminalState& t) {
  while (t.TooSmall && !Signals::BreakNoted()) WaitOnce(t, -1);
}

bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

std::string Terminal::Problem() {
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal's kind is unknown";
  if (std::strcmp(term, "dumb") == 0) return "the terminal (TERM=dumb) cannot place the cursor";
  return {};
}

Terminal::Terminal(std::string_view needsSize) : Local(std::make_unique<TerminalState>()) {
  TerminalState& t = *Local;
  t.NeedsSize = needsSize;
  t.Utf8 = LocaleIsUtf8();
  t.Painted.Colour = TerminalShowsColour();
  Signals::Start();
  Signals::SetExitSequence(kExitReset);
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  // Only on the caller's controlling terminal does tcgetpgrp succeed (ENOTTY elsewhere).
  // tcgetsid would tell the same, but user-mode emulators do not all pass on its answer.
  t.Controlling = tcgetpgrp(STDIN_FILENO) != -1;
  if (saved.c_cc[VINTR] != _POSIX_VDISABLE) t.BreakByte = static_cast<char>(saved.c_cc[VINTR]);
  // The terminal opened anew: a file description of its own, whose O_NONBLOCK no one else sees.
  int exitFd = -1;
  char path[256];
  if (ttyname_r(STDOUT_FILENO, path, sizeof path) == 0) {
    exitFd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  Signals::Install(saved, RawModes(saved, t.Controlling), exitFd);

  EnterMode();
  ReadSize(t);
  if (t.TooSmall) {
    // Some terminals obey this; the rest ignore it.
    Signals::WriteAll(ResizeRequest(kColumns, kRows));
    t.AskedResize = true;
  }
}

Terminal::~Terminal() { Signals::Finish(); }

bool Terminal::WaitKey(Key& key) {
  TerminalState& t = *Local;
  for (;;) {
    if (Signals::BreakNoted()) return false;
    if (!t.Keys.empty()) {
      key = t.Keys.front();
      t.Keys.pop_front();
      return true;
    }
    // Bytes of an unfinished sequence wait for the rest, a lone ESC kEscWaitMs and a begun
    // sequence kSequenceWaitMs, then are decoded as they stand (an ESC alone is Esc).
    const bool unfinished = !t.Input.empty() || t.InSequenceTail;
    const bool loneEsc = t.Input.size() == 1 && t.Input[0] == '\x1b' && !t.InSequenceTail;
    const int waitMs = !unfinished ? -1 : (loneEsc ? kEscWaitMs : kSequenceWaitMs);
    // A wait that passed with nothing more decodes what there is as final.
    DecodeInput(t, !WaitOnce(t, waitMs));
  }
}

bool Terminal::KeyReady() {
  TerminalState& t = *Local;
  ServiceSignals(t);
  pollfd in = {STDIN_FILENO, POLLIN, 0};
  if (t.Keys.empty() && poll(&in, 1, 0) == 1 && !ReadInput(t, in.revents)) Signals::NoteBreak();
  DecodeInput(t, false);
  return !t.Keys.empty();
}

bool Terminal::BreakPressed() { return Signals::BreakNoted(); }

void Terminal::DiscardKeys() {
  TerminalState& t = *Local;
  t.Keys.clear();
  t.Input.clear();
  t.InSequenceTail = false;
  tcflush(STDIN_FILENO, TCIFLUSH);
}

bool Terminal::Show(const Screen& screen) {
  TerminalState& t = *Local;
  t.Latest = screen;
  ServiceSignals(t);
  if (t.TooSmall && t.AskedResize) {
    // Give a terminal that obeys the resize request a moment to do it.
    t.AskedResize = false;
    pollfd pipe = {Signals::WakeFd(), POLLIN, 0};
    if (poll(&pipe, 1, kResizeWaitMs) == 1) ServiceSignals(t);
  }
  if (t.TooSmall) {
    if (!t.MessageShown) ShowTooSmall(t);
    // Returns once the screen fits, Refit() having drawn Latest, or on the break key, with
    // the message left on screen as the run ends.
    WaitUntilFits(t);
    return true;
  }
  return Repaint(t);
}

void Terminal::RepaintAll() { Local->Painted.Whole = true; }

int Terminal::WakeFd() const { return Signals::WakeFd(); }

int Terminal::TerminalFd() const { return STDIN_FILENO; }

short Terminal::TerminalEvents() const { return Local->Controlling ? 0 : POLLIN; }

bool Terminal::ServiceWake() {
  TerminalState& t = *Local;
  ServiceSignals(t);
  pollfd in = {STDIN_FILENO, TerminalEvents(), 0};
  if (poll(&in, 1, 0) == 1) {
    if (in.revents & POLLIN) {
      if (!ReadInput(t, in.revents)) Signals::NoteBreak();
      DecodeInput(t, false);
    } else {
      Signals::NoteBreak();  // hung up: the terminal is gone, the run ends as on the break key
    }
  }
  return !Signals::BreakNoted();
}

}  // namespace Console
