// The dump that golden screens are compared in: its layout, and that it shows every cell's
// character and attribute, the cursor and the window.
#include "support/ScreenDump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each '\n' and yields no empty line after the last one. A dump without its final
  // newline would therefore give the same count, which is why the test checks dump.back()
  // separately.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST(DumpScreen, TextThenAttributesThenCursor) {
  Console::Screen s;
  Console::SetWindow(s, 7, 7, 74, 24);
  s.TextAttribute = 0xF0;
  Console::DrawText(s, "Hi\xC4");
  // The position counts from the window's corner: column 7 + 68 - 1 = 74 and row 7 + 17 - 1 = 23,
  // the window's last column, so the next character makes the cursor wrap.
  Console::MoveCursor(s, 68, 17);
  s.TextAttribute = 0x70;
  Console::DrawText(s, "!");

  const std::string dump = TestSupport::DumpScreen(s);
  ASSERT_EQ(dump.back(), '\n');
  const std::vector<std::string> lines = Lines(dump);
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "|" + std::string(80, ' ') + "|");
  EXPECT_EQ(lines[6], "|      Hi?" + std::string(71, ' ') + "|");  // 0xC4 is not ASCII
  EXPECT_EQ(lines[22], "|" + std::string(73, ' ') + "!" + std::string(6, ' ') + "|");
  EXPECT_EQ(lines[25], Repeat("07", 80));
  // Attribute lines start at index 25, so row 7 is 25 + 6. The three F0 cells are columns 7 to 9,
  // where the three bytes were drawn.
  EXPECT_EQ(lines[25 + 6], Repeat("07", 6) + Repeat("F0", 3) + Repeat("07", 71));
  EXPECT_EQ(lines[25 + 22], Repeat("07", 73) + "70" + Repeat("07", 6));
  // Writing in column 74 took the cursor to the window's left edge one row down, hence 7,24 rather
  // than 75,23.
  EXPECT_EQ(lines[50], "cursor 7,24 window 7,7-74,24 attribute 70");
}

TEST(ScreenText, ReadsCellsAndAttributes) {
  Console::Screen s;
  s.TextAttribute = 0x70;
  Console::DrawText(s, "Loan");
  EXPECT_EQ(TestSupport::ScreenText(s, 1, 1, 6), "Loan  ");
  EXPECT_EQ(TestSupport::ScreenText(s, 78, 1, 10), "   ");  // stops at the right edge
  EXPECT_EQ(TestSupport::AttributeAt(s, 4, 1), 0x70);
  EXPECT_EQ(TestSupport::UniformAttribute(s, 1, 1, 4), 0x70);
  // The fifth cell lies past "Loan" and still has the blank screen's attribute, so the run is not
  // uniform.
  EXPECT_EQ(TestSupport::UniformAttribute(s, 1, 1, 5), -1);
}

}  // namespace
