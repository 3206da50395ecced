// The printer channel: opening the device "LPT1" names (never making a file in /dev), raw
// mode for a serial line that keeps its XON/XOFF flow control and its own modes for the end,
// and the bounded, non-blocking write of one line whose waits also wake for the wake hook. A
// device that is missing, full, gone or stalled gives a failure with its reason; nothing here
// ever waits without a bound or dies of SIGPIPE. A report for the print spooler goes to
// SendJob whole, and with nothing set the report goes to /dev/lp0 or else to the spooler.
#include "report/PrinterOutput.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "report/LineEnd.h"
#include "report/SpoolerJob.h"
#include "report/WriteSignalsHeld.h"

namespace Report {
namespace {
// The reason given when the device takes nothing: a write of 0 bytes, or no room within the
// wait bound. The system has no error code for either.
constexpr const char* kTakesNoData = "the printer does not take data";
// A device whose poll says "ready" but whose write keeps saying "try again" (a parallel port
// driver without poll support does this) is retried at this pace rather than in a busy loop.
constexpr int kRetryPaceMs = 10;
constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// What Wait gives.
constexpr int kDeviceReady = 1;
constexpr int kWaitAgain = 0;  // the time passed, or the hook woke it and wants more
constexpr int kStopWaiting = -1;

// InDeviceFolder("/dev/lp0") and InDeviceFolder("/tmp/../dev/x") are true,
// InDeviceFolder("/tmp/loans.txt") is false: whether the path's folder, links followed, is
// /dev or lies below it, or lies on the file system of /dev where that is one of its own (a
// folder /dev is bind-mounted on is /dev under another name). There only what exists is
// opened.
bool InDeviceFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  char resolved[PATH_MAX];
  const std::string real = ::realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
  if (real == "/dev" || real.starts_with("/dev/")) return true;
  // Where /dev is a folder of the root file system, its device says nothing of a folder.
  struct stat dev {
  }, root{}, here{};
  return ::stat("/dev", &dev) == 0 && ::stat("/", &root) == 0 && dev.st_dev != root.st_dev &&
         ::stat(folder.c_str(), &here) == 0 && here.st_dev == dev.st_dev;
}

// OpenPath("/tmp/report.txt", err) gives a descriptor open for appending, creating the file
// if missing; OpenPath("/dev/lp0", err) without such a device gives -1 with err = ENOENT.
// Never blocks: a named pipe with no reader fails at once with ENXIO. A file is made only
// with O_EXCL, which never follows a link, so a link that points nowhere (into /dev, say)
// makes nothing either.
int OpenPath(const std::string& path, int& err) {
  int fd = ::open(path.c_str(), kOpenFlags);
  err = errno;
  if (fd < 0 && err == ENOENT && !InDeviceFolder(path)) {
    fd = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0644);
    err = errno;
    // Made by someone else meanwhile, or a link that points nowhere (ENOENT once more).
    if (fd < 0 && err == EEXIST) {
      fd = ::open(path.c_str(), kOpenFlags);
      err = errno;
    }
  }
  return fd;
}

// Whether the terminal fd is the one the program runs on: the same device as standard input
// or output, /dev/tty itself (device 5,0, which always stands for the process's controlling
// terminal), or the session's controlling terminal by another name (the kernel gives the
// session of a terminal only to a process it is the controlling terminal of).
bool IsProgramsTerminal(int fd) {
  struct stat device {};
  if (::fstat(fd, &device) != 0) return false;
  if (S_ISCHR(device.st_mode) && major(device.st_rdev) == 5 && minor(device.st_rdev) == 0) {
    return true;
  }
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO}) {
    struct stat st {};
    if (::fstat(standard, &st) == 0 && S_ISCHR(st.st_mode) && S_ISCHR(device.st_mode) &&
        st.st_rdev == device.st_rdev) {
      return true;
    }
  }
  pid_t session = 0;
  return ::ioctl(fd, TIOCGSID, &session) == 0 && session == ::getsid(0);
}

// Whether fd is a regular file that the path no longer leads to: it has no links left, or
// the path names another file now, or none.
bool FileLeftItsPath(int fd, const std::string& path) {
  struct stat open {};
  if (::fstat(fd, &open) != 0 || !S_ISREG(open.st_mode)) return false;
  if (open.st_nlink == 0) return true;
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return true;
  return named.st_dev != open.st_dev || named.st_ino != open.st_ino;
}

// write(2) with SIGPIPE and SIGXFSZ held off this thread (see WriteSignalsHeld): a reader
// that went away gives -1 with errno EPIPE, a write past the file size limit (ulimit -f) -1
// with EFBIG.
ssize_t WriteWithoutSignals(int fd, const char* bytes, std::size_t count) {
  const WriteSignalsHeld held;
  return ::write(fd, bytes, count);
}

// Whether something, a device or anything else, is at path now.
bool Exists(std::string_view path) {
  struct stat st {};
  return ::lstat(std::string(path).c_str(), &st) == 0;
}

}  // namespace

PrinterOutput::PrinterOutput(std::string setting, std::chrono::milliseconds waitBound)
    : Choice(ChoosePrinter(setting)), WaitBound(waitBound) {
  switch (Choice.Kind) {
    case PrinterKind::Path: DevicePath = Choice.Name; break;
    case PrinterKind::Queue: Target = std::string(kQueuePrefix) + Choice.Name; return;
    case PrinterKind::FirstFound:
      DevicePath = kFirstDevice;
      if (!Exists(DevicePath)) return;  // nothing there: the spooler is asked at the report
      break;
  }
  Target = DevicePath;
  Ready();  // a failure is kept for the first report to tell
}

PrinterOutput::~PrinterOutput() { Close(); }

void PrinterOutput::SetWakeHook(WakeHook hook) { Wake = std::move(hook); }

// Opens the path; a terminal line other than the program's own is made raw: every byte
// passes unaltered (CR LF included), but XON/XOFF flow control stays as the line had it, so
// a serial printer can still hold the output while it catches up. The modes from before are
// kept for RestoreModes. Failures of the raw step are ignored.
void PrinterOutput::Open() {
  int err = 0;
  Fd = OpenPath(DevicePath, err);
  OpenError = Fd < 0 ? err : 0;
  if (Fd < 0) {
    LastReason = std::strerror(err);
    Failed = true;
    return;
  }
  Failed = false;
  OnOwnTerminal = ::isatty(Fd) && IsProgramsTerminal(Fd);
  if (!::isatty(Fd) || OnOwnTerminal || ::tcgetattr(Fd, &SavedModes) != 0) return;
  ModesFd = Fd;  // from here a handler can restore the line
  termios raw = SavedModes;
  ::cfmakeraw(&raw);
  const tcflag_t flow = IXON | IXOFF;
  raw.c_iflag = (raw.c_iflag & ~flow) | (SavedModes.c_iflag & flow);
  ::tcsetattr(Fd, TCSANOW, &raw);
}

void PrinterOutput::Close() {
  if (Fd < 0) return;
  // After a report the break key stopped, what the line still holds is dropped: closing a
  // serial port waits for its output to drain, and a printer held by XOFF would keep the
  // program from ending for as long as the port's closing wait (30 s by default).
  if (StoppedByHook && ModesFd >= 0) ::tcflush(Fd, TCOFLUSH);
  RestoreModes();
  ModesFd = -1;
  ::close(Fd);
  Fd = -1;
  OnOwnTerminal = false;
}

void PrinterOutput::RestoreModes() const noexcept {
  // TCSANOW: a line held by XOFF, with output waiting, must not keep the program from ending.
  const int fd = ModesFd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &SavedModes);
}

void PrinterOutput::RestoreModesOf(void* printer) noexcept {
  static_cast<const PrinterOutput*>(printer)->RestoreModes();
}

bool PrinterOutput::WriteReport(const std::vector<std::string>& lines) {
  StoppedByHook = false;
  FoundNothing = false;
  if (Choice.Kind == PrinterKind::Queue) return SendToSpooler(Choice.Name, lines);
  Target = DevicePath;
  const bool there = Choice.Kind == PrinterKind::Path || Exists(DevicePath);
  const bool ready = there && Ready();
  if (!ready && there && (Choice.Kind == PrinterKind::Path || !NoDeviceBehind())) return false;
  if (!ready) {
    // Nothing set, and no printer at /dev/lp0: the spooler's default queue, if there is one.
    Close();
    const bool whole = SendToSpooler("", lines);
    FoundNothing = !whole && !StoppedByHook && Target == kQueuePrefix;
    return whole;
  }
  for (const std::string& line : lines) {
    if (!WriteLine(line)) return false;
  }
  return true;
}

bool PrinterOutput::NoDeviceBehind() const {
  // ENOENT: nothing at the path (it went away since it was looked at); ENXIO and ENODEV: a
  // device node whose driver has no port behind it, as on a machine without a parallel port.
  return Fd < 0 && (OpenError == ENOENT || OpenError == ENXIO || OpenError == ENODEV);
}

bool PrinterOutput::SendToSpooler(const std::string& queue, const std::vector<std::string>& lines) {
  const JobOutcome job = SendJob(queue, lines, Wake, WaitBound);
  Target = std::string(kQueuePrefix) + job.Queue;
  switch (job.End) {
    case JobEnd::Accepted: return true;
    case JobEnd::Refused: LastReason = job.Reason; return false;
    case JobEnd::Stopped: StoppedByHook = true; return false;
  }
  return false;
}

bool PrinterOutput::Ready() {
  if (Fd >= 0 && !Failed && !FileLeftItsPath(Fd, DevicePath)) return true;
  Close();
  Open();
  return !Failed;
}

// Wait(POLLOUT, 5000) returns kDeviceReady once the device has room, kWaitAgain when the time
// passed or the wake hook was serviced and wants the wait to go on, kStopWaiting when the
// hook says stop. Wait(0, 10) only paces a retry, still waking for the hook.
int PrinterOutput::Wait(short events, int ms) {
  if (Wake.Service && !Wake.Service()) return kStopWaiting;
  // For the pace alone the device is left out (fd -1), so a hang-up cannot end it early.
  std::array<pollfd, 3> watch = WatchWithHook(events != 0 ? Fd : -1, events, Wake);
  if (::poll(watch.data(), watch.size(), ms) <= 0) return kWaitAgain;
  if (watch[1].revents != 0 || watch[2].revents != 0) {
    return Wake.Service() ? kWaitAgain : kStopWaiting;
  }
  // An error or hang-up counts as ready too: the next write tells what it is.
  return watch[0].revents != 0 ? kDeviceReady : kWaitAgain;
}

bool PrinterOutput::WriteLine(std::string_view text) {
  // The whole line, its CR LF included, is built here and handed over at once; nothing of it
  // is kept afterwards, so a failed line is never sent again.
  std::string line;
  line.reserve(text.size() + kLineEnd.size());
  line.append(text);
  line.append(kLineEnd);

  StoppedByHook = false;
  const auto fail = [this](const char* why) {
    LastReason = why;
    Failed = true;
    return false;
  };
  if (Fd < 0) {
    Failed = true;
    return false;  // LastReason still tells why the device could not be opened
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + WaitBound;
  std::size_t sent = 0;
  bool pollSaidReady = false;
  while (sent < line.size()) {
    const ssize_t written = WriteWithoutSignals(Fd, line.data() + sent, line.size() - sent);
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

    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return fail(kTakesNoData);
    const int waitMs = static_cast<int>(std::min<long long>(left, 1000 * 60));
    const int woken =
        pollSaidReady ? Wait(0, std::min(waitMs, kRetryPaceMs)) : Wait(POLLOUT, waitMs);
    if (woken == kStopWaiting) {
      // The rest of the line is dropped like that of a failed one; the run is ending.
      StoppedByHook = true;
      Failed = true;
      return false;
    }
    if (woken == kDeviceReady) pollSaidReady = true;
  }
  return true;
}

}  // namespace Report
