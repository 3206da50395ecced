// The real terminal: its modes, the signals that can end or stop the program, the wait for
// keys, and the size check. What the signal handlers and the exit paths read (the saved and
// raw modes, the flags, the self-pipe, the exit sequence and the descriptor it goes through,
// the other device's restore) is file-level, so there is one terminal per process; the rest
// is the Terminal object's own, in TerminalState. Handlers only write a byte to the self-pipe,
// set a flag, or restore the terminal (and the device SetExitRestore names) and re-raise
// (Ctrl-Z also takes the modes back once the process goes on); all drawing happens here in
// normal code, with the bytes the renderer makes. Every signal whose default action ends the
// process restores first and then ends it by that same signal; every return from a stop,
// Ctrl-Z or a SIGSTOP from outside, puts the program's modes back and repaints.
//
// Input is read only once poll() has said it is there, and a read never waits (VMIN=0,
// VTIME=0): the signal keys flush the terminal's input queue, so what poll() saw may be gone
// by the read, and a read that waited would sit there with the signal's work undone.
#include "console/Terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <string_view>

#include "console/ColourChoice.h"
#include "console/KeyDecoder.h"
#include "console/Renderer.h"

namespace Console {

// What only normal code touches: the Terminal's calls and the helpers below.
struct TerminalState {
  bool Utf8 = false;
  // The terminal is the session's controlling terminal, so Ctrl-C raises SIGINT. Where it is
  // not (a launcher that calls setsid() and hands the terminal on), no process would get the
  // signal: the signal keys are then off and Ctrl-C is read as a byte.
  bool Controlling = true;
  char BreakByte = 3;          // the terminal's interrupt character, Ctrl-C unless changed
  int Columns = 80, Rows = 25;
  bool TooSmall = false;
  bool AskedResize = false;
  bool MessageShown = false;   // the "too small" message is what the terminal shows
  PaintState Painted;
  Screen Latest;               // the last screen handed to Show
  std::string Input;           // bytes read and not yet decoded into keys
  bool InSequenceTail = false; // dropping the rest of a sequence longer than any key
  std::deque<Key> Keys;
  struct sigaction Old[NSIG]{};  // the actions the program replaced, put back at the end
  bool Installed[NSIG]{};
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
// Once the break key is pressed, how long a write may wait for the terminal to make room
// for more: a terminal that is being read makes room within this, one that takes no output
// (held, or never read) has what does not fit dropped so that the run ends.
constexpr int kBreakGraceMs = 100;

constexpr char kPipeBreak = 'I';
constexpr char kPipeResize = 'W';
constexpr char kPipeContinue = 'C';

// Every signal whose default action ends the process, but SIGINT, the break key; SIGKILL
// and SIGSTOP cannot be caught. The real-time signals SIGRTMIN..SIGRTMAX end it too.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
    SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

struct ExitBuffer {
  char Bytes[64];
  int Length;
};

// What the signal handlers and RestoreTerminal read: plain data, written before they can
// run or as whole sig_atomic_t values.
struct SignalShared {
  termios Saved{};                       // the modes the terminal had before the program
  termios Raw{};                         // the program's own modes
  volatile sig_atomic_t Active = 0;      // our modes are in force: restoring has work to do
  volatile sig_atomic_t Break = 0;       // Ctrl-C was pressed
  int Pipe[2] = {-1, -1};                // self-pipe: handlers write, the key wait reads
  ExitBuffer Exit[2]{};                  // the exit sequence, double-buffered
  volatile sig_atomic_t ExitIndex = 0;   // which of Exit the restore sends
  int ExitFd = -1;                       // the terminal opened anew, writes that never wait
  bool OutputStalled = false;            // after the break key the terminal made no room
};
SignalShared Shared;

// The restore of another device that SetExitRestore names. The context is stored before the
// routine and the routine cleared before the context, so a handler never pairs them wrongly.
struct OtherRestore {
  void (*volatile Routine)(void*) noexcept = nullptr;
  void* volatile Context = nullptr;
};
OtherRestore Other;

// The terminate handler the program replaced: called on by OnTerminate, put back at the end.
std::terminate_handler OldTerminate = nullptr;

void RestoreOtherDevice() noexcept {
  void (*const routine)(void*) noexcept = Other.Routine;
  if (routine != nullptr) routine(Other.Context);
}

void WriteToPipe(char byte) {
  if (Shared.Pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t n = write(Shared.Pipe[1], &byte, 1);
  }
}

// Writes what the terminal takes at once and drops the rest, so that a handler ending the
// process never waits on a terminal that takes no output. It writes through ExitFd, a file
// description of its own, so that O_NONBLOCK is never set where others can see it; without
// one, stdout is made non-blocking for the write alone. Returns the number of bytes taken,
// or -1 when the first write failed otherwise than for want of room. Safe in a handler.
ssize_t WriteNow(const char* bytes, std::size_t length) {
  int fd = Shared.ExitFd;
  int flags = -1;
  if (fd < 0) {
    fd = STDOUT_FILENO;
    flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) flags = -1;
  }
  ssize_t taken = 0;
  while (static_cast<std::size_t>(taken) < length) {
    const ssize_t n = write(fd, bytes + taken, length - static_cast<std::size_t>(taken));
    if (n > 0) {
      taken += n;
    } else if (!(n < 0 && errno == EINTR)) {
      if (taken == 0 && !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) taken = -1;
      break;
    }
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
  return taken;
}

// Writes all of bytes to the terminal, through EINTR and partial writes, waiting for room as
// long as the terminal needs until the break key is pressed. From then on a wait for room
// lasts at most kBreakGraceMs, and once one has passed without room, this and every later
// write drop what does not fit at once: a terminal that takes no output cannot keep the run
// from ending. The writes go through ExitFd, which never waits, and the wait for room is a
// ppoll() that lets SIGINT in only while it waits, so the key ends the wait whenever it
// comes. Without ExitFd the writes wait on stdout, and SIGINT, which does not restart them,
// breaks them off (but for one that comes between the test and the write). Normal code only.
bool WriteAll(const char* bytes, std::size_t length) {
  const bool ownFd = Shared.ExitFd >= 0;
  const int fd = ownFd ? Shared.ExitFd : STDOUT_FILENO;
  sigset_t interrupt, open;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigemptyset(&open);
  if (ownFd) sigprocmask(SIG_BLOCK, &interrupt, &open);
  bool written = true;
  while (length > 0 && written) {
    if (Shared.Break) {
      if (Shared.OutputStalled) break;
      const ssize_t n = WriteNow(bytes, length);
      if (n < 0) {
        written = false;
        break;
      }
      bytes += n;
      length -= static_cast<std::size_t>(n);
      pollfd out = {fd, POLLOUT, 0};
      if (length > 0 && poll(&out, 1, kBreakGraceMs) == 0) Shared.OutputStalled = true;
      continue;
    }
    const ssize_t n = write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out = {fd, POLLOUT, 0};
      ppoll(&out, 1, nullptr, ownFd ? &open : nullptr);
    } else if (!(n < 0 && errno == EINTR)) {
      written = false;
    }
  }
  if (ownFd) sigprocmask(SIG_SETMASK, &open, nullptr);
  return written;
}

bool WriteAll(std::string_view bytes) { return WriteAll(bytes.data(), bytes.size()); }

// Puts the modes back that the terminal had before the program, with the exit sequence
// after them: written in full by normal code (waiting is fine there), or by WriteNow from a
// handler that ends the process. Safe to call more than once.
void Restore(bool wait) noexcept {
  if (!Shared.Active) return;
  Shared.Active = 0;
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  tcsetattr(STDIN_FILENO, TCSANOW, &Shared.Saved);
  const ExitBuffer& exit = Shared.Exit[Shared.ExitIndex];
  if (wait) {
    WriteAll(exit.Bytes, static_cast<std::size_t>(exit.Length));
  } else {
    WriteNow(exit.Bytes, static_cast<std::size_t>(exit.Length));
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The program's modes, as set at the start and after Ctrl-Z. Safe in a handler.
void ApplyModes() {
  tcsetattr(STDIN_FILENO, TCSANOW, &Shared.Raw);
  Shared.Active = 1;
}

void OnBreak(int) {
  const int saved = errno;
  Shared.Break = 1;
  WriteToPipe(kPipeBreak);
  errno = saved;
}

void OnResize(int) {
  const int saved = errno;
  WriteToPipe(kPipeResize);
  errno = saved;
}

void OnContinue(int) {
  const int saved = errno;
  WriteToPipe(kPipeContinue);
  errno = saved;
}

// An ending signal or a crash: the terminal is restored without waiting on it, so that the
// process ends even when the terminal takes no output.
void OnFatal(int sig) {
  RestoreOtherDevice();
  Restore(false);
  // SA_RESETHAND has put back the default action: raised again, it ends the process once
  // this handler returns (a crash re-runs the faulting instruction and ends the same way).
  raise(sig);
}

void OnStop(int);

void Install(TerminalState& t, int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  if (sigaction(sig, &action, t.Installed[sig] ? nullptr : &t.Old[sig]) == 0) t.Installed[sig] = true;
}

// Ctrl-Z: the terminal goes back to the user's modes, the process stops. Once it goes on,
// the program's modes are put back here, before any read the signal broke off starts again
// (in the user's modes it would wait for a whole line), and SIGCONT tells the key wait to
// put them back once more with wrap off, and redraw.
void OnStop(int) {
  const int saved = errno;
  const bool ours = Shared.Active != 0;
  Restore(false);  // a handler never waits on a terminal that takes no output
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigaction(SIGTSTP, &defaults, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  if (ours) ApplyModes();
  struct sigaction again {};
  again.sa_handler = OnStop;
  again.sa_flags = SA_RESTART;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  errno = saved;
}

void OnTerminate() {
  RestoreOtherDevice();
  RestoreTerminal();
  if (OldTerminate != nullptr) OldTerminate();
  std::abort();
}

void RestoreAtExit() {
  RestoreOtherDevice();
  RestoreTerminal();
}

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
  ApplyModes();
  WriteAll(kWrapOff);
}

// Prepares the exit sequence for the screen as painted, so that a handler only has to send
// it: the reset, then the cursor to the start of the prompt's row (scrolling when that row is
// past the terminal's bottom).
void UpdateExitSequence(const TerminalState& t) {
  // After the message the cursor stands at its end: the prompt starts on the next line.
  const int promptRow =
      PromptRow(t.Painted.Shown) + ScreenOffset(t.Painted.Columns, t.Painted.Rows).Rows;
  const std::string bytes =
      t.MessageShown ? std::string(kExitReset) + "\r\n" : ExitSequence(promptRow, t.Rows);
  const int next = 1 - Shared.ExitIndex;
  std::memcpy(Shared.Exit[next].Bytes, bytes.data(), bytes.size());
  Shared.Exit[next].Length = static_cast<int>(bytes.size());
  Shared.ExitIndex = next;
}

void ReadSize(TerminalState& t) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    t.Columns = size.ws_col;
    t.Rows = size.ws_row;
  }
  t.TooSmall = t.Columns < kColumns || t.Rows < kRows;
  // The screen is painted centred in the terminal as it is now.
  t.Painted.Columns = t.Columns;
  t.Painted.Rows = t.Rows;
}

void ShowTooSmall(TerminalState& t) {
  std::string text(kTextPage);
  text += "Hearthledger needs a terminal of 80 columns by 25 rows.\r\n";
  text += "This one has " + std::to_string(t.Columns) + " columns by " + std::to_string(t.Rows) +
          " rows: please make it larger (Ctrl-C ends the program).";
  WriteAll(text);
  t.MessageShown = true;
  t.Painted.Whole = true;
  UpdateExitSequence(t);
}

bool Repaint(TerminalState& t) {
  t.MessageShown = false;
  const bool written = WriteAll(Paint(t.Painted, t.Latest, t.Utf8));
  UpdateExitSequence(t);
  // A terminal that no longer takes output is gone (hung up with SIGHUP ignored, say): the
  // run ends as on the break key rather than going on writing into nothing.
  if (!written) Shared.Break = 1;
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
  char bytes[64];
  bool resized = false;
  bool continued = false;
  for (;;) {
    const ssize_t n = read(Shared.Pipe[0], bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      resized |= bytes[i] == kPipeResize;
      continued |= bytes[i] == kPipeContinue;
    }
  }
  // A stop that no handler saw (SIGSTOP) left the modes as the shell set them meanwhile.
  if (continued) EnterMode();
  if (resized || continued) Refit(t);
}

// Turns the bytes read into keys. A sequence longer than any key is dropped to its end, which
// may come in a later read; once the wait for more has passed (final), what follows is keys.
void DecodeInput(TerminalState& t, bool final) {
  while (!t.Input.empty()) {
    const Decoded d = t.InSequenceTail ? DecodeSequenceTail(t.Input) : DecodeKey(t.Input, t.Utf8, final);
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
        Shared.Break = 1;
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
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {Shared.Pipe[0], POLLIN, 0}};
  const int r = poll(fds, 2, timeoutMs);
  if (r == 0) return false;
  if (r < 0) return true;  // EINTR: a handler has written to the pipe
  // Keys first: those typed before a resize are judged by the size they were typed at.
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    // A terminal that has gone away ends the run as the break key does.
    if (!ReadInput(t, fds[0].revents)) Shared.Break = 1;
  }
  if (fds[1].revents & POLLIN) ServiceSignals(t);
  return true;
}

// Waits, ignoring keys, until the terminal is large enough or the break key is pressed.
void WaitUntilFits(TerminalState& t) {
  while (t.TooSmall && !Shared.Break) WaitOnce(t, -1);
}

bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

void RestoreTerminal() noexcept { Restore(true); }

std::string Terminal::Problem() {
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal's kind is unknown";
  if (std::strcmp(term, "dumb") == 0) return "the terminal (TERM=dumb) cannot place the cursor";
  return {};
}

Terminal::Terminal() : Local(std::make_unique<TerminalState>()) {
  TerminalState& t = *Local;
  t.Utf8 = LocaleIsUtf8();
  t.Painted.Colour = TerminalShowsColour();
  Shared.Break = 0;
  std::memcpy(Shared.Exit[0].Bytes, kExitReset.data(), kExitReset.size());
  Shared.Exit[0].Length = static_cast<int>(kExitReset.size());
  Shared.ExitIndex = 0;
  if (pipe2(Shared.Pipe, O_NONBLOCK | O_CLOEXEC) != 0) Shared.Pipe[0] = Shared.Pipe[1] = -1;
  if (tcgetattr(STDIN_FILENO, &Shared.Saved) != 0) return;
  // The kernel gives a terminal's session only to the processes of that session.
  t.Controlling = tcgetsid(STDIN_FILENO) == getsid(0);
  if (Shared.Saved.c_cc[VINTR] != _POSIX_VDISABLE) t.BreakByte = static_cast<char>(Shared.Saved.c_cc[VINTR]);
  Shared.Raw = RawModes(Shared.Saved, t.Controlling);
  Shared.OutputStalled = false;
  char path[256];
  if (ttyname_r(STDOUT_FILENO, path, sizeof path) == 0) {
    Shared.ExitFd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }

  // Not restarted: a write the break key breaks off returns, so the run can end.
  Install(t, SIGINT, OnBreak, 0);
  Install(t, SIGWINCH, OnResize, SA_RESTART);
  Install(t, SIGCONT, OnContinue, SA_RESTART);
  Install(t, SIGTSTP, OnStop, SA_RESTART);
  const auto installEnding = [&t](int sig) {
    // A handler someone else has set (a sanitizer's, say) is left in place, and so is a
    // signal ignored from the start (SIGHUP under nohup).
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      Install(t, sig, OnFatal, SA_RESETHAND);
    }
  };
  for (const int sig : kEndingSignals) installEnding(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installEnding(sig);
  OldTerminate = std::set_terminate(OnTerminate);
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;

  EnterMode();
  ReadSize(t);
  if (t.TooSmall) {
    WriteAll(ResizeRequest(kColumns, kRows));  // some terminals obey this; the rest ignore it
    t.AskedResize = true;
  }
}

Terminal::~Terminal() {
  const TerminalState& t = *Local;
  RestoreTerminal();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (t.Installed[sig]) sigaction(sig, &t.Old[sig], nullptr);
  }
  std::set_terminate(OldTerminate);
  for (int* fd : {&Shared.Pipe[0], &Shared.Pipe[1], &Shared.ExitFd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool Terminal::WaitKey(Key& key) {
  TerminalState& t = *Local;
  for (;;) {
    if (Shared.Break) return false;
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
    if (!WaitOnce(t, waitMs)) DecodeInput(t, true);
    else DecodeInput(t, false);
  }
}

bool Terminal::KeyReady() {
  TerminalState& t = *Local;
  ServiceSignals(t);
  pollfd in = {STDIN_FILENO, POLLIN, 0};
  if (t.Keys.empty() && poll(&in, 1, 0) == 1 && !ReadInput(t, in.revents)) Shared.Break = 1;
  DecodeInput(t, false);
  return !t.Keys.empty();
}

bool Terminal::BreakPressed() { return Shared.Break != 0; }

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
    pollfd pipe = {Shared.Pipe[0], POLLIN, 0};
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

int Terminal::WakeFd() const { return Shared.Pipe[0]; }

int Terminal::TerminalFd() const { return STDIN_FILENO; }

short Terminal::TerminalEvents() const { return Local->Controlling ? 0 : POLLIN; }

bool Terminal::ServiceWake() {
  TerminalState& t = *Local;
  ServiceSignals(t);
  pollfd in = {STDIN_FILENO, TerminalEvents(), 0};
  if (poll(&in, 1, 0) == 1) {
    if (in.revents & POLLIN) {
      if (!ReadInput(t, in.revents)) Shared.Break = 1;
      DecodeInput(t, false);
    } else {
      Shared.Break = 1;  // hung up: the terminal is gone, the run ends as on the break key
    }
  }
  return Shared.Break == 0;
}

void SetExitRestore(void (*restore)(void* context) noexcept, void* context) noexcept {
  if (restore == nullptr) {
    Other.Routine = nullptr;
    Other.Context = nullptr;
  } else {
    Other.Context = context;
    Other.Routine = restore;
  }
}

}  // namespace Console
