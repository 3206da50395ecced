// The printed report from the real program on a pseudo-terminal: "LPT1" pointed at a file,
// a payment calculated and F10 pressed, the file holds exactly the 33 lines of the report.
#include <string>

#include <gtest/gtest.h>

#include "e2e/ProgramSession.h"
#include "report/ReportFixture.h"
#include "support/PtySession.h"

namespace {

using TestSupport::CalculatePayment;
using TestSupport::kContinuePrompt;
using TestSupport::ProgramOptions;
using TestSupport::PtySession;
using TestSupport::ReadFixture;
using TestSupport::ReadWhole;
using TestSupport::WaitForTitle;
using TestSupport::WaitWork;
using namespace TestSupport::Keys;

TEST(PrintE2E, F10AfterF1PrintsTheMarkedReportToTheFile) {
  TestSupport::ScratchFolder dir;
  const std::string path = dir / "lpt1.txt";
  PtySession session(ProgramOptions(path));

  ASSERT_TRUE(WaitForTitle(session));
  EXPECT_EQ(ReadWhole(path), "");  // opened at start-up, nothing sent
  ASSERT_TRUE(CalculatePayment(session));

  session.Send(kF10);
  const std::string expected = ReadFixture("after-f1.txt");
  EXPECT_TRUE(session.WaitUntil([&] { return ReadWhole(path).size() >= expected.size(); }));
  EXPECT_TRUE(ReadWhole(path) == expected) << ReadWhole(path);
  EXPECT_TRUE(WaitWork(session, 5, 5, kContinuePrompt));
  EXPECT_EQ(session.Text(11, 13, 18), std::string(18, ' '));  // no printer message

  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
