// bench_terminal: the program on a pseudo-terminal, measured as a user would feel it: the
// time from start to the first full screen; for one character typed into a field, the bytes
// sent to the terminal and the time until they are sent; the CPU used while it waits 5 s for
// a key; the time from Ctrl-C to the end of the run after a 100 KB paste into a field, while
// a report waits for a printer that takes nothing, and while the terminal's output is held;
// the time from a hang-up to the end while such a report waits (SIGHUP ignored); the time
// from Esc alone on the title screen to the end; and the CPU and peak memory an unknown
// sequence of 4 MB costs, in its ESC O and ESC [ forms. The character and the paste are typed
// into the first field after F1. Targets: first screen within 20 ms, a character in at most 40
// bytes and under 2 ms, idle CPU 0.00 s, Ctrl-C during a stalled printer and a hang-up
// during a stalled printer within 50 ms, Ctrl-C with output held within 150 ms (the terminal
// has 100 ms to make room for "^C"), Esc alone within 150 ms (it waits 100 ms for a key's
// code to go on), a 4 MB sequence in under 0.2 s of CPU in either form.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/ProgramSession.h"
#include "e2e/StalledPipe.h"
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

// The peak resident memory of the process so far, in kilobytes (VmHWM).
double PeakKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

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
    if (seen > 0 && TestSupport::WaitsInPoll(session.Pid()) && session.Output().size() == seen)
      break;
  }
  return last;
}

// Does what ends the run and times the end: from the act to the program's exit. An exit
// code other than the expected one is reported as the benchmark's error, and false tells the
// caller to leave its loop, which an error does not end by itself.
bool TimeTheEnd(benchmark::State& state, PtySession& session, int expected,
                const std::function<void()>& act) {
  const auto start = Clock::now();
  act();
  const int code = session.WaitExit();
  state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  state.counters["exit_code"] = code;
  if (code != expected) {
    state.SkipWithError(
        ("the run ended with exit " + std::to_string(code) + ", not " + std::to_string(expected))
            .c_str());
    return false;
  }
  return true;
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
    if (!TimeTheEnd(state, session, 255, [&] { session.Send(Keys::kCtrlC); })) break;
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

// A fresh folder under /tmp for a named pipe, removed again (empty) when it goes.
struct PipeFolder {
  PipeFolder() {
    if (mkdtemp(Path) == nullptr) Path[0] = '\0';
  }
  ~PipeFolder() {
    if (Path[0] != '\0') rmdir(Path);
  }
  PipeFolder(const PipeFolder&) = delete;
  PipeFolder& operator=(const PipeFolder&) = delete;
  char Path[31] = "/tmp/hearthledger-bench-XXXXXX";
};

// F10 with "LPT1" on a named pipe that is full and never read, in a run started by argv (the
// program itself where empty); once the report waits for the pipe, ending does what ends the
// run, timed by TimeTheEnd (exit code 255).
void StalledReportEnd(benchmark::State& state, std::vector<std::string> argv,
                      const std::function<void(PtySession&)>& ending) {
  const PipeFolder folder;
  if (folder.Path[0] == '\0') {
    state.SkipWithError("no scratch folder");
    return;
  }
  const TestSupport::StalledPipe pipe(std::string(folder.Path) + "/stalled");
  PtySession::Options options = ProgramOptions(pipe.Path);
  if (!argv.empty()) options.Argv = std::move(argv);
  for (auto _ : state) {
    PtySession session(options);
    Settle(session);
    session.Send(Keys::kF10);
    session.WaitUntil([&] { return TestSupport::PollsOn(session.Pid(), pipe.Path); });
    if (!TimeTheEnd(state, session, 255, [&] { ending(session); })) break;
  }
}

// Ctrl-C once the report waits for the stalled printer: the time from the key to the end.
void BreakDuringStalledPrinter(benchmark::State& state) {
  StalledReportEnd(state, {}, [](PtySession& session) { session.Send(Keys::kCtrlC); });
}
BENCHMARK(BreakDuringStalledPrinter)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Ctrl-C while the terminal's output is held (tcflow TCOOFF) and a write of the program's
// waits for room: the time from the key to the end of the run, which must come without the
// output ever moving again.
void BreakWithOutputHeld(benchmark::State& state) {
  for (auto _ : state) {
    PtySession session(ProgramOptions("/dev/null"));
    Settle(session);
    session.HoldOutput();
    session.Send("x");
    session.WaitUntil([&] { return TestSupport::WaitsForTerminalRoom(session.Pid()); });
    if (!TimeTheEnd(state, session, 255, [&] { session.Send(Keys::kCtrlC); })) break;
  }
}
BENCHMARK(BreakWithOutputHeld)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// With SIGHUP ignored, the terminal closed once the report waits for the stalled printer:
// the time from the hang-up to the end of the run.
void HangUpDuringStalledPrinter(benchmark::State& state) {
  StalledReportEnd(state,
                   {"/bin/sh", "-c", std::string("trap '' HUP; exec ") + HEARTHLEDGER_PROGRAM},
                   [](PtySession& session) { session.HangUp(); });
}
BENCHMARK(HangUpDuringStalledPrinter)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Esc alone on the title screen: the time from the key to the end of the run, the wait for
// the rest of a function key's sequence included.
void EscAlone(benchmark::State& state) {
  for (auto _ : state) {
    PtySession session(ProgramOptions("/dev/null"));
    Settle(session);
    if (!TimeTheEnd(state, session, 0, [&] { session.Send(Keys::kEsc); })) break;
  }
}
BENCHMARK(EscAlone)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// An unknown sequence of 4 MB on the title screen, then F2: the CPU the program spends from
// the sequence's first byte until F2's screen (or any calculation screen) stands, and its
// peak memory. Argument 0 is ESC O, digits, P; 1 is ESC [, digits, P.
void LongSequenceCost(benchmark::State& state) {
  const std::string digits(4 * 1024 * 1024, '1');
  const std::string sequence = (state.range(0) == 0 ? "\x1bO" : "\x1b[") + digits + "P";
  for (auto _ : state) {
    PtySession session(ProgramOptions("/dev/null"));
    Settle(session);
    const double before = CpuNanoseconds(session.Pid());
    const auto start = Clock::now();
    session.Send(sequence);
    session.Send(Keys::kF2);
    const bool shown = session.WaitUntil([&] { return session.Text(7, 7, 13) == "Determine -> "; },
                                         std::chrono::seconds(120));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["cpu_s"] = (CpuNanoseconds(session.Pid()) - before) / 1e9;
    state.counters["peak_rss_mb"] = PeakKilobytes(session.Pid()) / 1024;
    if (!shown) state.SkipWithError("no calculation screen within 120 s");
  }
  state.SetLabel(state.range(0) == 0 ? "ESC O" : "ESC [");
}
BENCHMARK(LongSequenceCost)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
