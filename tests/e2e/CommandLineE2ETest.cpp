// The installed program's command line, run off a terminal as a script runs it: what goes to
// standard output and standard error, and the exit status, for help, version, one-shot
// answers, the report, usage errors and an output that cannot be written.
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "report/ReportFixture.h"

namespace {

struct Outcome {
  int Status = -1;
  std::string Out, Err;
};

// Runs the program through the shell with arguments (already quoted for it), standard input
// from /dev/null and standard output to stdoutPath, or to a scratch file when that is empty.
Outcome RunProgram(const std::string& arguments, const std::string& stdoutPath = "") {
  const TestSupport::ScratchFolder folder("hearthledger-e2e-cli");
  const std::string out = stdoutPath.empty() ? (folder / "out").string() : stdoutPath;
  const std::string err = (folder / "err").string();
  const std::string command = std::string("'") + HEARTHLEDGER_PROGRAM + "' " + arguments +
                              " </dev/null >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (stdoutPath.empty()) outcome.Out = TestSupport::ReadWhole(out);
  outcome.Err = TestSupport::ReadWhole(err);
  return outcome;
}

const std::string kUsage =
    "Usage: hearthledger [--report] payment|loan|rate|years VALUE VALUE VALUE\n";

TEST(CommandLineE2E, AnswersWithoutATerminal) {
  const struct {
    const char* Arguments;
    int Status;
    std::string Out, Err;
  } cases[] = {
      {"--version", 0, "hearthledger " HEARTHLEDGER_VERSION "\n", ""},
      {"payment 100000 7.5 30", 0, "699.21\n", ""},
      {"rate 699.21 100000 30", 0, "7.50\n", ""},
      {"payment 1,000 7.5 30", 2, "", "hearthledger: not a number: 1,000\n"},
      {"payment 100000 7.5 0", 1, "",
       "hearthledger: Cannot compute: the number of years must not be 0\n"},
      {"foo", 2, "", "hearthledger: unknown quantity 'foo'\n" + kUsage},
      {"--colour", 2, "", "hearthledger: invalid option '--colour'\n" + kUsage},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunProgram(c.Arguments);
    EXPECT_EQ(outcome.Status, c.Status) << c.Arguments;
    EXPECT_EQ(outcome.Out, c.Out) << c.Arguments;
    EXPECT_EQ(outcome.Err, c.Err) << c.Arguments;
  }
}

TEST(CommandLineE2E, HelpAndReportOnStandardOutput) {
  const Outcome help = RunProgram("--help");
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: hearthledger\n", 0), 0u) << help.Out;
  EXPECT_EQ(help.Err, "");
  const Outcome report = RunProgram("--report payment 100000 7.5 30");
  EXPECT_EQ(report.Status, 0);
  EXPECT_TRUE(report.Out == TestSupport::ReadFixture("after-f1.txt")) << report.Out;
  EXPECT_EQ(report.Err, "");
}

// An answer that cannot be written is not an answer: the reason on standard error, status 1.
TEST(CommandLineE2E, UnwritableOutputFails) {
  for (const char* arguments : {"--help", "payment 100000 7.5 30"}) {
    const Outcome outcome = RunProgram(arguments, "/dev/full");
    EXPECT_EQ(outcome.Status, 1) << arguments;
    EXPECT_EQ(outcome.Err.rfind("hearthledger: cannot write the answer: ", 0), 0u)
        << arguments << ": " << outcome.Err;
  }
}

}  // namespace
