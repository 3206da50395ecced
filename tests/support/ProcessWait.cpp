// PollsOn: the poll() a process is blocked in, read back from /proc. The kernel shows the
// number and arguments of a blocked system call in /proc/<pid>/syscall; for poll and ppoll
// the first two are the address and count of the pollfd array, which /proc/<pid>/mem gives.
#include "support/ProcessWait.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace TestSupport {

namespace {

// Far more than any wait of the programs under test watches.
constexpr unsigned long kMostWatched = 16;

bool IsPollCall(long number) {
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

// "/dev/pts/3" for a descriptor of the process open on that terminal; "" when not known.
std::string DescriptorTarget(pid_t pid, int fd) {
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  char target[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

bool PollsOn(pid_t pid, const std::string& path) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream call(proc + "/syscall");
  long number = -1;
  std::string address, count;
  if (!(call >> number >> address >> count) || !IsPollCall(number)) return false;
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
