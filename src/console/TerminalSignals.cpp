// The terminal's process-wide part: every file-level variable of the terminal and every
// function a signal handler runs. The handlers, and all they reach, make only
// async-signal-safe calls (tcsetattr, write, fcntl, sigaction, sigemptyset, sigaddset,
// sigprocmask, raise, and the other device's restore, which must be safe as well) and touch
// the shared state only as plain data written before a handler can run, or as whole
// sig_atomic_t values. The calls for normal code use the same and read, poll, ppoll, pipe2,
// close and memcpy besides; only Install, Finish and the terminate handler reach the C++
// runtime (std::set_terminate, std::atexit, the terminate handler replaced).
#include "console/TerminalSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace Console {

namespace {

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
    SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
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
  termios Saved{};                      // the modes the terminal had before the program
  termios Raw{};                        // the program's own modes
  volatile sig_atomic_t Active = 0;     // our modes are in force: restoring has work to do
  volatile sig_atomic_t Break = 0;      // Ctrl-C was pressed
  int Pipe[2] = {-1, -1};               // self-pipe: handlers write, the key wait reads
  ExitBuffer Exit[2]{};                 // the exit sequence, double-buffered
  volatile sig_atomic_t ExitIndex = 0;  // which of Exit the restore sends
  int ExitFd = -1;                      // the terminal opened anew, writes that never wait
  bool OutputStalled = false;           // after the break key the terminal made no room
};
SignalShared Shared;

// The restore of another device that SetExitRestore names. The context is stored before the
// routine and the routine cleared before the context, so a handler never pairs them wrongly.
struct OtherRestore {
  void (*volatile Routine)(void*) noexcept = nullptr;
  void* volatile Context = nullptr;
};
OtherRestore Other;

// The actions Install replaced, put back by Finish; touched by normal code alone.
struct Replaced {
  struct sigaction Old[NSIG] {};
  bool Installed[NSIG]{};
  std::terminate_handler OldTerminate = nullptr;  // called on by OnTerminate
};
Replaced Before;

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
// or -1 when the first write failed otherwise than for want of room.
ssize_t WriteNow(const char* bytes, std::size_t length) {
  int fd = Shared.ExitFd;
  int flags = -1;
  if (fd < 0) {
    fd = STDOUT_FILENO;
    flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
      flags = -1;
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

// Signals::WriteAll's work. Once a wait for room after the break key has passed without
// room, this and every later write drop what does not fit at once. The writes go through
// ExitFd, which never waits, and the wait for room is a ppoll() that lets SIGINT in only
// while it waits, so the key ends the wait whenever it comes. Without ExitFd the writes wait
// on stdout, and SIGINT, which does not restart them, breaks them off (but for one that
// comes between the test and the write). Normal code only: OutputStalled is no
// sig_atomic_t.
bool WriteAllBytes(const char* bytes, std::size_t length) {
  const bool ownFd = Shared.ExitFd >= 0;
  const int fd = ownFd ? Shared.ExitFd : STDOUT_FILENO;
  sigset_t interrupt, before;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigemptyset(&before);
  if (ownFd) sigprocmask(SIG_BLOCK, &interrupt, &before);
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
      ppoll(&out, 1, nullptr, ownFd ? &before : nullptr);
    } else if (!(n < 0 && errno == EINTR)) {
      written = false;
    }
  }
  if (ownFd) sigprocmask(SIG_SETMASK, &before, nullptr);
  return written;
}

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
    WriteAllBytes(exit.Bytes, static_cast<std::size_t>(exit.Length));
  } else {
    WriteNow(exit.Bytes, static_cast<std::size_t>(exit.Length));
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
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

// Sets sig's handler and flags; the action replaced goes to *old where old is given.
bool SetAction(int sig, void (*handler)(int), int flags, struct sigaction* old = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  return sigaction(sig, &action, old) == 0;
}

// Ctrl-Z: the terminal goes back to the user's modes, the process stops. Once it goes on,
// the program's modes are put back here, before any read the signal broke off starts again
// (in the user's modes it would wait for a whole line), and SIGCONT tells the key wait to
// put them back once more with wrap off, and redraw.
void OnStop(int) {
  const int saved = errno;
  const bool ours = Shared.Active != 0;
  Restore(false);  // a handler never waits on a terminal that takes no output
  SetAction(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  if (ours) Signals::ApplyModes();
  SetAction(SIGTSTP, OnStop, SA_RESTART);
  errno = saved;
}

// Normal code: the terminate handler and the restore at exit.
void OnTerminate() {
  RestoreOtherDevice();
  RestoreTerminal();
  if (Before.OldTerminate != nullptr) Before.OldTerminate();
  std::abort();
}

void RestoreAtExit() {
  RestoreOtherDevice();
  RestoreTerminal();
}

// Catches sig, keeping the action it had first for Finish.
void Catch(int sig, void (*handler)(int), int flags) {
  if (SetAction(sig, handler, flags, Before.Installed[sig] ? nullptr : &Before.Old[sig])) {
    Before.Installed[sig] = true;
  }
}

// A handler someone else has set (a sanitizer's, say) is left in place, and so is a signal
// ignored from the start (SIGHUP under nohup).
void CatchEnding(int sig) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    Catch(sig, OnFatal, SA_RESETHAND);
  }
}

}  // namespace

void SetExitRestore(void (*restore)(void* context) noexcept, void* context) noexcept {
  if (restore == nullptr) {
    Other.Routine = nullptr;
    Other.Context = nullptr;
  } else {
    Other.Context = context;
    Other.Routine = restore;
  }
}

void RestoreTerminal() noexcept { Restore(true); }

namespace Signals {

void Start() {
  Shared.Break = 0;
  Shared.OutputStalled = false;
  if (pipe2(Shared.Pipe, O_NONBLOCK | O_CLOEXEC) != 0) Shared.Pipe[0] = Shared.Pipe[1] = -1;
}

void Install(const termios& saved, const termios& raw, int exitFd) {
  Shared.Saved = saved;
  Shared.Raw = raw;
  Shared.ExitFd = exitFd;
  // Not restarted: a write the break key breaks off returns, so the run can end.
  Catch(SIGINT, OnBreak, 0);
  Catch(SIGWINCH, OnResize, SA_RESTART);
  Catch(SIGCONT, OnContinue, SA_RESTART);
  Catch(SIGTSTP, OnStop, SA_RESTART);
  for (const int sig : kEndingSignals) CatchEnding(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) CatchEnding(sig);
  Before.OldTerminate = std::set_terminate(OnTerminate);
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
}

void Finish() {
  RestoreTerminal();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (Before.Installed[sig]) sigaction(sig, &Before.Old[sig], nullptr);
    Before.Installed[sig] = false;
  }
  std::set_terminate(Before.OldTerminate);
  for (int* fd : {&Shared.Pipe[0], &Shared.Pipe[1], &Shared.ExitFd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void ApplyModes() {
  tcsetattr(STDIN_FILENO, TCSANOW, &Shared.Raw);
  Shared.Active = 1;
}

void SetExitSequence(std::string_view bytes) {
  const int next = 1 - Shared.ExitIndex;
  if (bytes.size() > sizeof Shared.Exit[next].Bytes) return;
  std::memcpy(Shared.Exit[next].Bytes, bytes.data(), bytes.size());
  Shared.Exit[next].Length = static_cast<int>(bytes.size());
  Shared.ExitIndex = next;
}

bool WriteAll(std::string_view bytes) { return WriteAllBytes(bytes.data(), bytes.size()); }

int WakeFd() { return Shared.Pipe[0]; }

Notes TakeNotes() {
  Notes notes;
  char bytes[64];
  for (;;) {
    const ssize_t n = read(Shared.Pipe[0], bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      notes.Resized |= bytes[i] == kPipeResize;
      notes.Continued |= bytes[i] == kPipeContinue;
    }
  }
  return notes;
}

void NoteBreak() { Shared.Break = 1; }

bool BreakNoted() { return Shared.Break != 0; }

}  // namespace Signals

}  // namespace Console
