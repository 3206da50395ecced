// bench_terminal: the program on a pseudo-terminal, measured as a user would feel it: the
// time from start to the first full screen; for one character typed into a field, the bytes
// sent to the terminal and the time until they are sent; the CPU used while it waits 5 s for
// a key; the time from Ctrl-C to the end of the run after a 100 KB paste into a field; and
// the time from Ctrl-C to the end of the run while a report waits for a printer that takes
// nothing. The character and the paste are typed into the first field after F1. Targets: first screen within 20 ms, a
// character in at most 40 bytes and under 2 ms, idle CPU 0.00 s, Ctrl-C during a stalled
// printer within 50 ms.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/ProgramSession.h"
#include "support/ProcessWait.h"
#include "support/PtySession.h"

namespace {

using Clock = std::chrono::steady_clock;
using TestSupport::ProgramOptions;
using TestSupport::PtySession;
namespace Keys = TestSupport::Keys;

struct Target {
  std::string Path;
  std::string ToField;  // keys that bring it to a field where a typed character is echoed
};

// The program as CMake built it, and F1.
Target Measured() { return {HEARTHLEDGER_PROGRAM, Keys::kF1}; }


// CPU time the process has used, in nanoseconds.
double CpuNanoseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns;
}

// Reads output until the program waits for a key with nothing more to send; returns when
// the last of its output arrived.
Clock::time_point Settle(PtySession& session) {
  std::size_t seen = session.Output().size();
  Clock::time_point last = Clock::now();
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    session.WaitUntil(
        [&] {
          if (session.Output().size() != seen) {
            seen = session.Output().size();
            last = Clock::now();
          }
          return false;
        },
        std::chrono::milliseconds(1));
    if (seen > 0 && TestSupport::WaitsInPoll(session.Pid()) && session.Output().size() == seen) break;
  }
  return last;
}

void FirstFullScreen(benchmark::State& state) {
  const Target target = Measured();
  for (auto _ : state) {
    const auto start = Clock::now();
    PtySession session(ProgramOptions("/dev/null"));
    const auto shown = Settle(session);
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    state.counters["bytes"] = static_cast<double>(session.Output().size());
  }
  state.SetLabel(target.Path);
}
BENCHMARK(FirstFullScreen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void TypedCharacter(benchmark::State& state) {
  const Target target = Measured();
  PtySession session(ProgramOptions("/dev/null"));
  Settle(session);
  session.Send(target.ToField);
  Settle(session);
  double bytes = 0, most = 0;
  for (auto _ : state) {
    const std::size_t before = session.Output().size();
    const auto start = Clock::now();
    session.Send("1");
    const auto sent = Settle(session);
    state.SetIterationTime(std::chrono::duration<double>(sent - start).count());
    const double n = static_cast<double>(session.Output().size() - before);
    bytes += n;
    if (n > most) most = n;
  }
  state.counters["bytes"] = bytes / static_cast<double>(state.iterations());
  state.counters["bytes_most"] = most;
  state.SetLabel(target.Path);
}
BENCHMARK(TypedCharacter)->UseManualTime()->Iterations(25)->Unit(benchmark::kMicrosecond);

// The paste is handed to the terminal first; the time runs from Ctrl-C, which the terminal
// acts on once the program has read what of the paste was still queued before it.
void BreakAfterPaste(benchmark::State& state) {
  const Target target = Measured();
  const std::string paste(100 * 1024, '1');
  for (auto _ : state) {
    PtySession session(ProgramOptions("/dev/null"));
    Settle(session);
    session.Send(target.ToField);
    Settle(session);
    session.Send(paste);
    const auto start = Clock::now();
    session.Send(Keys::kCtrlC);
    const int code = session.WaitExit();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (code != 255) {
      state.SkipWithError(("the run did not end on Ctrl-C: exit " + std::to_string(code)).c_str());
      break;
    }
  }
  state.SetLabel(target.Path);
}
BENCHMARK(BreakAfterPaste)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void IdleCpu(benchmark::State& state) {
  const Target target = Measured();
  for (auto _ : state) {
    PtySession session(ProgramOptions("/dev/null"));
    Settle(session);
    const double before = CpuNanoseconds(session.Pid());
    session.WaitUntil([] { return false; }, std::chrono::seconds(5));
    const double used = CpuNanoseconds(session.Pid()) - before;
    state.counters["idle_cpu_s"] = used / 1e9;
    state.SetIterationTime(5.0);
  }
  state.SetLabel(target.Path);
}
BENCHMARK(IdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// F10 with "LPT1" on a named pipe that is full and never read, then Ctrl-C once the report
// waits for it: the time from the key to the end of the run (exit code 255).
void BreakDuringStalledPrinter(benchmark::State& state) {
  char folder[] = "/tmp/hearthledger-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string fifo = std::string(folder) + "/stalled";
  mkfifo(fifo.c_str(), 0600);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  fcntl(filler, F_SETPIPE_SZ, 4096);
  const std::string bytes(4096, 'f');
  while (write(filler, bytes.data(), bytes.size()) > 0) {
  }

  const PtySession::Options options = ProgramOptions(fifo);
  int exitCode = 0;
  for (auto _ : state) {
    PtySession session(options);
    Settle(session);
    session.Send(Keys::kF10);
    session.WaitUntil([&] { return TestSupport::PollsOn(session.Pid(), fifo); });
    const auto start = Clock::now();
    session.Send(Keys::kCtrlC);
    exitCode = session.WaitExit();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["exit_code"] = exitCode;
  close(filler);
  close(reader);
  unlink(fifo.c_str());
  rmdir(folder);
}
BENCHMARK(BreakDuringStalledPrinter)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
