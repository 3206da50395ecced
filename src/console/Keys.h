// The PC keyboard's codes, written once: a key delivers a character code, or 0 and a scan
// code for a key without one. The key decoder turns a terminal's bytes into these keys, line
// input and the key loop compare with them, and the tests press them. The bytes a terminal
// sends for a key (ESC O P for F1) are another matter: they belong to the decoder and to the
// end-to-end tests that type them.
#pragma once

#include <cstdint>

namespace Console {

// One key as the keyboard delivers it: a character code, or Char 0 and a PC scan code for a
// key without one (F1 is {0, 59}).
struct Key {
  std::uint8_t Char = 0;
  std::uint8_t Scan = 0;
};

// The character codes of the editing and ending keys.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

// The PC scan codes of the keys without a character. F1 to F10 run on without a gap, so
// kScanF1 + 4 is F5; F11 and F12 were added later and stand apart.
inline constexpr std::uint8_t kScanF1 = 59;
inline constexpr std::uint8_t kScanF2 = 60;
inline constexpr std::uint8_t kScanF3 = 61;
inline constexpr std::uint8_t kScanF4 = 62;
inline constexpr std::uint8_t kScanF5 = 63;
inline constexpr std::uint8_t kScanF6 = 64;
inline constexpr std::uint8_t kScanF7 = 65;
inline constexpr std::uint8_t kScanF8 = 66;
inline constexpr std::uint8_t kScanF9 = 67;
inline constexpr std::uint8_t kScanF10 = 68;
inline constexpr std::uint8_t kScanF11 = 133;
inline constexpr std::uint8_t kScanF12 = 134;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPageUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPageDown = 81;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;

// The function keys as the keyboard delivers them: 0, then the scan code.
inline constexpr Key kF1{0, kScanF1}, kF2{0, kScanF2}, kF3{0, kScanF3}, kF4{0, kScanF4};
inline constexpr Key kF5{0, kScanF5}, kF6{0, kScanF6}, kF7{0, kScanF7}, kF8{0, kScanF8};
inline constexpr Key kF9{0, kScanF9}, kF10{0, kScanF10}, kF11{0, kScanF11}, kF12{0, kScanF12};

}  // namespace Console
