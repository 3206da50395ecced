// The report's lines, byte for byte against the fixtures, and the columns of the mark and of
// the four values.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/Float80Literal.h"
#include "report/PrintReport.h"
#include "report/ReportFixture.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::LoanValues;
using Arithmetic::Negate;
using Report::ValueLine;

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
  std::optional<ValueLine> Marked;
};

TEST(ReportLines, MatchFixtures) {
  LoanValues wide;
  wide.Payment = Negate(12345678901.25_f80);  // 15 characters
  wide.LoanAmount = 12345678901234.0_f80;     // 17 characters
  wide.AnnualRate = 1e10_f80;                 // 14 characters, marked: " %" follows directly
  wide.Years = 30;
  const FixtureCase cases[] = {
      {"before-input.txt", LoanValues{}, std::nullopt},  // no mark, 8 spaces and 0.00 each
      {"after-f1.txt", AfterF1(), ValueLine::Payment},   // line 18 marked, "$" in column 51
      {"wide-values.txt", wide, ValueLine::AnnualRate},  // wider values pushed, never cut
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.Fixture);
    const std::vector<std::string> lines = Report::ReportLines(c.Values, c.Marked);
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(AsSent(lines), TestSupport::ReadFixture(c.Fixture));
  }
}

// Only the marked line carries "Calculated ->", in columns 9 to 21, and every line keeps its
// words at column 24 and its value where it was, marked or not.
TEST(ReportLines, MarkFollowsTheMarkedLine) {
  LoanValues v;
  v.Payment = 111111.11_f80;
  v.LoanAmount = 222222.22_f80;
  v.AnnualRate = 333333.33_f80;
  v.Years = 444444.44_f80;
  struct Placed {
    ValueLine Line;
    int Index;          // from 0: lines 18, 20, 22, 24
    const char* Words;  // at column 24
    int ValueColumn;    // first column of the 12 the value fills
    const char* Value;
  };
  const Placed valueLines[] = {
      {ValueLine::Payment, 17, "Monthly payment:", 52, "   111111.11"},
      {ValueLine::LoanAmount, 19, "Loan amount:", 52, "   222222.22"},
      {ValueLine::AnnualRate, 21, "Interest rate per year:", 52, "   333333.33"},
      {ValueLine::Years, 23, "Number of years:", 51, "   444444.44"},  // one column left
  };
  const std::optional<ValueLine> marks[] = {std::nullopt, ValueLine::Payment, ValueLine::LoanAmount,
                                            ValueLine::AnnualRate, ValueLine::Years};
  for (const std::optional<ValueLine> mark : marks) {
    SCOPED_TRACE(mark ? static_cast<int>(*mark) : -1);
    const std::vector<std::string> lines = Report::ReportLines(v, mark);
    for (const Placed& vl : valueLines) {
      const std::string& line = lines[vl.Index];
      const bool marked = mark == vl.Line;
      EXPECT_EQ(line.substr(0, 23),
                marked ? std::string(8, ' ') + "Calculated ->  " : std::string(23, ' '));
      EXPECT_EQ(line.substr(23, std::string(vl.Words).size()), vl.Words);
      EXPECT_EQ(line.substr(vl.ValueColumn - 1, 12), vl.Value) << line;
    }
    EXPECT_EQ(lines[17][50], '$');
    EXPECT_EQ(lines[19][50], '$');
    EXPECT_EQ(lines[21].substr(63), mark == ValueLine::AnnualRate ? " %" : "%");
    EXPECT_EQ(lines[23].size(), 62u);  // no years suffix
  }
}

}  // namespace
