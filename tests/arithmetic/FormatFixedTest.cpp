// FormatFixed: the reference screen and printer texts at both widths, and the
// rounding, layout and sign rules at their edges.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic/Float80Literal.h"
#include "arithmetic/FormatFixed.h"
#include "arithmetic/MakeFloat80.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Float80;
using Arithmetic::FormatFixed;
using Arithmetic::Negate;

// One row serves both widths, because the padding at width 12 follows from the length of Text. The
// space that opens a scientific text holds the place of the sign, so it belongs to Text and is not
// padding.
struct DisplayCase {
  Float80 Value;
  const char* Text;  // without the spaces in front
  // Zero from ten characters up, since the width only pads and never cuts: "1234567.89" fills it
  // exactly, and "12345678.90" stays whole at eleven.
  int SpacesAtWidth10;
};

// Decimal literals are the Float80 nearest to them.
const DisplayCase kDisplayTable[] = {
    {0, "0.00", 6},
    {699.2145085419729_f80, "699.21", 4},
    {0.125_f80, "0.13", 6},
    {Negate(0.125_f80), "-0.13", 5},
    {Negate(0.004_f80), "-0.00", 5},
    {0.005_f80, "0.01", 6},  // just below 0.005: the digit string decides
    {2.675_f80, "2.68", 6},  // just below 2.675
    {9.995_f80, "10.00", 5},
    {999.995_f80, "1000.00", 3},
    {1234567.891_f80, "1234567.89", 0},
    {12345678.9_f80, "12345678.90", 0},
    {1000000000000000.125_f80, "1000000000000000.12", 0},
    {1e20_f80, "100000000000000000000.00", 0},
    {123456789012345678901_f80, "123456789012345679000.00", 0},
    {1e35_f80, "100000000000000000000000000000000000.00", 0},
    {1e36_f80, " 1.00000000000000000E+0036", 0},
    {Negate(5e37_f80), "-5.00000000000000000E+0037", 0},
};

// The rows pin down two roundings in turn: to 18 significant digits, then half away from zero to
// the decimals asked. So 0.005 becomes a 5 followed by zeros and shows 0.01, while
// 1000000000000000.125 already ends in .12 after the first.
TEST(FormatFixed, DisplayTableAtScreenAndPrinterWidths) {
  for (const DisplayCase& c : kDisplayTable) {
    SCOPED_TRACE(c.Text);
    const std::string text = c.Text;
    EXPECT_EQ(FormatFixed(c.Value, 10, 2), std::string(c.SpacesAtWidth10, ' ') + text);
    // The guard keeps the unsigned subtraction from wrapping on longer texts, such as the 26
    // characters of a scientific one.
    const std::string at12 = text.size() < 12 ? std::string(12 - text.size(), ' ') + text : text;
    EXPECT_EQ(FormatFixed(c.Value, 12, 2), at12);
  }
}

struct EdgeCase {
  const char* Name;
  Float80 Value;
  int Decimals;
  const char* Text;  // at width 0
};

// The layout is chosen after rounding to 18 digits: the run of nines below 1E36 carries to 1E36
// and so turns scientific. The unnormal has an ordinary exponent but a clear integer bit.
const EdgeCase kEdgeCases[] = {
    {"MinusZeroKeepsItsSign", Negate(0), 2, "-0.00"},
    {"CarryThroughEveryNine", 99.999_f80, 2, "100.00"},
    {"KeepNoneRoundsUpToOne", 0.5_f80, 0, "1"},
    {"KeepNoneRoundsDown", 0.4_f80, 0, "0"},
    {"SmallNegativeShowsMinusZero", Negate(0.4_f80), 0, "-0"},
    {"NoPointWithoutDecimals", 2.5_f80, 0, "3"},
    {"ZerosBeforeTheFirstDigit", 0.000123456_f80, 6, "0.000123"},
    {"EverythingDropped", 1e-300_f80, 2, "0.00"},
    {"DenormalShowsZero", TestSupport::MakeRawFloat80(false, 0, 1), 2, "0.00"},
    {"NegativeDenormalShowsMinusZero", TestSupport::MakeRawFloat80(true, 0, 1), 2, "-0.00"},
    {"ScientificIgnoresDecimals", 1e36_f80, 0, " 1.00000000000000000E+0036"},
    {"ScientificRoundsTo18Digits", 1.234567890123456789e40_f80, 2, " 1.23456789012345679E+0040"},
    {"DigitStringRoundingReachesScientific", 9.999999999999999999e35_f80, 2,
     " 1.00000000000000000E+0036"},
    {"Infinity", TestSupport::Infinity(), 2, "INF"},
    {"MinusInfinity", TestSupport::Infinity(true), 2, "-INF"},
    {"NaN", TestSupport::QuietNaN(), 2, "NAN"},
    {"UnnormalIsNaN", TestSupport::MakeFloat80(false, 0, 0x4000000000000000), 2, "NAN"},
};

TEST(FormatFixed, RoundingLayoutAndSignEdges) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FormatFixed(c.Value, 0, c.Decimals), c.Text);
  }
}

TEST(FormatFixed, NonFiniteTextsArePadded) {
  EXPECT_EQ(FormatFixed(TestSupport::Infinity(true), 10, 2), "      -INF");
}

TEST(FormatFixed, ExtremesKeepTheScientificLength) {
  const std::string largest = FormatFixed(TestSupport::LargestFloat80(), 10, 2);
  // Sign place, digit, point, 17 decimals and the six characters of the exponent make 26, so width
  // 10 adds nothing.
  EXPECT_EQ(largest.size(), 26u);
  EXPECT_EQ(largest.substr(0, 16), " 1.1897314953572");
  EXPECT_EQ(largest.substr(20), "E+4932");
}

}  // namespace
