// PtySession: a program on the slave side of a pseudo-terminal, its output read from the
// master side into a VtScreen. The slave stays open in this process so that the terminal
// modes the program leaves behind can still be read after it ends. Every wait is a poll()
// with a deadline: nothing here sleeps a fixed time.
#include "support/PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/VtScreen.h"

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecheckMs = 50;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// The child's environment: a small clean one, with TERM and LANG, and the caller's entries
// replacing any default of the same name. A cross-built test runs under qemu, told by
// QEMU_LD_PREFIX where the target's loader and libraries are; the child, started by the kernel
// through the same emulator, needs it too.
std::vector<std::string> ChildEnvironment(const PtySession::Options& options) {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp", "LANG=C.UTF-8",
                                  "PS1=$ "};
  if (const char* prefix = std::getenv("QEMU_LD_PREFIX")) {
    env.push_back(std::string("QEMU_LD_PREFIX=") + prefix);
  }
  if (!options.Term.empty()) env.push_back("TERM=" + options.Term);
  for (const std::string& entry : options.Env) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    env.push_back(entry);
  }
  return env;
}

}  // namespace

struct PtySession::State {
  int Master = -1;
  int Slave = -1;
  pid_t Child = -1;
  int ChildFd = -1;  // pidfd of the child: readable once it has ended
  bool Reaped = false;
  int ExitCode = -1;
  termios Initial{};
  std::string Output;
  VtScreen Vt;

  State(int columns, int rows) : Vt(columns, rows) {}

  // Reads whatever the program has written so far into the emulator; never waits.
  void Drain() {
    if (Master < 0) return;  // hung up
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(Master, buffer, sizeof buffer);
      if (n > 0) {
        Output.append(buffer, static_cast<std::size_t>(n));
        Vt.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    const std::string replies = Vt.TakeReplies();
    if (!replies.empty()) WriteAll(replies);
  }

  void WriteAll(std::string_view bytes) {
    if (Master < 0) throw std::runtime_error("write to the pseudo-terminal: it has been hung up");
    while (!bytes.empty()) {
      const ssize_t n = write(Master, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EAGAIN) {
        // The program is not reading: keep taking its output so neither side blocks.
        pollfd fds[2] = {{Master, POLLOUT, 0}, {Master, POLLIN, 0}};
        poll(fds, 2, 1000);
        Drain();
      } else if (!(n < 0 && errno == EINTR)) {
        throw std::runtime_error(std::string("write to the pseudo-terminal: ") +
                                 std::strerror(errno));
      }
    }
  }

  // Collects the exit status if the child has ended; never waits.
  bool Reap() {
    if (Reaped) return true;
    int status = 0;
    const pid_t r = waitpid(Child, &status, WNOHANG);
    if (r != Child) return false;
    Reaped = true;
    if (WIFEXITED(status))
      ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      ExitCode = 128 + WTERMSIG(status);
    Drain();
    return true;
  }

  // Waits until output arrives, the child ends, or the deadline passes, but no longer than
  // kRecheckMs: a condition on something that sends no output (a file the program writes,
  // the terminal's modes) is looked at again that often instead of only at the deadline.
  void WaitForActivity(Clock::time_point deadline) {
    pollfd fds[2] = {{Master, POLLIN, 0}, {ChildFd, POLLIN, 0}};
    const int count = (Reaped || ChildFd < 0) ? 1 : 2;
    const int r =
        poll(fds, static_cast<nfds_t>(count), std::min(MillisecondsLeft(deadline), kRecheckMs));
    if (r < 0 && errno != EINTR) throw std::runtime_error("poll on the pseudo-terminal failed");
  }
};

PtySession::PtySession(const Options& options)
    : S(std::make_unique<State>(options.Columns, options.Rows)) {
  if (options.Argv.empty()) throw std::invalid_argument("PtySession needs a program to run");
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.Columns);
  size.ws_row = static_cast<unsigned short>(options.Rows);
  if (openpty(&S->Master, &S->Slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  fcntl(S->Master, F_SETFD, FD_CLOEXEC);
  fcntl(S->Slave, F_SETFD, FD_CLOEXEC);
  fcntl(S->Master, F_SETFL, fcntl(S->Master, F_GETFL) | O_NONBLOCK);
  tcgetattr(S->Slave, &S->Initial);

  // Everything the child needs is prepared before fork: after it, only exec-safe calls.
  const std::vector<std::string> env = ChildEnvironment(options);
  std::vector<char*> argv, envp;
  for (const std::string& a : options.Argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // The child reports a failed execve through this pipe; a successful one closes it unwritten.
  // A program the kernel cannot start (an aarch64 build with no emulator registered for it)
  // then fails at once with the reason, not as every wait running out.
  int execReport[2];
  if (pipe2(execReport, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }

  S->Child = fork();
  if (S->Child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (S->Child == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    const rlimit noCore = {0, 0};  // a program the tests crash on purpose leaves no core file
    setrlimit(RLIMIT_CORE, &noCore);
    for (const Options::Limit& limit : options.Limits) {
      rlimit value{};
      getrlimit(limit.Resource, &value);
      value.rlim_cur = std::min(limit.Value, value.rlim_max);
      setrlimit(limit.Resource, &value);
    }
    setsid();
    if (options.ControllingTerminal) ioctl(S->Slave, TIOCSCTTY, 0);
    dup2(S->Slave, 0);
    dup2(S->Slave, 1);
    dup2(S->Slave, 2);
    if (!options.ErrorPath.empty()) {
      const int error = open(options.ErrorPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (error >= 0) dup2(error, 2);
    }
    if (execReport[1] != 3) {
      dup3(execReport[1], 3, O_CLOEXEC);
    } else {
      fcntl(3, F_SETFD, FD_CLOEXEC);
    }
    close_range(4, ~0U, 0);
    execve(argv[0], argv.data(), envp.data());
    const int error = errno;
    ssize_t ignored = write(3, &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(execReport[1]);
  int execError = 0;
  ssize_t n;
  while ((n = read(execReport[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(execReport[0]);
  if (n > 0) {
    while (waitpid(S->Child, nullptr, 0) < 0 && errno == EINTR) {
    }
    S->Reaped = true;
    close(S->Master);
    close(S->Slave);
    throw std::runtime_error("cannot run " + options.Argv[0] + ": " + std::strerror(execError));
  }
  S->ChildFd = static_cast<int>(syscall(SYS_pidfd_open, S->Child, 0));
}

PtySession::~PtySession() {
  if (!S->Reaped) {
    // The child leads its own session: its group, and any stopped job of a shell in it,
    // ends with it.
    kill(-S->Child, SIGKILL);
    kill(S->Child, SIGKILL);
    int status = 0;
    while (waitpid(S->Child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (S->ChildFd >= 0) close(S->ChildFd);
  if (S->Master >= 0) close(S->Master);
  close(S->Slave);
}

void PtySession::Send(std::string_view bytes) { S->WriteAll(bytes); }

bool PtySession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  for (;;) {
    S->Drain();
    S->Reap();
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    S->WaitForActivity(deadline);
  }
}

bool PtySession::WaitForText(int column, int row, std::string_view text,
                             std::chrono::milliseconds bound) {
  const int length = static_cast<int>(text.size());
  return WaitUntil([&] { return S->Vt.Text(column, row, length).starts_with(text); }, bound);
}

std::string PtySession::Text(int column, int row, int length) const {
  return S->Vt.Text(column, row, length);
}

std::string PtySession::Row(int row) const { return S->Vt.Text(1, row, S->Vt.Columns()); }

std::uint8_t PtySession::Attribute(int column, int row) const {
  return S->Vt.Attribute(column, row);
}

bool PtySession::Reversed(int column, int row) const { return S->Vt.Reversed(column, row); }

bool PtySession::Blinks(int column, int row) const { return S->Vt.Blinks(column, row); }

bool PtySession::DefaultColours(int column, int row) const {
  return S->Vt.DefaultColours(column, row);
}

int PtySession::CursorColumn() const { return S->Vt.CursorColumn(); }
int PtySession::CursorRow() const { return S->Vt.CursorRow(); }
bool PtySession::CursorVisible() const { return S->Vt.CursorVisible(); }
int PtySession::Bells() const { return S->Vt.Bells(); }

const std::string& PtySession::Output() const { return S->Output; }

int PtySession::WaitExit(std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  for (;;) {
    S->Drain();
    if (S->Reap()) return S->ExitCode;
    if (Clock::now() >= deadline) return -1;
    S->WaitForActivity(deadline);
  }
}

termios PtySession::Modes() const {
  termios modes{};
  tcgetattr(S->Slave, &modes);
  return modes;
}

const termios& PtySession::InitialModes() const { return S->Initial; }

void PtySession::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  S->Drain();
  S->Vt.Resize(columns, rows);
  ioctl(S->Master, TIOCSWINSZ, &size);
}

void PtySession::HoldOutput() { tcflow(S->Slave, TCOOFF); }

void PtySession::HangUp() {
  S->Drain();
  if (S->Master >= 0) close(S->Master);
  S->Master = -1;
}

pid_t PtySession::Pid() const { return S->Child; }

// Asked of the master side: the slave would answer only the process it is the controlling
// terminal of.
pid_t PtySession::ForegroundGroup() const { return S->Master >= 0 ? tcgetpgrp(S->Master) : -1; }

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace TestSupport
