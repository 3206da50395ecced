// The key decoder from bytes: what each prefix of a sequence waits for, what is dropped and
// how much of it, and a stream of mixed keys decoded in order.
#include "console/KeyDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Console {
namespace {

using Outcome = Decoded::Outcome;

struct Case {
  const char* Bytes;
  bool Utf8;
  bool Final;
  Outcome What;
  int Char, Scan, Used;
};

TEST(DecodeKey, PrefixesWaitAndLeftoversDropWhole) {
  const Case cases[] = {
      {"", true, false, Outcome::NeedMore, 0, 0, 0},
      {"\x1b", true, false, Outcome::NeedMore, 0, 0, 0},
      {"\x1b", true, true, Outcome::Got, kEsc, 0, 1},         // Esc alone once nothing follows
      {"\x1b\x1bOP", true, false, Outcome::Got, kEsc, 0, 1},  // Esc, then F1
      {"\x1b[", true, false, Outcome::NeedMore, 0, 0, 0},
      {"\x1b[1;", true, false, Outcome::NeedMore, 0, 0, 0},
      {"\x1b[1;", true, true, Outcome::Dropped, 0, 0, 4},  // unfinished: all of it goes
      {"\x1bO", true, true, Outcome::Dropped, 0, 0, 2},
      {"\x1b[[", true, false, Outcome::NeedMore, 0, 0, 0},
      {"\x1b[[", true, true, Outcome::Dropped, 0, 0, 3},
      {"\x1b[[Z", true, false, Outcome::Dropped, 0, 0, 4},
      {"\x1b[15~rest", true, false, Outcome::Got, 0, kScanF5, 5},  // F5; the rest is left
      {"\x1b[1;5P", true, false, Outcome::Got, 0, kScanF1, 6},
      {"\x1bO2Q", true, false, Outcome::Got, 0, kScanF2, 4},  // modifier before the letter
      {"\x1bOM", true, false, Outcome::Got, kEnter, 0, 3},    // keypad Enter
      {"\x1b[2P", true, false, Outcome::Dropped, 0, 0, 4},    // not F1: a parameter other than 1
      {"\x1b[99~", true, false, Outcome::Dropped, 0, 0, 5},
      {"\x1b[200~", true, false, Outcome::Dropped, 0, 0, 6},  // bracketed paste start
      {"\x1b[<0;3;4M", true, false, Outcome::Dropped, 0, 0, 9},
      {"\x1b[1\r", true, false, Outcome::Dropped, 0, 0, 3},  // broken off: CR is a key again
      {"\x1b[11111111111111111111111111111111~", true, false, Outcome::Overlong, 0, 0, 32},
      {"\x1b[111111111111111111111111111111", true, false, Outcome::NeedMore, 0, 0, 0},
      {"\x1bO111111111111111111111111111111P", true, false, Outcome::Got, 0, kScanF1, 33},
      {"\x1bO1111111111111111111111111111111P", true, false, Outcome::Overlong, 0, 0, 32},
      {"\x1bO1111111111111111111111111111111", true, false, Outcome::Overlong, 0, 0, 32},
      {"\x1bx", true, false, Outcome::Dropped, 0, 0, 2},  // Alt-x
      {"\x7f", true, false, Outcome::Got, kBackspace, 0, 1},
      {"\n", true, false, Outcome::Got, kEnter, 0, 1},
      {"\x03", true, false, Outcome::Got, 3, 0, 1},
      {"\xc3", true, false, Outcome::NeedMore, 0, 0, 0},
      {"\xc3", true, true, Outcome::Dropped, 0, 0, 1},
      {"\xc3\xa9", true, false, Outcome::Got, 0x82, 0, 2},
      {"\xe2\x95\x94", true, false, Outcome::Got, 0xC9, 0, 3},
      {"\xc2\xa0", true, false, Outcome::Got, 0xFF, 0, 2},
      {"\xe2\x98\xba", true, false, Outcome::Dropped, 0, 0, 3},  // the glyph of 1, not Ctrl-A
      {"\xf0\x9f\x98\x80", true, false, Outcome::Dropped, 0, 0, 4},
      {"\xc3"
       "A",
       true, false, Outcome::Dropped, 0, 0, 1},           // a broken character, then A
      {"\xa9", true, false, Outcome::Dropped, 0, 0, 1},   // a stray continuation byte
      {"\xe9", false, false, Outcome::Dropped, 0, 0, 1},  // not UTF-8: high bytes unknown
  };
  for (const Case& c : cases) {
    const Decoded d = DecodeKey(c.Bytes, c.Utf8, c.Final);
    const std::string shown = testing::PrintToString(std::string(c.Bytes));
    EXPECT_EQ(d.What, c.What) << shown;
    EXPECT_EQ(d.Used, c.Used) << shown;
    if (c.What == Outcome::Got) {
      EXPECT_EQ(d.Got.Char, c.Char) << shown;
      EXPECT_EQ(d.Got.Scan, c.Scan) << shown;
    }
  }
}

// The rest of an overlong sequence: up to and with its final byte, or up to a byte that
// cannot stand in one.
TEST(DecodeSequenceTail, DropsToTheFinalByte) {
  const Case cases[] = {
      {"", true, false, Outcome::Overlong, 0, 0, 0},
      {"1111", true, false, Outcome::Overlong, 0, 0, 4},    // the sequence goes on
      {"5;2 ?~x", true, false, Outcome::Dropped, 0, 0, 6},  // "x" is a key again
      {"5$x", true, false, Outcome::Dropped, 0, 0, 2},      // rxvt's Shift final
      {"15P", true, false, Outcome::Dropped, 0, 0, 3},
      {"1\rx", true, false, Outcome::Dropped, 0, 0, 1},    // broken off: CR is a key
      {"\x1bOP", true, false, Outcome::Dropped, 0, 0, 0},  // a new sequence begins
      {"1\x7f", true, false, Outcome::Dropped, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const Decoded d = DecodeSequenceTail(c.Bytes);
    const std::string shown = testing::PrintToString(std::string(c.Bytes));
    EXPECT_EQ(d.What, c.What) << shown;
    EXPECT_EQ(d.Used, c.Used) << shown;
  }
}

// Decodes a whole burst as the terminal reads it, chunk by chunk: keys in order, with nothing
// left over.
std::vector<Key> DecodeAll(std::string_view bytes, std::size_t chunk = 256) {
  std::vector<Key> keys;
  std::string input;
  bool inTail = false;
  while (!bytes.empty() || !input.empty()) {
    const std::size_t take = std::min(chunk, bytes.size());
    input.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    const bool final = bytes.empty();
    while (!input.empty()) {
      const Decoded d = inTail ? DecodeSequenceTail(input) : DecodeKey(input, true, final);
      if (d.What == Outcome::NeedMore) break;
      if (d.What == Outcome::Got) keys.push_back(d.Got);
      inTail = d.What == Outcome::Overlong;
      input.erase(0, static_cast<std::size_t>(d.Used));
    }
  }
  return keys;
}

TEST(DecodeKey, BurstOfKeysComesOutInOrderWithoutStrayLetters) {
  const std::vector<Key> keys = DecodeAll("1\x1b[99~2\x1bOP\x1b[[J3\x1b[21~\x7f\r\x1b");
  const std::vector<Key> expected = {{'1', 0}, {'2', 0},        kF1,         {'3', 0},
                                     kF10,     {kBackspace, 0}, {kEnter, 0}, {kEsc, 0}};
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].Char, expected[i].Char) << i;
    EXPECT_EQ(keys[i].Scan, expected[i].Scan) << i;
  }
}

// ESC [ and 200 digits and ~, or ESC O and 200 digits and P, go whole, whether they come in
// one read or in many.
TEST(DecodeKey, LongSequenceGoesWholeInAnyChunks) {
  const std::string bytes = "1\x1b[" + std::string(200, '7') + "~2\x1bO" + std::string(200, '5') +
                            "P\x1b[" + std::string(40, '3') + ";\r";
  for (const std::size_t chunk :
       {std::size_t{256}, std::size_t{33}, std::size_t{7}, std::size_t{1}}) {
    const std::vector<Key> keys = DecodeAll(bytes, chunk);
    ASSERT_EQ(keys.size(), 3U) << chunk;
    EXPECT_EQ(keys[0].Char, '1') << chunk;
    EXPECT_EQ(keys[1].Char, '2') << chunk;
    EXPECT_EQ(keys[2].Char, kEnter) << chunk;  // the CR that broke the second one off
  }
}

}  // namespace
}  // namespace Console
