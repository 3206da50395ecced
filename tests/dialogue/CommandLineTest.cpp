// The command line: --help and --version, the one-shot forms through the arguments, and the
// usage errors in getopt_long's conventions, each with its exit code and where its text goes.
#include "dialogue/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/ReportFixture.h"

namespace {

// RunCommandLine over the arguments after the program's name.
std::optional<Dialogue::Reply> RunWith(std::vector<std::string> arguments) {
  // The first entry stands for the program's name, which option parsing skips; without it the
  // first real argument would be lost.
  arguments.insert(arguments.begin(), "hearthledger");
  std::vector<char*> argv;
  // The pointers are taken only after the insert, which may move the strings. They point into this
  // function's own copy, which lives until RunCommandLine returns and may be written to.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // The standard argv ends in a null pointer that argc does not count, so the count comes from
  // arguments and not from argv.
  argv.push_back(nullptr);
  return Dialogue::RunCommandLine(static_cast<int>(arguments.size()), argv.data());
}

const std::string kUsage =
    "Usage: hearthledger [--report] payment|loan|rate|years VALUE VALUE VALUE\n";

TEST(CommandLine, NoArgumentsRunTheDialogue) {
  EXPECT_FALSE(RunWith({}).has_value());
  // "--" ends the options and leaves no quantity behind it, so this counts as no arguments too.
  EXPECT_FALSE(RunWith({"--"}).has_value());
}

TEST(CommandLine, EachFormItsReply) {
  // Exit code 2 marks a bad call or an unreadable number, and 1 a set of readable values with no
  // answer. In the years case one month's interest is 100000 * 7.5 / 100 / 12 = 625.00, so a
  // payment of 625 never reduces the loan. The -100000 after "payment" is a value and not an
  // option.
  const struct {
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Out, Err;
  } cases[] = {
      {{"--version"}, 0, "hearthledger " HEARTHLEDGER_VERSION "\n", ""},
      {{"payment", "100000", "7.5", "30"}, 0, "699.21\n", ""},
      {{"loan", "699.21", "7.5", "30"}, 0, "99999.36\n", ""},
      {{"rate", "699.21", "100000", "30"}, 0, "7.50\n", ""},
      {{"years", "699.21", "100000", "7.5"}, 0, "30.00\n", ""},
      {{"payment", "-100000", "7.5", "30"}, 0, "-699.21\n", ""},
      {{"--", "payment", "100000", "7.5", "30"}, 0, "699.21\n", ""},
      {{"payment", "1,000", "7.5", "30"}, 2, "", "hearthledger: not a number: 1,000\n"},
      {{"years", "625", "100000", "7.5"},
       1,
       "",
       "hearthledger: Cannot compute: the payment must exceed the interest of $625.00\n"},
      {{"--colour"}, 2, "", "hearthledger: invalid option '--colour'\n" + kUsage},
      {{"-x", "payment"}, 2, "", "hearthledger: invalid option '-x'\n" + kUsage},
      {{"--help=yes"}, 2, "", "hearthledger: invalid option '--help=yes'\n" + kUsage},
      {{"foo"}, 2, "", "hearthledger: unknown quantity 'foo'\n" + kUsage},
      {{"payment", "100000", "7.5"},
       2,
       "",
       "hearthledger: payment takes three values: LOAN RATE YEARS\n" + kUsage},
      {{"rate", "1", "2", "3", "4"},
       2,
       "",
       "hearthledger: rate takes three values: PAYMENT LOAN YEARS\n" + kUsage},
      // Options come first: after the quantity "--report" is a fifth value.
      {{"payment", "100000", "7.5", "30", "--report"},
       2,
       "",
       "hearthledger: payment takes three values: LOAN RATE YEARS\n" + kUsage},
      {{"--report"},
       2,
       "",
       "hearthledger: --report needs a quantity and its three values\n" + kUsage},
  };
  for (const auto& c : cases) {
    const std::string name = ::testing::PrintToString(c.Arguments);
    const std::optional<Dialogue::Reply> reply = RunWith(c.Arguments);
    // An empty reply must not be dereferenced. The assertion leaves the whole test, so the rows
    // after a failing one do not run.
    ASSERT_TRUE(reply.has_value()) << name;
    EXPECT_EQ(reply->ExitCode, c.ExitCode) << name;
    EXPECT_EQ(reply->Out, c.Out) << name;
    EXPECT_EQ(reply->Err, c.Err) << name;
  }
}

TEST(CommandLine, HelpNamesEveryFormAndComesFirst) {
  // The first element spells out its type so that the list's element type can be deduced; the bare
  // braces then convert to it. The last two rows show help winning over an unknown option and over
  // a quantity that does not exist.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"-h"},
                                                    {"-h", "--colour"},
                                                    {"--report", "--help", "x"}}) {
    const std::optional<Dialogue::Reply> reply = RunWith(arguments);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->ExitCode, 0);
    EXPECT_EQ(reply->Out, Dialogue::HelpText());
    EXPECT_EQ(reply->Err, "");
  }
  const std::string help = Dialogue::HelpText();
  // Each form is searched for with its line end, so extra words after it would fail. Its values
  // are the other three quantities, in the order payment, loan, rate, years.
  for (const char* form :
       {"hearthledger [--report] payment LOAN RATE YEARS\n",
        "hearthledger [--report] loan PAYMENT RATE YEARS\n",
        "hearthledger [--report] rate PAYMENT LOAN YEARS\n",
        "hearthledger [--report] years PAYMENT LOAN RATE\n", "hearthledger --help | --version\n"}) {
    EXPECT_NE(help.find(form), std::string::npos) << form;
  }
}

TEST(CommandLine, ReportGoesToStandardOutput) {
  const std::optional<Dialogue::Reply> reply =
      RunWith({"--report", "payment", "100000", "7.5", "30"});
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->ExitCode, 0);
  // The same values without --report print just 699.21; here the whole report must match the
  // fixture. A failure prints the reply as plain text.
  EXPECT_TRUE(reply->Out == TestSupport::ReadFixture("after-f1.txt")) << reply->Out;
  EXPECT_EQ(reply->Err, "");
}

}  // namespace
