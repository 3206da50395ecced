// The printer channel: opening the device "LPT1" names, raw mode for a serial line, and the
// bounded, non-blocking write of one line. A device that is missing, full, gone or stalled
// gives a failure with its reason; nothing here ever waits without a bound or dies of SIGPIPE.
#include "report/PrinterOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace Report {
namespace {

constexpr const char* kDefaultPath = "/dev/lp0";
// The reason given when the device takes nothing: a write of 0 bytes, or no room within the
// wait bound. The system has no error code for either.
constexpr const char* kTakesNoData = "the printer does not take data";
// A device whose poll says "ready" but whose write keeps saying "try again" (a parallel port
// driver without poll support does this) is retried at this pace rather than in a busy loop.
constexpr int kRetryPaceMs = 10;

// OpenDevice("/tmp/report.txt", err) gives a descriptor open for appending, creating the file
// if missing; OpenDevice("/no/such/dir/x", err) gives -1 with err = ENOENT. Never blocks: a
// named pipe with no reader fails at once with ENXIO. A terminal device is put in raw mode,
// so CR LF and every other byte pass unaltered; failures of that step are ignored.
int OpenDevice(const std::string& path, int& err) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (::isatty(fd)) {
    termios modes{};
    if (::tcgetattr(fd, &modes) == 0) {
      ::cfmakeraw(&modes);
      ::tcsetattr(fd, TCSANOW, &modes);
    }
  }
  return fd;
}

// write(2) with SIGPIPE blocked for this thread only: a reader that went away gives -1 with
// errno EPIPE. The SIGPIPE that such a write raises is taken off the thread before the old
// mask is restored, so the program's own disposition of SIGPIPE is never changed or used.
ssize_t WriteWithoutSigpipe(int fd, const char* bytes, std::size_t count) {
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

  const ssize_t written = ::write(fd, bytes, count);
  const int err = errno;
  if (written < 0 && err == EPIPE && !alreadyPending) {
    const timespec noWait{};
    ::sigtimedwait(&pipeOnly, nullptr, &noWait);
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return written;
}

std::string Reason(const std::string& path, const char* why) { return path + ": " + why; }

}  // namespace

std::string PrinterPath() {
  const char* configured = std::getenv("HEARTHLEDGER_LPT1");
  if (configured != nullptr && configured[0] != '\0') return configured;
  return kDefaultPath;
}

PrinterOutput::PrinterOutput(std::string path, std::chrono::milliseconds waitBound)
    : DevicePath(std::move(path)), WaitBound(waitBound) {
  Ready();  // a failure is kept for the first report to tell
}

PrinterOutput::~PrinterOutput() {
  if (Fd >= 0) ::close(Fd);
}

bool PrinterOutput::Ready() {
  if (Fd >= 0 && !Failed) return true;
  if (Fd >= 0) {
    ::close(Fd);
    Fd = -1;
  }
  int err = 0;
  Fd = OpenDevice(DevicePath, err);
  if (Fd < 0) {
    LastProblem = Reason(DevicePath, std::strerror(err));
    Failed = true;
    return false;
  }
  Failed = false;
  return true;
}

bool PrinterOutput::WriteLine(std::string_view text) {
  // The whole line, its CR LF included, is built here and handed over at once; nothing of it
  // is kept afterwards, so a failed line is never sent again.
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");

  const auto fail = [this](const char* why) {
    LastProblem = Reason(DevicePath, why);
    Failed = true;
    return false;
  };
  if (Fd < 0) {
    Failed = true;
    return false;  // LastProblem still tells why the device could not be opened
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + WaitBound;
  std::size_t sent = 0;
  bool pollSaidReady = false;
  while (sent < line.size()) {
    const ssize_t written = WriteWithoutSigpipe(Fd, line.data() + sent, line.size() - sent);
    if (written > 0) {
      // The device took part of the line: not a failure, the rest follows.
      sent += static_cast<std::size_t>(written);
      pollSaidReady = false;
      continue;
    }
    if (written == 0) return fail(kTakesNoData);
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EAGAIN && err != EWOULDBLOCK) return fail(std::strerror(err));

    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return fail(kTakesNoData);
    const int waitMs = static_cast<int>(std::min<long long>(left, 1000 * 60));
    if (pollSaidReady) {
      ::poll(nullptr, 0, std::min(waitMs, kRetryPaceMs));
      continue;
    }
    pollfd watch{Fd, POLLOUT, 0};
    if (::poll(&watch, 1, waitMs) > 0) pollSaidReady = true;
  }
  return true;
}

}  // namespace Report
