// What a process waits in, read back from /proc: the kernel function it sleeps in
// (/proc/<pid>/wchan), and for poll() the descriptors it watches. The kernel shows the
// arguments of a blocked system call in /proc/<pid>/syscall; for poll and ppoll the first
// two are the address and count of the pollfd array, which /proc/<pid>/mem gives. The call's
// number there is left aside: it differs between processors, and under an emulator it is the
// host's.
#include "support/ProcessWait.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace TestSupport {

namespace {

// Far more than any wait of the programs under test watches.
constexpr unsigned long kMostWatched = 16;

// "/dev/pts/3" for a descriptor of the process open on that terminal; "" when not known.
std::string DescriptorTarget(pid_t pid, int fd) {
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  char target[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

std::string WaitChannel(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
  std::string channel;
  in >> channel;
  return channel == "0" ? std::string() : channel;
}

// poll() and ppoll() sleep in poll_schedule_timeout (with a suffix the compiler may add).
bool WaitsInPoll(pid_t pid) { return WaitChannel(pid).starts_with("poll_schedule_timeout"); }

// A terminal's writer whose output buffer is full sleeps in wait_woken.
bool WaitsForTerminalRoom(pid_t pid) { return WaitChannel(pid) == "wait_woken"; }

bool PollsOn(pid_t pid, const std::string& path) {
  if (!WaitsInPoll(pid)) return false;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream call(proc + "/syscall");
  long number = -1;
  std::string address, count;
  if (!(call >> number >> address >> count)) return false;
  const unsigned long fds = std::stoul(address, nullptr, 16);
  const unsigned long watched = std::min(std::stoul(count, nullptr, 16), kMostWatched);

  pollfd waits[kMostWatched];
  const int mem = ::open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (mem < 0) return false;
  const auto want = static_cast<ssize_t>(watched * sizeof(pollfd));
  const bool read = ::pread(mem, waits, static_cast<std::size_t>(want), static_cast<off_t>(fds)) == want;
  ::close(mem);
  if (!read) return false;
  for (unsigned long i = 0; i < watched; ++i) {
    if (waits[i].fd >= 0 && DescriptorTarget(pid, waits[i].fd) == path) return true;
  }
  return false;
}

}  // namespace TestSupport
