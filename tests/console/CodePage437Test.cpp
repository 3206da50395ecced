// Code page 437: the glyph of each byte, typed characters back to bytes, and what a terminal
// is sent for each byte in either kind of locale.
#include "console/CodePage437.h"

#include <gtest/gtest.h>

#include <string>

#include "console/KeyDecoder.h"

namespace Console {
namespace {

TEST(CodePage437, KnownGlyphs) {
  const struct {
    std::uint8_t Byte;
    char32_t Glyph;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x1B, U'←'}, {0x41, U'A'},      {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xC4, U'─'}, {0xC9, U'╔'},      {0xDB, U'█'},
      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFB, U'√'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.Byte), c.Glyph) << int(c.Byte);
}

TEST(CodePage437, EveryHighByteComesBackFromItsGlyph) {
  for (int byte = 128; byte < 256; ++byte) {
    EXPECT_EQ(Cp437FromUnicode(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte);
  }
  EXPECT_EQ(Cp437FromUnicode(U'€'), -1);
  EXPECT_EQ(Cp437FromUnicode(U'☺'), -1);  // typed, it is not Ctrl-A
  EXPECT_EQ(Cp437FromUnicode(U'\x7F'), -1);
}

TEST(CodePage437, TerminalIsNeverSentAControlByte) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string ascii, utf8;
    AppendGlyph(ascii, static_cast<std::uint8_t>(byte), false);
    AppendGlyph(utf8, static_cast<std::uint8_t>(byte), true);
    ASSERT_EQ(ascii.size(), 1u) << byte;
    EXPECT_GE(static_cast<unsigned char>(ascii[0]), 32) << byte;
    EXPECT_LT(static_cast<unsigned char>(ascii[0]), 127) << byte;
    for (const char ch : utf8) EXPECT_GE(static_cast<unsigned char>(ch), 32) << byte;
    EXPECT_EQ(utf8.find('\x7f'), std::string::npos) << byte;
    // The UTF-8 sent for a high byte is what typing that glyph gives back.
    if (byte >= 128) {
      const Decoded d = DecodeKey(utf8, true, true);
      EXPECT_EQ(d.What, Decoded::Outcome::Got) << byte;
      EXPECT_EQ(d.Got.Char, byte) << byte;
      EXPECT_EQ(d.Used, static_cast<int>(utf8.size())) << byte;
    }
  }
}

// Text from outside becomes one screen byte per character: the code page's byte where it
// has the character, else one stand-in, and one stand-in for each byte no UTF-8 reads.
TEST(CodePage437, TextFromOutsideTakesOneCellPerCharacter) {
  const struct {
    std::string Text;
    std::string Screen;
  } cases[] = {
      {"/tmp/loans.txt", "/tmp/loans.txt"},
      {"jos\xc3\xa9", "jos\x82"},
      {"\xe2\x95\x94\xc2\xa0", "\xc9\xff"},                  // box corner, no-break space
      {std::string("\0\a\b\t\n\r\x1b\x7f", 8), "????????"},  // every control byte
      {"\xc2\x85", "?"},                                     // a control of the upper half
      {"\xe2\x82\xac", "?"},                                 // no euro in the code page
      {"\xf0\x9f\x98\x80", "?"},                             // one stand-in for the character
      {"\xff\xfe\xa9", "???"},                               // no lead, stray continuation
      {"\xc3"
       "A\xe2\x82",
       "?A??"},                           // broken off, ended early
      {"\xc0\xaf\xe0\x80\xaf", "?????"},  // over-long forms of '/'
      {"\xed\xa0\x80", "???"},            // a surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437FromUtf8(c.Text), c.Screen) << testing::PrintToString(c.Text);
  }
}

}  // namespace
}  // namespace Console
