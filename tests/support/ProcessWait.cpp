// What a process waits in, read back from /proc. A process blocked in a system call shows
// its number and first arguments in /proc/<pid>/syscall; for poll and ppoll the first two are
// the address and count of the pollfd array, which /proc/<pid>/mem gives, and for write the
// first is the descriptor. The numbers are learnt from children blocked in those calls, and so
// is the byte order in which the array shows: under an emulator the kernel sees the host's
// copy of it, whose order may differ from the program's.
#include "support/ProcessWait.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace TestSupport {

namespace {

// Far more than any wait of the programs under test watches.
constexpr std::uint64_t kMostWatched = 16;

// A system call that a process is blocked in: its number and first three arguments.
struct Call {
  long Number = -1;
  std::array<std::uint64_t, 3> Args{};
};

std::string Proc(pid_t pid) { return "/proc/" + std::to_string(pid); }

// The call the process is blocked in; nothing while it runs or when /proc does not tell.
std::optional<Call> BlockedCall(pid_t pid) {
  std::ifstream in(Proc(pid) + "/syscall");
  std::string number;
  if (!(in >> number) || number == "running") return std::nullopt;
  Call call;
  try {
    call.Number = std::stol(number);
    for (std::uint64_t& arg : call.Args) {
      std::string text;
      if (!(in >> text)) return std::nullopt;
      arg = std::stoull(text, nullptr, 16);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (call.Number < 0) return std::nullopt;
  return call;
}

// "/dev/pts/3" for a descriptor of the process open on that terminal; "" when not known.
std::string DescriptorTarget(pid_t pid, long long fd) {
  const std::string link = Proc(pid) + "/fd/" + std::to_string(fd);
  char target[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// count pollfd entries of the process at address, as the kernel shows them.
std::optional<std::array<pollfd, kMostWatched>> ReadPollfds(pid_t pid, std::uint64_t address,
                                                            std::uint64_t count) {
  std::array<pollfd, kMostWatched> entries{};
  const int mem = ::open((Proc(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (mem < 0) return std::nullopt;
  const auto want = static_cast<ssize_t>(std::min(count, kMostWatched) * sizeof(pollfd));
  const bool read = ::pread64(mem, entries.data(), static_cast<std::size_t>(want),
                              static_cast<off64_t>(address)) == want;
  ::close(mem);
  if (!read) return std::nullopt;
  return entries;
}

pollfd Swapped(pollfd entry) {
  entry.fd = static_cast<int>(__builtin_bswap32(static_cast<std::uint32_t>(entry.fd)));
  entry.events = static_cast<short>(__builtin_bswap16(static_cast<std::uint16_t>(entry.events)));
  return entry;
}

// The calls' numbers on this system, and whether pollfd arrays show byte-swapped.
struct Numbers {
  long Poll = -1, Ppoll = -1, Write = -1;
  bool SwappedPollfds = false;
};

// Runs blocker in a child, which must block in the call that matches() recognises; returns
// that call as /proc shows it, or nothing if it did not show within a generous bound.
template <typename Blocker, typename Matches>
std::optional<Call> LearnFrom(Blocker blocker, Matches matches) {
  const pid_t child = ::fork();
  if (child == 0) {
    blocker();
    ::_exit(0);
  }
  std::optional<Call> learnt;
  if (child > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!learnt && std::chrono::steady_clock::now() < deadline) {
      if (const auto call = BlockedCall(child); call && matches(child, *call)) {
        learnt = call;
      } else {
        ::poll(nullptr, 0, 1);
      }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  return learnt;
}

Numbers Learn() {
  Numbers numbers;
  int in[2];
  if (::pipe(in) != 0) throw std::runtime_error("no pipe for the children that show the calls");
  // The child polls for input on in[0], which never comes.
  std::optional<bool> swapped;
  const auto pollsOnIn = [&](pid_t child, const Call& call) {
    if (call.Args[1] != 1) return false;
    const auto entries = ReadPollfds(child, call.Args[0], 1);
    if (!entries) return false;
    const pollfd entry = (*entries)[0];
    if (entry.fd == in[0] && entry.events == POLLIN) {
      swapped = false;
    } else if (Swapped(entry).fd == in[0] && Swapped(entry).events == POLLIN) {
      swapped = true;
    } else {
      return false;
    }
    return true;
  };
  const auto poll = LearnFrom(
      [&] {
        pollfd wait = {in[0], POLLIN, 0};
        ::poll(&wait, 1, -1);
      },
      pollsOnIn);
  const auto ppoll = LearnFrom(
      [&] {
        pollfd wait = {in[0], POLLIN, 0};
        ::ppoll(&wait, 1, nullptr, nullptr);
      },
      pollsOnIn);

  // The child writes one byte to out[1], a pipe it has filled first.
  int out[2];
  std::optional<Call> write;
  if (::pipe(out) == 0) {
    write = LearnFrom(
        [&] {
          const int flags = ::fcntl(out[1], F_GETFL);
          ::fcntl(out[1], F_SETFL, flags | O_NONBLOCK);
          const char filler[4096] = {};
          while (::write(out[1], filler, sizeof filler) > 0) {
          }
          ::fcntl(out[1], F_SETFL, flags);
          [[maybe_unused]] const ssize_t n = ::write(out[1], filler, 1);
        },
        [&](pid_t, const Call& call) {
          return call.Args[0] == static_cast<std::uint64_t>(out[1]) && call.Args[2] == 1;
        });
    ::close(out[0]);
    ::close(out[1]);
  }
  ::close(in[0]);
  ::close(in[1]);

  if (!poll || !ppoll || !write || !swapped) {
    throw std::runtime_error(
        "/proc/<pid>/syscall and /proc/<pid>/mem do not show what a blocked child waits in "
        "(poll, ppoll, write), so the program's waits cannot be observed");
  }
  numbers.Poll = poll->Number;
  numbers.Ppoll = ppoll->Number;
  numbers.Write = write->Number;
  numbers.SwappedPollfds = *swapped;
  return numbers;
}

const Numbers& Learnt() {
  static const Numbers numbers = Learn();
  return numbers;
}

// The poll() or ppoll() the process is blocked in, if it is.
std::optional<Call> PollCall(pid_t pid) {
  const Numbers& numbers = Learnt();
  const auto call = BlockedCall(pid);
  if (!call || (call->Number != numbers.Poll && call->Number != numbers.Ppoll)) return std::nullopt;
  return call;
}

// Whether the process's poll() watches, for one of events, a descriptor open on target.
bool PollWatches(pid_t pid, const Call& call, const std::string& target, short events) {
  const auto entries = ReadPollfds(pid, call.Args[0], call.Args[1]);
  if (!entries || target.empty()) return false;
  const std::uint64_t watched = std::min(call.Args[1], kMostWatched);
  for (std::uint64_t i = 0; i < watched; ++i) {
    const pollfd entry = Learnt().SwappedPollfds ? Swapped((*entries)[i]) : (*entries)[i];
    if (entry.fd >= 0 && (entry.events & events) != 0 &&
        DescriptorTarget(pid, entry.fd) == target) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool WaitsInPoll(pid_t pid) { return PollCall(pid).has_value(); }

bool WaitsForTerminalRoom(pid_t pid) {
  const std::string terminal = DescriptorTarget(pid, STDOUT_FILENO);
  if (terminal.empty()) return false;
  if (const auto call = PollCall(pid)) return PollWatches(pid, *call, terminal, POLLOUT);
  const auto call = BlockedCall(pid);
  return call && call->Number == Learnt().Write &&
         DescriptorTarget(pid, static_cast<long long>(call->Args[0])) == terminal;
}

bool PollsOn(pid_t pid, const std::string& path) {
  const auto call = PollCall(pid);
  return call && PollWatches(pid, *call, path, POLLIN | POLLOUT);
}

}  // namespace TestSupport
