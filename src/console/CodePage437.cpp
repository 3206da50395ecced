// The code page 437 table, its reverse for typed characters and for text from outside, the
// UTF-8 reading both go through, and the ASCII stand-ins.
#include "console/CodePage437.h"

#include <algorithm>
#include <array>

namespace Console {

namespace {

// The glyph of each byte; 32-126 are ASCII.
constexpr char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};
constexpr char16_t kHouse = 0x2302;  // 7F
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

// ASCII look-alikes, for a terminal whose locale cannot show the glyphs.
constexpr char kLowStandIn[] = " @@vo+*.o.omf!!*><|!PS_|^v><L-^v";
constexpr char kHighStandIn[] =
    "CueaaaaceeeiiiAA"   // 80-8F
    "EaAooouuyOUcLYPf"   // 90-9F
    "aiounNao?--24!<>"   // A0-AF
    "###|++++++|+++++"   // B0-BF
    "++++-++++++++=++"   // C0-CF
    "+++++++++++#####"   // D0-DF
    "aBGpSsutFTOd8fen"   // E0-EF
    "=+><()/~o..vn2# ";  // F0-FF
static_assert(sizeof kLowStandIn == 33 && sizeof kHighStandIn == 129);

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte < 127) return byte;
  if (byte == 127) return kHouse;
  return kHigh[byte - 128];
}

int Cp437FromUnicode(char32_t codePoint) {
  if (codePoint >= 32 && codePoint < 127) return static_cast<int>(codePoint);
  const auto* found = std::find(std::begin(kHigh), std::end(kHigh), codePoint);
  if (found == std::end(kHigh)) return -1;
  return 128 + static_cast<int>(found - std::begin(kHigh));
}

Utf8Char ReadUtf8Char(std::string_view text) {
  Utf8Char c;
  if (text.empty()) return c;
  const auto lead = static_cast<unsigned char>(text[0]);
  // The length of the character lead begins and the least code point that needs it.
  char32_t least = 0;
  if (lead < 0x80) {
    c.Length = 1;
    c.CodePoint = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    c.Length = 2;
    least = 0x80;
    c.CodePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    c.Length = 3;
    least = 0x800;
    c.CodePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    c.Length = 4;
    least = 0x10000;
    c.CodePoint = lead & 0x07;
  } else {
    return c;
  }
  c.Read = 1;
  while (c.Read < c.Length && static_cast<std::size_t>(c.Read) < text.size() &&
         (static_cast<unsigned char>(text[static_cast<std::size_t>(c.Read)]) & 0xC0) == 0x80) {
    c.CodePoint = (c.CodePoint << 6) |
                  (static_cast<unsigned char>(text[static_cast<std::size_t>(c.Read)]) & 0x3F);
    ++c.Read;
  }
  c.WellFormed = c.Read == c.Length && c.CodePoint >= least && c.CodePoint <= 0x10FFFF &&
                 !(c.CodePoint >= 0xD800 && c.CodePoint <= 0xDFFF);
  return c;
}

std::string Cp437FromUtf8(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Char c = ReadUtf8Char(text.substr(i));
    if (!c.WellFormed) {
      out += kStandIn;  // the lead byte alone; what follows it is judged on its own
      ++i;
      continue;
    }
    const int byte = Cp437FromUnicode(c.CodePoint);
    out += byte >= 0 ? static_cast<char>(byte) : kStandIn;
    i += static_cast<std::size_t>(c.Length);
  }
  return out;
}

void AppendGlyph(std::string& out, std::uint8_t byte, bool utf8) {
  if (byte >= 32 && byte < 127) {
    out += static_cast<char>(byte);
  } else if (utf8) {
    AppendUtf8(out, Cp437ToUnicode(byte));
  } else if (byte < 32) {
    out += kLowStandIn[byte];
  } else if (byte == 127) {
    out += '^';
  } else {
    out += kHighStandIn[byte - 128];
  }
}

}  // namespace Console
