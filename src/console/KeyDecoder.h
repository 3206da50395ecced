// The key decoder: the bytes a terminal sends for one key, turned into the PC key codes of
// the console (a character, or 0 and a scan code). It is a pure function of the bytes, so
// every terminal's form of every key can be checked from a table.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/Keys.h"

namespace Console {

struct Decoded {
  enum class Outcome {
    Got,       // Key holds the key; Used bytes make it up
    Dropped,   // the first Used bytes are no key this console knows: thrown away whole
    NeedMore,  // the bytes so far begin a key; wait a little for the rest
    Overlong,  // the first Used bytes begin a sequence longer than any key: thrown away, and
               // the rest of it is dropped as it comes, through DecodeSequenceTail
  };
  Outcome What = Outcome::NeedMore;
  Key Got;
  int Used = 0;
};

// Decodes the first key of bytes. "\x1bOP", "\x1b[11~", "\x1b[[A" and "\x1b[1;2P" are all
// F1 = {0, 59}; 127 and 8 are Backspace 8; CR and LF are Enter 13. With utf8, a multi-byte
// character becomes its code page 437 byte ("\xc3\xa9" is 0x82) or is dropped; without it,
// bytes 128-255 are dropped. When final is true no more bytes will come: a lone ESC is then
// Esc = 27 and an unfinished sequence is dropped. Empty bytes give NeedMore with Used 0.
// ESC [ with 30 parameter or intermediate bytes and more to come is Overlong with Used 32:
// "\x1b[", 200 digits and "~" give Overlong, Used 32, and DecodeSequenceTail then drops the
// other 171 bytes. ESC O with more than 30 digits is Overlong with Used 32 the same way, so
// no form of sequence is held longer than 32 bytes.
Decoded DecodeKey(std::string_view bytes, bool utf8, bool final);

// The rest of a sequence that DecodeKey found Overlong, from the byte after those it used:
// its parameter and intermediate bytes and its final byte are dropped. "5;2~x" gives Dropped
// with Used 4 (the sequence is over, "x" is a key again); "12345" gives Overlong with Used 5
// (all of it goes and the sequence goes on); "\rx" gives Dropped with Used 0 (a control byte
// breaks the sequence off and is a key of its own). Empty bytes give Overlong with Used 0.
Decoded DecodeSequenceTail(std::string_view bytes);

}  // namespace Console
