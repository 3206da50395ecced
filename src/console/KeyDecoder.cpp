// Key decoding for every common terminal's forms, whatever TERM claims: the VT100/xterm/VTE
// SS3 forms (ESC O P), CSI forms with modifiers (ESC [ 1 ; 5 P, ESC [ 15 ; 2 ~), the rxvt and
// VT220 numbered forms (ESC [ 11 ~), and the Linux console's ESC [ [ A. Modifier keys are
// ignored: Shift-F1 is F1.
#include "console/KeyDecoder.h"

#include "console/CodePage437.h"

namespace Console {

namespace {

constexpr char kEscByte = 0x1B;  // ESC, the byte that begins a key's sequence
// Longer than any key; a longer run of parameters is noise, dropped to its final byte.
constexpr int kLongestSequence = 32;

Decoded Got(std::uint8_t ch, std::uint8_t scan, int used) {
  return Decoded{Decoded::Outcome::Got, Key{ch, scan}, used};
}
Decoded Scan(std::uint8_t scan, int used) { return Got(0, scan, used); }
Decoded Dropped(int used) { return Decoded{Decoded::Outcome::Dropped, Key{}, used}; }
Decoded NeedMore() { return Decoded{}; }
Decoded Overlong(int used) { return Decoded{Decoded::Outcome::Overlong, Key{}, used}; }

// The bytes that may stand between ESC [ and a sequence's final byte: parameters 0x30-0x3F
// and intermediates 0x20-0x2F, but for rxvt's '$', which ends a key as a final byte does.
bool InsideSequence(char c) { return (c >= 0x20 && c <= 0x3F) && c != '$'; }
bool EndsSequence(char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

// The key of a final letter in CSI or SS3 form: ESC [ A, ESC O A, ESC [ 1 ; 2 A ...
int LetterScan(char letter) {
  switch (letter) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    case 'P': return kScanF1;
    case 'Q': return kScanF2;
    case 'R': return kScanF3;
    case 'S': return kScanF4;
    default: return -1;
  }
}

// The key of ESC [ n ~ (and rxvt's ESC [ n ^, ESC [ n $, ESC [ n @ for Ctrl, Shift, both).
int NumberScan(int n) {
  switch (n) {
    case 1:
    case 7: return kScanHome;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 4:
    case 8: return kScanEnd;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return kScanF1 + (n - 11);  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return kScanF6 + (n - 17);  // F6-F10
    case 23: return kScanF11;
    case 24: return kScanF12;
    default: return -1;
  }
}

// ESC O x: SS3, as VT100 keypads and xterm's cursor keys send; a modifier digit may come
// before the letter (ESC O 2 P on some older terminals). Digits beyond the longest key make
// the sequence Overlong, as in the CSI form.
Decoded DecodeSs3(std::string_view b, bool final) {
  std::size_t i = 2;
  for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i) {
    if (static_cast<int>(i) >= kLongestSequence) return Overlong(static_cast<int>(i));
  }
  if (i >= b.size()) return final ? Dropped(static_cast<int>(b.size())) : NeedMore();
  const char letter = b[i];
  const int used = static_cast<int>(i + 1);
  if (letter == 'M') return Got(kEnter, 0, used);  // keypad Enter
  const int scan = LetterScan(letter);
  if (scan >= 0) return Scan(static_cast<std::uint8_t>(scan), used);
  if (letter >= 0x40 && letter <= 0x7E) return Dropped(used);
  return Dropped(static_cast<int>(i));  // not a sequence at all: drop what led up to it
}

// ESC [ params final, with ECMA-48's byte classes: parameters 0x30-0x3F, intermediates
// 0x20-0x2F, a final byte 0x40-0x7E (rxvt's '$' for Shift is taken as a final too).
Decoded DecodeCsi(std::string_view b, bool final) {
  if (b.size() > 2 && b[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. ESC [ [ E
    if (b.size() < 4) return final ? Dropped(3) : NeedMore();
    if (b[3] >= 'A' && b[3] <= 'E')
      return Scan(static_cast<std::uint8_t>(kScanF1 + (b[3] - 'A')), 4);
    return Dropped(b[3] >= 0x40 && b[3] <= 0x7E ? 4 : 3);
  }
  int first = -1;  // the first parameter, -1 if none
  int value = -1;
  bool inFirst = true;
  std::size_t i = 2;
  for (; i < b.size(); ++i) {
    const char c = b[i];
    if (static_cast<int>(i) >= kLongestSequence) return Overlong(static_cast<int>(i));
    if (c >= '0' && c <= '9') {
      if (inFirst) value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 1000) value = 1000;
      continue;
    }
    if (c == ';' || c == ':') {
      if (inFirst) first = value;
      inFirst = false;
      continue;
    }
    if (c >= 0x3C && c <= 0x3F) continue;  // private markers < = > ?
    if (c >= 0x20 && c <= 0x2F && c != '$') continue;
    break;
  }
  if (i >= b.size()) return final ? Dropped(static_cast<int>(b.size())) : NeedMore();
  if (inFirst) first = value;
  const char c = b[i];
  const int used = static_cast<int>(i + 1);
  if (c == '~' || c == '^' || c == '$' || c == '@') {
    const int scan = NumberScan(first);
    return scan >= 0 ? Scan(static_cast<std::uint8_t>(scan), used) : Dropped(used);
  }
  if (c >= 0x40 && c <= 0x7E) {
    const int scan = LetterScan(c);
    // ESC [ P etc. with a first parameter other than 1 is not a key (ESC [ 2 P deletes).
    if (scan >= 0 && (first < 0 || first == 1)) return Scan(static_cast<std::uint8_t>(scan), used);
    return Dropped(used);
  }
  return Dropped(static_cast<int>(i));  // a control byte inside: the sequence ends there
}

Decoded DecodeEscape(std::string_view b, bool final) {
  if (b.size() == 1) return final ? Got(kEsc, 0, 1) : NeedMore();
  switch (b[1]) {
    case '[': return DecodeCsi(b, final);
    case 'O': return DecodeSs3(b, final);
    case kEscByte: return Got(kEsc, 0, 1);  // Esc pressed twice: the first is a key of its own
    default: return Dropped(2);             // Alt with a key: not a key of this console
  }
}

// A UTF-8 character that begins b, whose first byte is 128 or above: the key is the code
// point its bytes make up. An unfinished character waits for the rest while more may come.
Decoded DecodeUtf8(std::string_view b, bool final) {
  const Utf8Char c = ReadUtf8Char(b);
  if (c.Length == 0) return Dropped(1);
  if (c.Read < c.Length) {
    if (static_cast<std::size_t>(c.Read) == b.size()) return final ? Dropped(c.Read) : NeedMore();
    return Dropped(c.Read);
  }
  const int byte = Cp437FromUnicode(c.CodePoint);
  return byte >= 0 ? Got(static_cast<std::uint8_t>(byte), 0, c.Length) : Dropped(c.Length);
}

}  // namespace

Decoded DecodeSequenceTail(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && InsideSequence(bytes[i])) ++i;
  if (i == bytes.size()) return Overlong(static_cast<int>(i));
  return Dropped(static_cast<int>(EndsSequence(bytes[i]) ? i + 1 : i));
}

Decoded DecodeKey(std::string_view bytes, bool utf8, bool final) {
  if (bytes.empty()) return NeedMore();
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == kEscByte) return DecodeEscape(bytes, final);
  if (first == 127 || first == 8) return Got(kBackspace, 0, 1);
  if (first == '\r' || first == '\n') return Got(kEnter, 0, 1);
  if (first < 128) return Got(first, 0, 1);
  if (!utf8) return Dropped(1);
  return DecodeUtf8(bytes, final);
}

}  // namespace Console
