// The report's lines, byte for byte against the fixtures, and the columns of the mark and of
// the four values.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/PrintReport.h"
#include "report/ReportFixture.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::LoanValues;
using Arithmetic::Negate;

std::string AsSent(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// 100000 borrowed at 7.5 % for 30 years, as F1 leaves them.
LoanValues AfterF1() {
  LoanValues v;
  v.Payment = 699.214509634_f80;
  v.LoanAmount = 100000;
  v.AnnualRate = 7.5_f80;
  v.Years = 30;
  return v;
}

struct FixtureCase {
  const char* Fixture;
  LoanValues Values;
  std::uint8_t LastDetermined;
};

TEST(ReportLines, MatchFixtures) {
  LoanValues wide;
  wide.Payment = Negate(12345678901.25_f80);  // 15 characters
  wide.LoanAmount = 12345678901234.0_f80;     // 17 characters
  wide.AnnualRate = 1e10_f80;                 // 14 characters, marked: " %" follows directly
  wide.Years = 30;
  const FixtureCase cases[] = {
      {"before-input.txt", LoanValues{}, 0},  // no mark, eight spaces and 0.00 on each line
      {"after-f1.txt", AfterF1(), 1},         // line 18 marked, "$" still in column 51
      {"wide-values.txt", wide, 3},           // wider values pushed, never cut
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const std::vector<std::string> lines = Report::ReportLines(c.Values, c.LastDetermined);
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(AsSent(lines), TestSupport::ReadFixture(c.Fixture));
  }
}

// Whatever LastDetermined says, only that quantity's line carries "Calculated ->", in
// columns 9 to 21, and every line keeps its words at column 24 and its value where it was.
TEST(ReportLines, MarkFollowsLastDetermined) {
  LoanValues v;
  v.Payment = 111111.11_f80;
  v.LoanAmount = 222222.22_f80;
  v.AnnualRate = 333333.33_f80;
  v.Years = 444444.44_f80;
  struct ValueLine {
    int Index;            // from 0: lines 18, 20, 22, 24
    const char* Words;    // at column 24
    int ValueColumn;      // first column of the 12 the value fills
    const char* Value;
  };
  const ValueLine valueLines[] = {
      {17, "Monthly payment:", 52, "   111111.11"},
      {19, "Loan amount:", 52, "   222222.22"},
      {21, "Interest rate per year:", 52, "   333333.33"},
      {23, "Number of years:", 51, "   444444.44"},  // one column further left
  };
  for (std::uint8_t last : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(static_cast<int>(last));
    const std::vector<std::string> lines = Report::ReportLines(v, last);
    for (int q = 0; q < 4; ++q) {
      const ValueLine& vl = valueLines[q];
      const std::string& line = lines[vl.Index];
      const bool marked = last == q + 1;
      EXPECT_EQ(line.substr(0, 23),
                marked ? std::string(8, ' ') + "Calculated ->  " : std::string(23, ' '));
      EXPECT_EQ(line.substr(23, std::string(vl.Words).size()), vl.Words);
      EXPECT_EQ(line.substr(vl.ValueColumn - 1, 12), vl.Value) << line;
    }
    EXPECT_EQ(lines[17][50], '$');
    EXPECT_EQ(lines[19][50], '$');
    EXPECT_EQ(lines[21].substr(63), last == 3 ? " %" : "%");
    EXPECT_EQ(lines[23].size(), 62u);  // no years suffix
  }
}

}  // namespace
