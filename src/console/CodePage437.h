// Code page 437, the character set of the console's cells, and the way each byte is drawn
// on a terminal: as its Unicode glyph in UTF-8, or as a plain ASCII stand-in where the
// terminal's locale is not UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Console {

// Cp437ToUnicode(0xC9) is U+2554 '╔'; the control bytes 1-31 are their glyphs too
// (1 is U+263A '☺'), 0 is a space and 0xFF the no-break space.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte of a typed character, or -1 when code page 437 has none: 'A' gives 65, U+00E9
// 'é' gives 0x82, U+20AC '€' gives -1. Only printable bytes (32-126, 128-255) come back:
// a glyph of a control byte (U+263A) is not taken for the control code.
int Cp437FromUnicode(char32_t codePoint);

// The UTF-8 character that text begins with, as far as text holds it. Length is the bytes
// its first byte calls for (1 for ASCII, 0 for a byte no character begins with), Read those
// of them text has, up to the first that does not continue it, and CodePoint what the bytes
// read make up. ReadUtf8Char("\xc3\xa9!") is {2, 2, U+00E9, true}; "\xc3!" gives {2, 1, 3,
// false}. WellFormed: whole, in its shortest form, no surrogate and not beyond U+10FFFF.
struct Utf8Char {
  int Length = 0;
  int Read = 0;
  char32_t CodePoint = 0;
  bool WellFormed = false;
};
Utf8Char ReadUtf8Char(std::string_view text);

// Text that comes from outside (a file name) as the screen's bytes, one per character:
// Cp437FromUtf8("jos\xc3\xa9") gives "jos\x82" ("josé"). Each control byte (0-31, 127), each
// byte that is not part of a well-formed UTF-8 character and each character code page 437
// lacks becomes one kStandIn: Cp437FromUtf8("a\rb\xff\xe2\x82\xac") gives "a?b??".
inline constexpr char kStandIn = '?';
std::string Cp437FromUtf8(std::string_view text);

// Appends what the terminal is sent to draw the byte: AppendGlyph(out, 0xC4, true) appends
// "─" in UTF-8, AppendGlyph(out, 0xC4, false) appends "-". Never a control byte.
void AppendGlyph(std::string& out, std::uint8_t byte, bool utf8);

}  // namespace Console
