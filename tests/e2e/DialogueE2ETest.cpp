// The real program on a pseudo-terminal, read through a terminal emulator: the start-up
// screen, the calculations, field entry, the key loop's typed-ahead pairs, Esc and Ctrl-C.
// Work-window (c, r) is screen (c + 6, r + 6).
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "e2e/ProgramSession.h"
#include "support/PtySession.h"

namespace {

using TestSupport::kContinuePrompt;
using TestSupport::Program;
using TestSupport::PtySession;
using namespace TestSupport::Keys;

// Whether the continue prompt has been painted; the terminal paints only cells that
// change, so a rewrite in place sends nothing and the blanks between words may be skipped.
bool PromptWritten(const Program& p) {
  return p.Session->Output().find("Continue") != std::string::npos;
}

TEST(DialogueE2E, StartUpScreenCellByCell) {
  Program p;
  ASSERT_TRUE(p.Started);
  PtySession& s = *p.Session;
  const char* banner[] = {
      "**************************-------------------------***************************",
      "** F1  Monthly Payment **| The Hearthledgerplanner |**************************",
      "** F2  Loan Amount     **|           by            |**************************",
      "** F3  Interest Rate   **|   Wendalquistmorrowby   |**************************",
      "** F4  Years of Loan   ***-------------------------***************************",
  };
  // Light grey everywhere outside the black panel (3,6)-(78,24); the panel black.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool panel = row >= 6 && row <= 24 && column >= 3 && column <= 78;
      ASSERT_EQ(s.Attribute(column, row), panel ? 0x07 : 0x70) << column << "," << row;
    }
  }
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(s.Text(1, row, 80), std::string(" ") + banner[row - 1] + " ") << "row " << row;
  }
  std::string hints(80, ' ');
  hints.replace(24, 11, "Esc to quit");
  hints.replace(44, 12, "F10 to print");
  EXPECT_EQ(s.Text(1, 25, 80), hints);
  EXPECT_EQ(s.Text(1, 6, 80), std::string(80, ' '));
  EXPECT_EQ(p.Work(1, 1, 68), "Press Function Key to Begin" + std::string(41, ' '));
  for (int row = 2; row <= 18; ++row) EXPECT_EQ(p.Work(1, row, 68), std::string(68, ' '));
  EXPECT_FALSE(PromptWritten(p));
}

TEST(DialogueE2E, EscOnTheTitleScreenShowsTheClosingScreen) {
  Program p;
  ASSERT_TRUE(p.Started);
  PtySession& s = *p.Session;
  s.Send(kEsc);
  ASSERT_TRUE(s.WaitForText(15, 8, "Thanks for using my program, I hope it was useful."));
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(s.Text(11, 10, 57), "Contributions and Suggestions are very welcome.  Send to:");
  EXPECT_EQ(s.Text(29, 15, 19), "Wendalquistmorrowby");
  EXPECT_EQ(s.Text(27, 17, 15), "123 Ledger Lane");
  EXPECT_EQ(s.Text(27, 19, 19), "Hearthton, XX 00000");
  EXPECT_EQ(s.Text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(s.Attribute(1, 1), 0x07);
  EXPECT_FALSE(PromptWritten(p));
  // The run ends with the cursor at (1,24), where the shell's prompt then follows.
  EXPECT_EQ(s.CursorRow(), 24);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(DialogueE2E, PaymentEchoesAndResult) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF1);
  ASSERT_TRUE(p.WaitWork(1, 1, "Determine -> Monthly Payment (escrow not included)"));
  p.Session->Send("100000\r");
  ASSERT_TRUE(p.WaitWork(44, 11, "$ 100000.00"));
  p.Session->Send("7.5\r");
  ASSERT_TRUE(p.WaitWork(45, 13, "      7.50 %"));
  p.Session->Send("30\r");
  ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt));
  EXPECT_EQ(p.Work(45, 15, 17), "     30.00  years");
  EXPECT_EQ(p.Work(1, 9, 13), "Calculated ->");
  EXPECT_EQ(p.Work(44, 9, 11), "$    699.21");
  EXPECT_EQ(p.WorkAttribute(44, 11, 11), 0x70);
  EXPECT_EQ(p.WorkAttribute(45, 13, 12), 0x70);
  EXPECT_EQ(p.WorkAttribute(45, 15, 17), 0x70);
  EXPECT_EQ(p.WorkAttribute(1, 9, 13), 0x70);
  EXPECT_EQ(p.WorkAttribute(44, 9, 11), 0x70);
  EXPECT_EQ(p.WorkAttribute(5, 5, 30), 0x07);
  p.Session->Send(kEsc);
  EXPECT_EQ(p.Session->WaitExit(), 0);
}

// The fields are always read in the order payment, loan amount, rate, years.
TEST(DialogueE2E, WorkedExamplesOfEachMode) {
  struct Case {
    const char* Key;
    const char* Typed;
    int Row, Column;
    const char* Shown;
  };
  const Case cases[] = {
      {kF2, "1000\r8\r15\r", 11, 44, "$ 104640.59"},
      {kF4, "699.21\r100000\r7.5\r", 15, 45, "     30.00  years"},
      {kF3, "500\r20000\r4\r", 13, 45, "      9.24 %"},
  };
  for (const Case& c : cases) {
    Program p;
    ASSERT_TRUE(p.Started);
    p.Session->Send(c.Key);
    ASSERT_TRUE(p.WaitWork(1, 1, "Determine -> ")) << c.Typed;
    p.Session->Send(c.Typed);
    ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt)) << c.Typed;
    EXPECT_EQ(p.Work(1, c.Row, 13), "Calculated ->") << c.Typed;
    EXPECT_EQ(p.Work(c.Column, c.Row, static_cast<int>(std::string(c.Shown).size())), c.Shown)
        << c.Typed;
  }
}

// "computing" stands blinking in the rate's box while the solver works; the program's
// output carries it ahead of the result.
TEST(DialogueE2E, RateWritesComputingBeforeTheResult) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF3);
  ASSERT_TRUE(p.WaitWork(1, 1, "Determine -> Yearly Interest Rate"));
  p.Session->Send("100 11300 30\r");  // among the slowest cases of the iteration
  ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt));
  const std::string& out = p.Session->Output();
  const std::size_t computing = out.find("computing");
  ASSERT_NE(computing, std::string::npos);
  EXPECT_LT(computing, out.find("10.10"));
  EXPECT_EQ(p.Work(45, 13, 12), "     10.10 %");
}

TEST(DialogueE2E, InvalidThenAccepted) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF4);
  ASSERT_TRUE(p.WaitWork(15, 9, "Payment per month:"));
  p.Session->Send("abc\r");
  ASSERT_TRUE(p.WaitWork(60, 9, "Invalid"));
  EXPECT_EQ(p.WorkAttribute(60, 9, 7), 0x07);
  p.Session->Send("150\r");
  ASSERT_TRUE(p.WaitWork(44, 9, "$    150.00"));
  EXPECT_EQ(p.Work(60, 9, 7), "       ");
}

TEST(DialogueE2E, OneLineFillsThreeFields) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF1);
  ASSERT_TRUE(p.WaitWork(15, 15, "Number of years:"));
  p.Session->Send("100 7.5 30\r");
  ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt));
  EXPECT_EQ(p.Work(44, 11, 11), "$    100.00");
  EXPECT_EQ(p.Work(45, 13, 12), "      7.50 %");
  EXPECT_EQ(p.Work(45, 15, 17), "     30.00  years");
  EXPECT_EQ(p.Work(44, 9, 11), "$      0.70");
}

// Of a 70-character token the first 64 characters are converted: "1." and 62 zeros, with 6
// letters dropped that would otherwise make it no number.
TEST(DialogueE2E, SeventyCharacterToken) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF2);
  ASSERT_TRUE(p.WaitWork(15, 9, "Payment per month:"));
  p.Session->Send("1." + std::string(62, '0') + "abcdef\r");
  ASSERT_TRUE(p.WaitWork(44, 9, "$      1.00"));
  EXPECT_EQ(p.Work(60, 9, 7), "       ");
  EXPECT_EQ(p.Session->Output().find("Invalid"), std::string::npos);
}

TEST(DialogueE2E, A1e39IsRejected) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF4);
  ASSERT_TRUE(p.WaitWork(15, 9, "Payment per month:"));
  p.Session->Send("1e39\r");
  ASSERT_TRUE(p.WaitWork(60, 9, "Invalid"));
  // A value that fits is accepted in the same field and clears the message. (1e38 would be
  // accepted too, but its scientific display runs over the message area.)
  p.Session->Send("150\r");
  ASSERT_TRUE(p.WaitWork(44, 9, "$    150.00"));
  EXPECT_TRUE(p.WaitWork(60, 9, "       "));
}

TEST(DialogueE2E, ALetterAndSemicolonTypedAheadActAsF1) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send("x;");
  EXPECT_TRUE(p.WaitWork(1, 1, "Determine -> Monthly Payment (escrow not included)"));
  EXPECT_FALSE(PromptWritten(p));
}

TEST(DialogueE2E, ALetterAndEscTypedAheadGiveThePromptThenTheEnd) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send("x\x1b");
  EXPECT_EQ(p.Session->WaitExit(), 0);
  EXPECT_TRUE(PromptWritten(p));
  EXPECT_EQ(p.Session->Text(15, 8, 6), "Thanks");
}

// F5 gives the prompt; a letter after it only rewrites it (nothing on screen changes), and
// neither starts a calculation.
TEST(DialogueE2E, F5AndALetterGiveOnlyThePrompt) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF5);
  ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt));
  p.Session->Send("q");
  p.Session->Send(kEsc);
  EXPECT_EQ(p.Session->WaitExit(), 0);
  EXPECT_EQ(p.Session->Output().find("Determine"), std::string::npos);
}

TEST(DialogueE2E, CtrlCWhileAFieldWaits) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF1);
  ASSERT_TRUE(p.WaitWork(15, 15, "Number of years:"));
  p.Session->Send("12");
  ASSERT_TRUE(p.WaitWork(45, 11, "12"));
  p.Session->Send(kCtrlC);
  EXPECT_EQ(p.Session->WaitExit(), 255);
  // "^C" follows the typed text; the line end after it may have scrolled the screen a row.
  bool found = false;
  for (int row = 1; row <= 25; ++row) {
    if (p.Session->Text(21, row, 12) == "Loan amount:") {
      EXPECT_EQ(p.Session->Text(51, row, 4), "12^C");
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(TestSupport::SameModes(p.Session->Modes(), p.Session->InitialModes()));
}

// Ctrl-U in a field erases everything typed in it, which is then read as if never typed.
TEST(DialogueE2E, CtrlUErasesTheWholeEntry) {
  Program p;
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF1);
  ASSERT_TRUE(p.WaitWork(15, 15, "Number of years:"));
  p.Session->Send("12345 7");
  ASSERT_TRUE(p.WaitWork(45, 11, "12345 7"));
  p.Session->Send("\x15");
  ASSERT_TRUE(p.Session->WaitUntil([&] { return p.Work(45, 11, 7) == "       "; }))
      << p.Work(45, 11, 24);
  EXPECT_EQ(p.Session->CursorColumn(), 45 + 6);
  p.Session->Send("100000 7.5 30\r");
  ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt));
  EXPECT_EQ(p.Work(44, 11, 11), "$ 100000.00");
  EXPECT_EQ(p.Work(44, 9, 11), "$    699.21");
}

// Off a terminal the program says why on standard error, writes nothing else and ends with 1.
TEST(DialogueE2E, NotOnATerminal) {
  char errors[] = "/tmp/hearthledger-e2e-stderr-XXXXXX";
  const int fd = mkstemp(errors);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string command =
      std::string("'") + HEARTHLEDGER_PROGRAM + "' </dev/null >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  unlink(errors);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(text.str(), "hearthledger: standard input is not a terminal\n");
}

}  // namespace
