// The real program on terminals other than a colour one of 80x25: no colour sequence where
// NO_COLOR or the terminal's terminfo entry asks for none, with every grey area in reverse
// video; the screen centred on a larger terminal in light grey margins, moved by a resize;
// and the shell's prompt below everything drawn after Esc, Ctrl-C and an ending signal.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/ProgramSession.h"
#include "support/ColourSequences.h"
#include "support/PtySession.h"
#include "support/VtScreen.h"

namespace {

using TestSupport::kContinuePrompt;
using TestSupport::kTitlePrompt;
using TestSupport::PtySession;
using namespace TestSupport::Keys;

// Where screen cell (1,1) stands on the terminal, less one in each direction.
struct Place {
  int Left = 0, Top = 0;
};

PtySession::Options Terminal(int columns, int rows, const std::string& term,
                             const std::vector<std::string>& env = {}) {
  PtySession::Options options = TestSupport::ProgramOptions("/dev/null");
  options.Columns = columns;
  options.Rows = rows;
  options.Term = term;
  options.Env.insert(options.Env.end(), env.begin(), env.end());
  return options;
}

// Waits until text stands at work-window (c, r) of a screen placed at place.
bool WaitWork(PtySession& s, Place place, int column, int row, const std::string& text) {
  return s.WaitForText(column + 6 + place.Left, row + 6 + place.Top, text);
}

// The 80x25 screen as the terminal shows it at place: per row the 80 characters, then the
// 80 attributes in hex, so that a difference names its row and column.
std::string Picture(const PtySession& s, Place place) {
  std::string picture;
  for (int row = 1; row <= 25; ++row) {
    picture += std::to_string(row) + " |" + s.Text(place.Left + 1, place.Top + row, 80) + "|\n  ";
    for (int column = 1; column <= 80; ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", s.Attribute(place.Left + column, place.Top + row));
      picture += hex;
    }
    picture += "\n";
  }
  return picture;
}

// The first cell of a columns x rows terminal outside the screen at place that is not a blank
// in light grey on black named as such (the terminal's own colours do not count), or "".
std::string MarginFault(const PtySession& s, int columns, int rows, Place place) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const bool inside = column > place.Left && column <= place.Left + 80 && row > place.Top &&
                          row <= place.Top + 25;
      if (inside) continue;
      if (s.Text(column, row, 1) != " " || s.Attribute(column, row) != 0x07 ||
          s.DefaultColours(column, row)) {
        return std::to_string(column) + "," + std::to_string(row);
      }
    }
  }
  return "";
}

// F1 and a payment of 100000 at 7.5 % over 30 years, up to the continue prompt.
bool CalculatePayment(PtySession& s, Place place) {
  s.Send(kF1);
  if (!WaitWork(s, place, 15, 15, "Number of years:")) return false;
  s.Send("100000 7.5 30\r");
  return WaitWork(s, place, 5, 5, kContinuePrompt);
}

// F3 and the rate of a payment of 699.21 on 100000 over 30 years, up to the continue prompt.
bool CalculateRate(PtySession& s) {
  s.Send(kF3);
  if (!WaitWork(s, {}, 15, 15, "Number of years:")) return false;
  s.Send("699.21 100000 30\r");
  return WaitWork(s, {}, 5, 5, kContinuePrompt);
}

// Without colours each cell shows the text of the colour run, in reverse video where the
// colour run has a grey background; no colour is ever named, and "computing" blinks while the
// rate is solved.
TEST(ColourE2E, NoColourSequenceWhereNoneIsWanted) {
  PtySession colour(Terminal(80, 25, "xterm-256color"));
  ASSERT_TRUE(WaitWork(colour, {}, 1, 1, kTitlePrompt));
  ASSERT_TRUE(CalculateRate(colour));

  const struct {
    const char* Term;
    std::vector<std::string> Env;
  } cases[] = {
      {"xterm-256color", {"NO_COLOR=1"}},
      {"vt100", {}},
      {"xterm-mono", {}},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.Term) + (c.Env.empty() ? "" : " " + c.Env[0]);
    PtySession s(Terminal(80, 25, c.Term, c.Env));
    ASSERT_TRUE(WaitWork(s, {}, 1, 1, kTitlePrompt)) << name;
    ASSERT_TRUE(CalculateRate(s)) << name;
    EXPECT_EQ(s.Text(51, 19, 12), "      7.50 %") << name;
    for (int row = 1; row <= 25; ++row) {
      ASSERT_EQ(s.Row(row), colour.Row(row)) << name << " row " << row;
      for (int column = 1; column <= 80; ++column) {
        const std::uint8_t attribute = colour.Attribute(column, row);
        ASSERT_EQ(s.Reversed(column, row), (attribute & 0x70) != 0)
            << name << " at " << column << "," << row;
        ASSERT_FALSE(s.Blinks(column, row)) << name << " at " << column << "," << row;
      }
    }

    // "computing" as the terminal showed it just before the solver's answer replaced it.
    const std::string& out = s.Output();
    const std::size_t computing = out.find("computing");
    ASSERT_NE(computing, std::string::npos) << name;
    TestSupport::VtScreen before(80, 25);
    before.Feed(out.substr(0, computing + 9));
    EXPECT_EQ(before.Text(51, 19, 9), "computing") << name;
    EXPECT_TRUE(before.Blinks(51, 19) && before.Reversed(51, 19)) << name;

    s.Send(kEsc);
    EXPECT_EQ(s.WaitExit(), 0) << name;
    EXPECT_EQ(TestSupport::ColourSequence(s.Output()), "") << name;
  }

  // An empty NO_COLOR, and a terminal that terminfo does not know, are painted in colour.
  const struct {
    const char* Term;
    std::vector<std::string> Env;
  } coloured[] = {{"xterm-256color", {"NO_COLOR="}}, {"hearthledger-no-such-terminal", {}}};
  for (const auto& c : coloured) {
    PtySession s(Terminal(80, 25, c.Term, c.Env));
    ASSERT_TRUE(WaitWork(s, {}, 1, 1, kTitlePrompt)) << c.Term;
    EXPECT_EQ(s.Attribute(1, 1), 0x70) << c.Term;
    EXPECT_NE(TestSupport::ColourSequence(s.Output()), "") << c.Term;
  }
}

// At 120x40 the screen stands 20 columns in and 7 rows down, each cell as at 80x25, in
// margins of light grey on black; a resize puts it in the middle of the new size.
TEST(CentredE2E, LargerTerminalShowsTheScreenCentredCellForCell) {
  PtySession small(Terminal(80, 25, "xterm-256color"));
  PtySession large(Terminal(120, 40, "xterm-256color"));
  const Place middle{20, 7};
  ASSERT_TRUE(WaitWork(small, {}, 1, 1, kTitlePrompt));
  ASSERT_TRUE(WaitWork(large, middle, 1, 1, kTitlePrompt));
  EXPECT_EQ(Picture(large, middle), Picture(small, {}));
  EXPECT_EQ(MarginFault(large, 120, 40, middle), "");

  ASSERT_TRUE(CalculatePayment(small, {}));
  ASSERT_TRUE(CalculatePayment(large, middle));
  const std::string calculated = Picture(small, {});
  EXPECT_EQ(Picture(large, middle), calculated);
  EXPECT_EQ(MarginFault(large, 120, 40, middle), "");
  EXPECT_EQ(large.CursorColumn() - middle.Left, small.CursorColumn());
  EXPECT_EQ(large.CursorRow() - middle.Top, small.CursorRow());

  const struct {
    int Columns, Rows;
    Place At;
  } sizes[] = {{101, 31, {10, 3}}, {80, 25, {0, 0}}, {120, 40, {20, 7}}};
  for (const auto& size : sizes) {
    large.Resize(size.Columns, size.Rows);
    const auto there = [&] { return Picture(large, size.At) == calculated; };
    ASSERT_TRUE(large.WaitUntil(there)) << size.Columns << "x" << size.Rows << "\n"
                                        << Picture(large, size.At);
    EXPECT_EQ(MarginFault(large, size.Columns, size.Rows, size.At), "")
        << size.Columns << "x" << size.Rows;
  }
}

// The row of the lowest cell with text on it, 0 for a blank terminal.
int LowestText(const PtySession& s, int columns, int rows) {
  for (int row = rows; row >= 1; --row) {
    if (s.Row(row) != std::string(static_cast<std::size_t>(columns), ' ')) return row;
  }
  return 0;
}

// However the run ends, the cursor is left at the start of a row below all the program's text:
// the closing screen's row 24 under its last line, the row under the key hints when a break
// or a signal ends the run (a new line scrolls when that row is past the terminal's bottom).
TEST(PromptE2E, RowBelowEverythingDrawn) {
  enum class End { Esc, CtrlCInField, CtrlCAtPrompt, Terminate };
  const struct {
    const char* Name;
    End How;
    int Columns, Rows;
    int ExpectedRow;
    int ExitCode;  // 128 + the signal for a death by signal
  } cases[] = {
      {"Esc", End::Esc, 80, 25, 24, 0},
      {"Esc", End::Esc, 120, 40, 31, 0},
      {"Ctrl-C in a field", End::CtrlCInField, 80, 25, 25, 255},
      {"Ctrl-C in a field", End::CtrlCInField, 120, 40, 33, 255},
      {"Ctrl-C at the prompt", End::CtrlCAtPrompt, 120, 40, 33, 255},
      {"SIGTERM", End::Terminate, 120, 40, 33, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    const std::string name =
        std::string(c.Name) + " at " + std::to_string(c.Columns) + "x" + std::to_string(c.Rows);
    const Place place = {(c.Columns - 80) / 2, (c.Rows - 25) / 2};
    PtySession s(Terminal(c.Columns, c.Rows, "xterm-256color"));
    ASSERT_TRUE(WaitWork(s, place, 1, 1, kTitlePrompt)) << name;
    switch (c.How) {
      case End::Esc:
        s.Send(kEsc);
        ASSERT_TRUE(WaitWork(s, place, 9, 2, "Thanks for using my program")) << name;
        break;
      case End::CtrlCInField:
        s.Send(kF1);
        ASSERT_TRUE(WaitWork(s, place, 15, 15, "Number of years:")) << name;
        s.Send("12");
        ASSERT_TRUE(WaitWork(s, place, 45, 11, "12")) << name;
        s.Send(kCtrlC);
        break;
      case End::CtrlCAtPrompt:
        ASSERT_TRUE(CalculatePayment(s, place)) << name;
        s.Send(kCtrlC);
        break;
      case End::Terminate: ASSERT_EQ(::kill(s.Pid(), SIGTERM), 0) << name; break;
    }
    EXPECT_EQ(s.WaitExit(), c.ExitCode) << name;
    EXPECT_EQ(s.CursorRow(), c.ExpectedRow) << name << "\n" << s.Output();
    EXPECT_EQ(s.CursorColumn(), 1) << name;
    EXPECT_LT(LowestText(s, c.Columns, c.Rows), s.CursorRow()) << name;
  }
}

}  // namespace
