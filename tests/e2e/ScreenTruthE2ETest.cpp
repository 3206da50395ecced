// The real program on a pseudo-terminal: the calculation screen shows only what is true.
// Typed text shows while it is typed and is gone once its field is accepted or read again,
// Enter alone keeps the typing in its box, and the printer's message keeps its reason whole.
// A messy run is compared cell for cell with a clean run that types the same values.
// Work-window (c, r) is screen (c + 6, r + 6).
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "e2e/ProgramSession.h"
#include "report/ReportFixture.h"
#include "support/PtySession.h"

namespace {

using TestSupport::kContinuePrompt;
using TestSupport::Program;
using TestSupport::PtySession;
using namespace TestSupport::Keys;

// The work window as the terminal shows it: per row the 68 characters, then the 68
// attributes in hex, so that a difference names its row and column.
std::string WorkPicture(const Program& p) {
  std::string picture;
  for (int row = 1; row <= 18; ++row) {
    picture += std::to_string(row) + " |" + p.Work(1, row, 68) + "|\n  ";
    for (int column = 1; column <= 68; ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", p.Session->Attribute(column + 6, row + 6));
      picture += hex;
    }
    picture += "\n";
  }
  return picture;
}

// A scratch folder for the printer's path, removed with what it holds.
class Scratch {
 public:
  Scratch() {
    char path[] = "/tmp/hearthledger-e2e-XXXXXX";
    if (mkdtemp(path) != nullptr) Path = path;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
  }
  std::string Path;
};

// Runs one calculation: the key, then the typed bytes, up to the continue prompt. Returns
// the work window as it then stands ("" if the run did not get there).
std::string FinishedScreen(const char* key, const std::string& typed) {
  Scratch dir;
  Program p(dir.Path + "/lpt1.txt");
  if (!p.Started) return "";
  p.Session->Send(key);
  if (!p.WaitWork(15, 15, "Number of years:")) return "";
  p.Session->Send(typed);
  if (!p.WaitWork(5, 5, kContinuePrompt)) return "";
  return WorkPicture(p);
}

// Each messy typing ends on the very screen that the clean typing of the same values gives:
// echoed digits past the value display, the rest of a line that fed later fields, text
// under a retry, blanks and digits wrapped onto the rows below, all gone.
TEST(ScreenTruthE2E, WhatWasTypedLeavesNothingBehind) {
  const std::string paymentClean = "100000\r7.5\r30\r";
  const std::string yearsClean = "699.21\r100000\r7.5\r";
  struct Case {
    const char* Name;
    const char* Key;
    std::string Messy, Clean;
  };
  const Case cases[] = {
      {"a digit past the display", kF1, "100000.0001\r7.5\r30\r", paymentClean},
      {"digits past the display", kF4, "699.2100001\r100000\r7.5\r", yearsClean},
      {"three numbers on one line", kF4, "699.21 100000 7.5\r", yearsClean},
      {"a retry after Invalid", kF1, "1000000,000\r100000\r7.5\r30\r", paymentClean},
      {"a bad token that wraps over the labels below", kF1,
       std::string(100, '9') + "\r100000\r7.5\r30\r", paymentClean},
      {"blanks that wrap two rows down, then the number", kF1,
       std::string(110, ' ') + "100000\r7.5\r30\r", paymentClean},
      {"a line of blanks longer than the box", kF1, std::string(40, ' ') + "\r" + paymentClean,
       paymentClean},
      {"Enter alone eight times", kF1, std::string(8, '\r') + paymentClean, paymentClean},
      {"Enter alone three times in the years field", kF1, "100000\r7.5\r\r\r\r30\r", paymentClean},
  };
  for (const Case& c : cases) {
    const std::string clean = FinishedScreen(c.Key, c.Clean);
    ASSERT_NE(clean, "") << c.Name;
    EXPECT_EQ(FinishedScreen(c.Key, c.Messy), clean) << c.Name;
  }
}

// While a line is typed its echo shows as it always did, over the box and, when longer,
// wrapped onto the rows below; once "Invalid" answers it, the box is empty and the label it
// covered is back, and the retry's typing stands alone in the box.
TEST(ScreenTruthE2E, ARetryStartsFromAClearedBox) {
  Scratch dir;
  Program p(dir.Path + "/lpt1.txt");
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF1);
  // Laid out once the last box is drawn and the cursor waits in the first field's box.
  ASSERT_TRUE(p.Session->WaitUntil([&] {
    return p.Session->Attribute(56 + 6, 15 + 6) == 0x70 && p.Session->CursorColumn() == 45 + 6 &&
           p.Session->CursorRow() == 11 + 6;
  }));
  const std::string laidOut = WorkPicture(p);

  // 24 characters fill row 11 to the window's edge, 68 the next row, 8 start row 13.
  p.Session->Send(std::string(99, '9') + ",");
  ASSERT_TRUE(p.WaitWork(1, 13, "9999999,"));
  EXPECT_EQ(p.Work(45, 11, 24), std::string(24, '9'));
  EXPECT_EQ(p.Work(1, 12, 68), std::string(68, '9'));
  p.Session->Send("\r");
  ASSERT_TRUE(p.WaitWork(60, 11, "Invalid"));
  EXPECT_EQ(p.Work(1, 13, 22), "              Interest");
  std::string expected = laidOut;
  // Row 11's text line in the picture: "11 |" then the 68 cells; "Invalid" stands at 60.
  const std::size_t rowEleven = expected.find("11 |") + 4;
  expected.replace(rowEleven + 59, 7, "Invalid");
  EXPECT_EQ(WorkPicture(p), expected);

  p.Session->Send("100");
  ASSERT_TRUE(p.WaitWork(45, 11, "100"));
  EXPECT_EQ(p.Work(45, 11, 12), "100" + std::string(9, ' '));
}

// Enter alone never moves the typing out of its box: after eight of them the digits typed
// next stand at the box's first column, under the heading that is still in place.
TEST(ScreenTruthE2E, EnterAloneKeepsTheTypingInItsBox) {
  Scratch dir;
  Program p(dir.Path + "/lpt1.txt");
  ASSERT_TRUE(p.Started);
  p.Session->Send(kF1);
  ASSERT_TRUE(p.WaitWork(15, 15, "Number of years:"));
  p.Session->Send(std::string(8, '\r') + "12");
  ASSERT_TRUE(p.WaitWork(45, 11, "12"));
  EXPECT_EQ(p.Session->CursorColumn(), 47 + 6);
  EXPECT_EQ(p.Session->CursorRow(), 11 + 6);
  EXPECT_EQ(p.Work(1, 1, 50), "Determine -> Monthly Payment (escrow not included)");
  EXPECT_EQ(p.Work(15, 11, 12), "Loan amount:");
}

// A printer path too long for the reason to fit beside it gives up characters in its middle:
// "Printer not ready: ", the path's start and end, and the whole reason, in the 64 cells
// from work column 5 to the window's edge. The folder's name is 28 characters.
TEST(ScreenTruthE2E, ThePrintersReasonStandsWhole) {
  struct Case {
    const char* Name;
    std::string Leaf;  // under the scratch folder
    bool Fifo, Folder;
    std::string Shown;
  };
  const Case cases[] = {
      {"a missing folder", "/no-such-folder/loans-printer", false, false,
       "Printer not ready: /tmp/he...-printer: No such file or directory"},
      {"a named pipe with no reader", "/spool-for-the-printer/loans.fifo", true, false,
       "Printer not ready: /tmp/he...ans.fifo: No such device or address"},
      {"a folder", "/a-folder-where-the-printer-should-be", false, true,
       "Printer not ready: /tmp/hearthle...ter-should-be: Is a directory"},
  };
  for (const Case& c : cases) {
    Scratch dir;
    ASSERT_EQ(dir.Path.size(), 28u);
    const std::string path = dir.Path + c.Leaf;
    if (c.Fifo) {
      std::filesystem::create_directory(std::filesystem::path(path).parent_path());
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << c.Name;
    }
    if (c.Folder) std::filesystem::create_directory(path);
    Program p(path);
    ASSERT_TRUE(p.Started) << c.Name;
    p.Session->Send(kF10);
    ASSERT_TRUE(p.WaitWork(5, 7, "Printer not ready: ")) << c.Name;
    ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt)) << c.Name;
    ASSERT_LE(c.Shown.size(), 64u) << c.Name;
    EXPECT_EQ(p.Work(5, 7, 64), c.Shown + std::string(64 - c.Shown.size(), ' ')) << c.Name;
  }
}

// A printer path is shown as text on the message's row alone: UTF-8 as the screen's glyphs,
// each control byte and each byte that is no UTF-8 as one "?", and a path too long for the
// row shortened by its characters. No bell rings and every other row stays as it was. The
// paths are folders (the reason "Is a directory") under a folder of 14 characters, made in
// /tmp whatever TMPDIR says, so that the shortened path is the same on every machine.
TEST(ScreenTruthE2E, ThePrinterPathShowsAsTextOnItsRow) {
  const std::string e = "\xc3\xa9";  // é
  std::string manyE;
  for (int i = 0; i < 30; ++i) manyE += e;
  struct Case {
    const char* Name;
    std::string Leaf;
    // The message's 64 cells, given the scratch folder's path.
    std::function<std::string(const std::string&)> Shown;
  };
  const Case cases[] = {
      {"control bytes", "c\r\b\n\x07\x1b\x7f-x",
       [](const std::string& dir) {
         return "Printer not ready: " + dir + "/c" + std::string(6, '?') + "-x: Is a directory";
       }},
      {"UTF-8 and bytes that are none", "jos\xc3\xa9-\xff\xc3",
       [&](const std::string& dir) {
         return "Printer not ready: " + dir + "/jos" + e + "-" + std::string(2, '?') +
                ": Is a directory";
       }},
      {"a long UTF-8 path", manyE,
       [&](const std::string& dir) {
         std::string tail;
         for (int i = 0; i < 13; ++i) tail += e;
         return "Printer not ready: " + dir.substr(0, 13) + "..." + tail + ": Is a directory";
       }},
  };
  for (const Case& c : cases) {
    TestSupport::ScratchFolder dir("hl", "/tmp");
    ASSERT_EQ(dir.Path.string().size(), 14u);
    const std::string path = dir.Path.string() + "/" + c.Leaf;
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << c.Name;
    Program p(path);
    ASSERT_TRUE(p.Started) << c.Name;
    std::string before[26];
    for (int row = 1; row <= 25; ++row) before[row] = p.Session->Row(row);
    p.Session->Send(kF10);
    ASSERT_TRUE(p.WaitWork(5, 5, kContinuePrompt)) << c.Name;
    EXPECT_TRUE(p.Session->WaitUntil([&] {
      return p.Session->Output().find(": Is a directory") != std::string::npos;
    })) << c.Name;
    std::string shown = c.Shown(dir.Path.string());
    // Blanks fill the row up to the window's edge: 64 cells, each character one.
    const auto cells = std::count_if(shown.begin(), shown.end(), [](char ch) {
      return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    });
    shown.append(static_cast<std::size_t>(std::max<long>(0, 64 - cells)), ' ');
    EXPECT_EQ(p.Work(5, 7, 64), shown) << c.Name;
    for (int row = 1; row <= 25; ++row) {
      if (row == 5 + 6 || row == 7 + 6) continue;  // the continue prompt's and the message's
      EXPECT_EQ(p.Session->Row(row), before[row]) << c.Name << ", row " << row;
    }
    EXPECT_EQ(p.Session->Bells(), 0) << c.Name;
  }
}

}  // namespace
