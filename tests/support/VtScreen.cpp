// The libvterm adapter behind VtScreen: creates the emulator, feeds it bytes, and reads cells,
// colours, the cursor and bells back in the terms the tests use (1-based cells, PC attributes).
#include "support/VtScreen.h"

#include <vterm.h>

namespace TestSupport {

namespace {

// ECMA-48 colour order (black, red, green, yellow, blue, magenta, cyan, white) to the PC's
// (black, blue, green, cyan, red, magenta, brown, light grey); the map is its own inverse.
constexpr std::uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Only palette indexes 0 to 15 are translated; direct RGB colours and indexes from 16 up give the
// fallback. Index 1 gives 4, and index 12 gives kAnsiToPc[4] + 8 = 9.
std::uint8_t PcColour(const VTermColor& colour, std::uint8_t fallback) {
  if (!VTERM_COLOR_IS_INDEXED(&colour)) return fallback;
  // A default colour can be stored as an indexed one too, so it has to be caught before its index
  // is read.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
  const int index = colour.indexed.idx;
  if (index < 8) return kAnsiToPc[index];
  if (index < 16) return static_cast<std::uint8_t>(kAnsiToPc[index - 8] + 8);
  return fallback;
}

// U+263A takes the three-byte branch and becomes E2 98 BA.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The cell at 1-based (column, row); all zeros where there is none.
VTermScreenCell CellAt(VTermScreen* screen, int column, int row) {
  VTermScreenCell cell{};
  // The result can be ignored because the cell starts zeroed: off the grid, Attribute then falls
  // back to 0x07.
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

}  // namespace

// The emulator's callbacks, given the VtScreen as their user pointer.
struct VtCallbacks {
  static VtScreen& Of(void* user) { return *static_cast<VtScreen*>(user); }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) Of(user).CursorShown = value->boolean != 0;
    // Other properties are accepted and dropped.
    return 1;
  }
  static int Bell(void* user) {
    ++Of(user).BellCount;
    return 1;
  }
  static void Output(const char* bytes, size_t length, void* user) {
    Of(user).Replies.append(bytes, length);
  }
};

namespace {
// The slots are positional, with the property change fourth and the bell fifth. libvterm keeps the
// pointer rather than a copy, so the table needs static lifetime.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &VtCallbacks::TermProp, &VtCallbacks::Bell,
    nullptr, nullptr, nullptr};
}  // namespace

// libvterm takes rows before columns, the reverse of this constructor. It also holds this object's
// address as the user pointer, so the object must stay where it was built.
VtScreen::VtScreen(int columns, int rows) : Cols(columns), RowCount(rows) {
  Vt = vterm_new(rows, columns);
  vterm_set_utf8(Vt, 1);
  vterm_output_set_callback(Vt, &VtCallbacks::Output, this);
  Scr = vterm_obtain_screen(Vt);
  vterm_screen_set_callbacks(Scr, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(Scr, 0);
  vterm_screen_reset(Scr, 1);
}

// Freeing the terminal also frees the screen obtained from it, so Scr needs no release of its own.
VtScreen::~VtScreen() { vterm_free(Vt); }

// The callbacks run inside the write, so replies, bells and cursor visibility are up to date on
// return. An escape sequence may be split across two calls.
void VtScreen::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  vterm_input_write(Vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(Scr);
}

std::string VtScreen::TakeReplies() {
  std::string taken;
  // The swap empties Replies, so each answer is handed out once.
  taken.swap(Replies);
  return taken;
}

void VtScreen::Resize(int columns, int rows) {
  // Text checks its bounds against these two, so they must change together with the emulator's
  // size.
  Cols = columns;
  RowCount = rows;
  vterm_set_size(Vt, rows, columns);
  vterm_screen_flush_damage(Scr);
}

// The length counts columns, not characters or bytes, and the text ends early at the edge of the
// screen.
std::string VtScreen::Text(int column, int row, int length) const {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    VTermScreenCell cell{};
    if (row < 1 || row > RowCount || c < 1 || c > Cols ||
        !vterm_screen_get_cell(Scr, VTermPos{row - 1, c - 1}, &cell)) {
      break;
    }
    if (cell.width == 0) continue;  // the right half of a wide glyph
    if (cell.chars[0] == 0) {
      out += ' ';
      continue;
    }
    // A cell holds a base character and its combining marks; a full array has no terminating zero,
    // hence the double condition.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(out, cell.chars[i]);
    }
  }
  return out;
}

// After SGR 1;33;44 the foreground is 3 to 6, plus 8 for bold, and the background is 4 to 1, which
// makes 0x1E.
std::uint8_t VtScreen::Attribute(int column, int row) const {
  const VTermScreenCell cell = CellAt(Scr, column, row);
  std::uint8_t foreground = PcColour(cell.fg, 7);
  // Three bits remain for the background because bit 7 means blink, so a bright background reads
  // as its dark colour.
  const std::uint8_t background = PcColour(cell.bg, 0) & 7;
  // A colour that is already bright must not be lifted again: 14 + 8 would spill into the
  // background bits.
  if (cell.attrs.bold && foreground < 8) foreground += 8;
  return static_cast<std::uint8_t>((cell.attrs.blink ? 0x80 : 0) | (background << 4) | foreground);
}

bool VtScreen::Blinks(int column, int row) const { return (Attribute(column, row) & 0x80) != 0; }

bool VtScreen::Reversed(int column, int row) const {
  const VTermScreenCell cell = CellAt(Scr, column, row);
  return cell.attrs.reverse != 0;
}

// One default colour is enough: a cell with only its foreground set still counts.
bool VtScreen::DefaultColours(int column, int row) const {
  const VTermScreenCell cell = CellAt(Scr, column, row);
  return VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

int VtScreen::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(Vt), &pos);
  return pos.col + 1;
}

int VtScreen::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(Vt), &pos);
  return pos.row + 1;
}

bool VtScreen::CursorVisible() const { return CursorShown; }

// The count runs from construction; callers that want the bells of one step compare two readings.
int VtScreen::Bells() const { return BellCount; }

}  // namespace TestSupport
