// The one-shot answers: the worked examples of each calculation, the faults in the screen's
// words, the values read as a field reads them, the report as the printer gets it, and, for
// seeded inputs, the very answer that the calculation screen shows for the same typing.
#include "dialogue/OneShot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "dialogue/DialogueSession.h"
#include "dialogue/Quantity.h"
#include "report/ReportFixture.h"
#include "support/ScreenDump.h"

namespace {

using Dialogue::Quantity;
using Dialogue::Reply;
using enum Dialogue::Quantity;

struct AnswerCase {
  Quantity Determined;
  std::array<const char*, 3> Given;  // in field order, the determined quantity left out
  const char* Shown;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << Dialogue::Describe(c.Determined).Word << " " << c.Given[0] << " " << c.Given[1] << " "
      << c.Given[2];
}

Reply AnswerOf(const AnswerCase& c, bool report = false) {
  return Dialogue::Answer(c.Determined, {c.Given[0], c.Given[1], c.Given[2]}, report);
}

// The worked examples of the closed forms and of the rate, each the text the screen shows.
const AnswerCase kWorkedExamples[] = {
    {Payment, {"100000", "7.5", "30"}, "699.21"},
    {LoanAmount, {"1000", "8", "15"}, "104640.59"},
    {Years, {"699.21", "100000", "7.5"}, "30.00"},
    {Payment, {"200000", "6", "30"}, "1199.10"},
    {Payment, {"150000", "9.25", "15"}, "1543.79"},
    {Payment, {"100000", "0.5", "30"}, "299.19"},
    {Payment, {"100000", "7.5", "100000"}, "625.00"},
    {Payment, {"100000", "1.2e-9", "30"}, "152.71"},
    {LoanAmount, {"1500", "6.5", "30"}, "237316.23"},
    {LoanAmount, {"500", "12", "5"}, "22477.52"},
    {LoanAmount, {"1000", "7.5", "0"}, "0.00"},
    {Years, {"1000", "100000", "8"}, "13.78"},
    {Years, {"1500", "200000", "6"}, "18.36"},
    {Years, {"2000", "100000", "7"}, "4.94"},
    {Years, {"1000", "0", "7.5"}, "0.00"},
    {Payment, {"-100000", "7.5", "30"}, "-699.21"},
    {Years, {"-100", "100000", "7.5"}, "-26.50"},
    {AnnualRate, {"1000", "10000", "1"}, "35.07"},
    {AnnualRate, {"100", "1200", "1"}, "0.00"},
    {AnnualRate, {"500", "20000", "4"}, "9.24"},
    {AnnualRate, {"1000", "100000", "15"}, "8.76"},
    {AnnualRate, {"926.96", "100000", "15"}, "7.50"},
    {AnnualRate, {"1000", "100000", "30"}, "11.63"},
    {AnnualRate, {"100", "11300", "30"}, "10.10"},
    {AnnualRate, {"699.21", "100000", "30"}, "7.50"},  // where the plain iteration faults
};

class WorkedExamples : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(WorkedExamples, GiveTheShownDigitsAlone) {
  const Reply reply = AnswerOf(GetParam());
  EXPECT_EQ(reply.ExitCode, 0);
  EXPECT_EQ(reply.Out, std::string(GetParam().Shown) + "\n");
  EXPECT_EQ(reply.Err, "");
}

INSTANTIATE_TEST_SUITE_P(OneShot, WorkedExamples, ::testing::ValuesIn(kWorkedExamples));

// A calculation with no result: the calculation screen's sentence, exit code 1, no output.
TEST(OneShot, CannotComputeInTheScreensWords) {
  const AnswerCase cases[] = {
      {Years,
       {"625", "100000", "7.5"},
       "Cannot compute: the payment must exceed the interest of $625.00"},
      {Payment, {"100000", "7.5", "0"}, "Cannot compute: the number of years must not be 0"},
      {Payment,
       {"100000", "-1200", "30"},
       "Cannot compute: the interest rate must be above -1200 %"},
      {LoanAmount, {"1000", "7.5", "1.5e38"}, "Cannot compute: the result is too large"},
      {AnnualRate, {"0", "100000", "30"}, "Cannot compute: the payment must not be 0"},
      {AnnualRate,
       {"1000", "-100000", "30"},
       "Cannot compute: no interest rate gives these payments"},
  };
  for (const AnswerCase& c : cases) {
    const Reply reply = AnswerOf(c);
    EXPECT_EQ(reply.ExitCode, 1) << c.Shown;
    EXPECT_EQ(reply.Out, "");
    EXPECT_EQ(reply.Err, "hearthledger: " + std::string(c.Shown) + "\n");
  }
}

// What the field answers with "Invalid" is not a number here, named as given; what the field
// accepts gives the same answer as the plain number.
TEST(OneShot, ValuesAreReadAsAFieldReadsThem) {
  const char* const notNumbers[] = {"1,000", "$100",  "7.5%",   "12abc", "1e", "1e+",   "e5",
                                    "-",     "1.2.3", "1e5000", "1e39",  "",   "1 000", " 7.5"};
  for (const char* text : notNumbers) {
    const Reply reply = Dialogue::Answer(Payment, {"100000", text, "30"}, false);
    EXPECT_EQ(reply.ExitCode, 2) << text;
    EXPECT_EQ(reply.Out, "") << text;
    EXPECT_EQ(reply.Err, "hearthledger: not a number: " + std::string(text) + "\n");
  }
  // The first bad value is the one named.
  EXPECT_EQ(Dialogue::Answer(Years, {"x", "100000", "y"}, false).Err,
            "hearthledger: not a number: x\n");

  // 64 characters are converted and the rest of a longer token dropped, as in a field.
  const std::string sixtyFour = "100000." + std::string(57, '0');
  ASSERT_EQ(sixtyFour.size(), 64u);
  const std::string accepted[] = {"1e5", "+100000", "100000.", "1E+5", sixtyFour + "x,y"};
  for (const std::string& text : accepted) {
    EXPECT_EQ(Dialogue::Answer(Payment, {text, "7.5", "30"}, false).Out, "699.21\n") << text;
  }
  EXPECT_EQ(Dialogue::Answer(Payment, {"100000", "7.5", "1e-39"}, false).Err,
            "hearthledger: Cannot compute: the number of years must not be 0\n");
}

// --report gives the 33 lines a printer gets after the calculation: the determined line
// marked, each line ended by CR LF.
TEST(OneShot, ReportIsWhatThePrinterGets) {
  const Reply reply = Dialogue::Answer(Payment, {"100000", "7.5", "30"}, true);
  EXPECT_EQ(reply.ExitCode, 0);
  EXPECT_TRUE(reply.Out == TestSupport::ReadFixture("after-f1.txt")) << reply.Out;
  const Reply fault = Dialogue::Answer(Payment, {"100000", "7.5", "0"}, true);
  EXPECT_EQ(fault.ExitCode, 1);
  EXPECT_EQ(fault.Out, "");
}

// Random plausible typing, some of it odd: a sign, an exponent, a stray letter.
class Typist {
 public:
  explicit Typist(unsigned seed) : Random(seed) {}

  std::string Amount(double low, double high, int decimals) {
    const double value = std::uniform_real_distribution<double>(low, high)(Random);
    char text[64];
    switch (Pick(20)) {
      case 0: return "0";
      case 1: std::snprintf(text, sizeof text, "%.3e", value); return text;
      case 2: std::snprintf(text, sizeof text, "-%.*f", decimals, value); return text;
      case 3: std::snprintf(text, sizeof text, "+%.*f", decimals, value); return text;
      case 4: std::snprintf(text, sizeof text, "%.*fx", decimals, value); return text;
      default: std::snprintf(text, sizeof text, "%.*f", decimals, value); return text;
    }
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

 private:
  std::mt19937 Random;
};

// The screen's answer for the same typing: the number of the determined quantity's display,
// the fault line, or "Invalid" beside a field; in the reply's form.
Reply ScreenAnswer(Quantity determined, const std::array<std::string, 3>& typed) {
  TestSupport::DialogueSession s;
  const Console::Key keys[] = {TestSupport::kF1, TestSupport::kF2, TestSupport::kF3,
                               TestSupport::kF4};
  s.Press(keys[static_cast<int>(determined) - 1]);
  for (const std::string& text : typed) s.Type(text + "\r");
  // "Invalid" may show for a moment only: the retry takes the next line typed.
  bool invalid = false;
  s.Device.OnShow = [&](const Console::Screen& screen) {
    for (const Quantity q : Dialogue::kFourQuantities) {
      invalid |=
          TestSupport::ScreenText(screen, 60 + 6, Dialogue::Describe(q).Row + 6, 7) == "Invalid";
    }
  };
  s.Run();
  if (invalid) return {2, "", ""};
  std::string fault = s.Work(1, 17, 68);
  fault.erase(fault.find_last_not_of(' ') + 1);
  if (!fault.empty()) return {1, "", "hearthledger: " + fault + "\n"};
  // The number starts in the box at work column 45, after any blanks in front.
  const std::string box = s.Work(45, Dialogue::Describe(determined).Row, 24);
  const std::size_t start = box.find_first_not_of(' ');
  if (start == std::string::npos) return {-1, "", "no answer on the screen:\n" + s.Dump()};
  return {0, box.substr(start, box.find(' ', start) - start) + "\n", ""};
}

TEST(OneShot, SameAnswerAsTheScreenForSeededTyping) {
  Typist typist(20240521);
  int outcomes[3] = {};  // answered, cannot compute, not a number: the typing reaches each
  for (int run = 0; run < 300; ++run) {
    const Quantity determined = Dialogue::kFourQuantities[typist.Pick(4)];
    const std::string loan = typist.Amount(1000, 500000, 2);
    const std::string rate = typist.Amount(0.25, 25, 3);
    const std::string years = typist.Amount(1, 40, typist.Pick(2));
    // A payment near the one that repays the loan, so that the rate is mostly there to find.
    const double i = std::atof(rate.c_str()) / 1200;
    const double months = std::atof(years.c_str()) * 12;
    double payment =
        std::atof(loan.c_str()) * (i == 0 ? 1 / months : i / (1 - std::pow(1 + i, -months)));
    payment *= 0.9 + typist.Pick(21) / 100.0;
    char paymentText[64];
    std::snprintf(paymentText, sizeof paymentText, "%.2f", std::isfinite(payment) ? payment : 500);
    const std::string values[] = {typist.Pick(10) == 0 ? typist.Amount(10, 5000, 2) : paymentText,
                                  loan, rate, years};
    std::array<std::string, 3> typed;
    std::size_t next = 0;
    for (int q = 0; q < 4; ++q) {
      if (Dialogue::kFourQuantities[q] != determined) typed[next++] = values[q];
    }

    const Reply screen = ScreenAnswer(determined, typed);
    const Reply reply = Dialogue::Answer(determined, {typed[0], typed[1], typed[2]}, false);
    const std::string name = std::string(Dialogue::Describe(determined).Word) + " " + typed[0] +
                             " " + typed[1] + " " + typed[2];
    ASSERT_EQ(reply.ExitCode, screen.ExitCode) << name << ": " << reply.Err << screen.Err;
    ++outcomes[reply.ExitCode];
    if (screen.ExitCode == 2) continue;  // the screen waits for the field to be typed again
    EXPECT_EQ(reply.Out, screen.Out) << name;
    EXPECT_EQ(reply.Err, screen.Err) << name;
  }
  EXPECT_GT(outcomes[0], 150);
  EXPECT_GT(outcomes[1], 0);
  EXPECT_GT(outcomes[2], 0);
}

}  // namespace
