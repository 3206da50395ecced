// The printed report from the real program on a pseudo-terminal: "LPT1" pointed at a file,
// a payment calculated and F10 pressed, the file holds exactly the 33 lines of the report.
#include <string>

#include <gtest/gtest.h>

#include "report/ReportFixture.h"
#include "support/PtySession.h"

namespace {

using TestSupport::PtySession;
using TestSupport::ReadFixture;
using TestSupport::ReadWhole;

TEST(PrintE2E, F10AfterF1PrintsTheMarkedReportToTheFile) {
  TestSupport::ScratchFolder dir;
  const std::string path = dir / "lpt1.txt";
  PtySession::Options options;
  options.Argv = {HEARTHLEDGER_PROGRAM};
  options.Env = {"HEARTHLEDGER_LPT1=" + path};
  PtySession session(options);

  // Work-window (c, r) is screen (c + 6, r + 6).
  ASSERT_TRUE(session.WaitForText(7, 7, "Press Function Key to Begin"));
  EXPECT_EQ(ReadWhole(path), "");  // opened at start-up, nothing sent
  session.Send("\x1bOP");
  ASSERT_TRUE(session.WaitForText(7, 7, "Determine -> Monthly Payment"));
  session.Send("100000 7.5 30\r");
  ASSERT_TRUE(session.WaitForText(7, 15, "Calculated ->"));

  session.Send("\x1b[21~");
  const std::string expected = ReadFixture("after-f1.txt");
  EXPECT_TRUE(session.WaitUntil([&] { return ReadWhole(path).size() >= expected.size(); }));
  EXPECT_TRUE(ReadWhole(path) == expected) << ReadWhole(path);
  EXPECT_TRUE(session.WaitForText(11, 11, "Enter Function Key to Continue"));
  EXPECT_EQ(session.Text(11, 13, 18), std::string(18, ' '));  // no printer message

  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
