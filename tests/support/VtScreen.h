// VtScreen: a terminal emulator's screen that program output is fed into, so that tests see
// cells the way a user's terminal shows them. It is a small adapter over libvterm; nothing
// else in the tests touches libvterm.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace TestSupport {

class VtScreen {
 public:
  // A blank screen of the given size, UTF-8 input, no alternate screen.
  VtScreen(int columns, int rows);
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  // Feed("\x1b[2;3HAB") puts "AB" at column 3 of row 2.
  void Feed(std::string_view bytes);
  // The bytes the emulator answers with (to queries such as a cursor position report),
  // taken out: the session forwards them to the program as typed input.
  std::string TakeReplies();
  void Resize(int columns, int rows);

  // 1-based absolute cells. Text(1, 1, 3) of a screen starting "A☺B" is "A☺B" in UTF-8; an
  // empty cell reads as a space.
  std::string Text(int column, int row, int length) const;
  // The PC attribute rebuilt from the cell's colours: palette index i of the eight basic
  // colours (0 black, 1 red, ... 7 white) maps to the PC colour of the same look (4 red is
  // PC 4, 1 blue ... ); bold lifts the foreground by 8; blink sets bit 7. A cell in the
  // default colours is 0x07.
  std::uint8_t Attribute(int column, int row) const;
  bool Blinks(int column, int row) const;
  // Whether the cell is shown in reverse video (SGR 7), which Attribute does not tell.
  bool Reversed(int column, int row) const;
  // Whether the cell is in the terminal's own default foreground or background colour, which
  // Attribute counts as light grey on black.
  bool DefaultColours(int column, int row) const;
  int CursorColumn() const;
  int CursorRow() const;
  bool CursorVisible() const;
  int Bells() const;
  int Columns() const { return Cols; }
  int Rows() const { return RowCount; }

 private:
  VTerm* Vt = nullptr;
  VTermScreen* Scr = nullptr;
  int Cols, RowCount;
  bool CursorShown = true;
  int BellCount = 0;
  std::string Replies;

  friend struct VtCallbacks;
};

}  // namespace TestSupport
