// bench_spooler: F10 to a CUPS queue, from the report run's start to the scheduler's
// accepting the job, on a scheduler of the benchmark's own (a raw queue that prints to
// /dev/null). This is the time the dialogue waits before it answers the key. Target: under
// 100 ms on a local scheduler. Beside it, for comparison, the same report to a file printer.
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>

#include "arithmetic/Float80Literal.h"
#include "arithmetic/LoanValues.h"
#include "report/PrintReport.h"
#include "report/PrinterOutput.h"
#include "support/PrivateScheduler.h"

namespace {

// The scheduler, with its queue "bench", started once: libcups keeps the server it was first
// pointed at for the whole process. "" when it is ready, else what went wrong.
std::string StartScheduler() {
  static TestSupport::PrivateScheduler scheduler;
  if (!scheduler.Problem().empty()) return "no private CUPS scheduler: " + scheduler.Problem();
  if (!scheduler.AddQueue("bench", "file:///dev/null")) return "lpadmin could not add the queue";
  for (const std::string& entry : scheduler.ClientEnv()) {
    const std::size_t equals = entry.find('=');
    ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  return "";
}

void F10ToJobAccepted(benchmark::State& state) {
  static const std::string problem = StartScheduler();
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  using namespace Arithmetic::Literals;
  const Arithmetic::LoanValues values{699.21_f80, 100000, 7.5_f80, 30};
  Report::PrinterOutput printer("cups:bench");
  for (auto _ : state) {
    const Report::ReportOutcome outcome =
        Report::PrintReport(printer, values, Report::ValueLine::Payment);
    if (outcome.End != Report::ReportEnd::Whole) {
      const std::string why = outcome.Path + ": " + outcome.Reason;
      state.SkipWithError(("the job was not accepted: " + why).c_str());
      break;
    }
  }
}
BENCHMARK(F10ToJobAccepted)->Unit(benchmark::kMillisecond)->UseRealTime();

void F10ToFilePrinter(benchmark::State& state) {
  using namespace Arithmetic::Literals;
  const Arithmetic::LoanValues values{699.21_f80, 100000, 7.5_f80, 30};
  char path[] = "/tmp/hl-bench-printer-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no scratch file for the file printer");
    return;
  }
  ::close(fd);
  {
    Report::PrinterOutput printer(path);
    for (auto _ : state) {
      const Report::ReportOutcome outcome =
          Report::PrintReport(printer, values, Report::ValueLine::Payment);
      if (outcome.End != Report::ReportEnd::Whole) {
        state.SkipWithError(("the file printer failed: " + outcome.Reason).c_str());
        break;
      }
    }
  }
  ::unlink(path);
}
BENCHMARK(F10ToFilePrinter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
