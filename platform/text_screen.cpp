// The text console held in memory as the PC holds it: 80 x 25 cells of
// character and attribute, a cursor and a text window.
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/tone.h"

namespace platform {
namespace {

// Window edges and cursor are absolute and 1-based, so every cell index subtracts 1. The cursor
// stays inside the window: Window and ClrScr home it, GotoXY refuses targets outside, and Write
// wraps or scrolls at the edges.
struct {
  Cell cells[kTextRows][kTextColumns] = {};
  uint8_t attr = 0x07;
  int left = 1, top = 1, right = kTextColumns, bottom = kTextRows;  // window, absolute
  int column = 1, row = 1;  // cursor, absolute
  bool cursor_visible = true;
} screen = {};

void Changed() { internal::ScreenChanged(); }

// The blanks carry the current attribute, so clearing also paints the current background.
void FillRow(int row, int from, int to) {
  for (int c = from; c <= to; ++c) screen.cells[row - 1][c - 1] = Cell{' ', screen.attr};
}

// Moves rows first..last of the window up by one and blanks the last.
void ScrollUp(int first, int last) {
  // Here r is the 1-based target row and also the 0-based index of the row below it: r = 1 copies
  // cells[1], row 2, over row 1. Columns outside the window are untouched.
  for (int r = first; r < last; ++r)
    std::copy(&screen.cells[r][screen.left - 1], &screen.cells[r][screen.right],
              &screen.cells[r - 1][screen.left - 1]);
  FillRow(last, screen.left, screen.right);
}

void ScrollDown(int first, int last) {
  // Works from the bottom up so that no row is overwritten before it is copied: with first 3 and
  // last 5, row 4 goes to 5, row 3 to 4, then row 3 is blanked.
  for (int r = last; r > first; --r)
    std::copy(&screen.cells[r - 2][screen.left - 1], &screen.cells[r - 2][screen.right],
              &screen.cells[r - 1][screen.left - 1]);
  FillRow(first, screen.left, screen.right);
}

void LineFeed() {
  if (screen.row < screen.bottom) {
    ++screen.row;
  } else {
    ScrollUp(screen.top, screen.bottom);
  }
}

}  // namespace

void TextColor(int colour) {
  // Keeps the background bits and replaces colour and blink together, so a colour without kBlink
  // ends blinking: 0x1F with colour 140 (0x8C) gives 0x9C.
  screen.attr = static_cast<uint8_t>((screen.attr & 0x70) | (colour & 0x8F));
}

void TextBackground(int colour) {
  screen.attr = static_cast<uint8_t>((screen.attr & 0x8F) | ((colour & 0x07) << 4));
}

uint8_t TextAttr() { return screen.attr; }
void SetTextAttr(uint8_t attr) { screen.attr = attr; }

void Window(int left, int top, int right, int bottom) {
  // A bad rectangle is ignored whole; the old window and cursor stay.
  if (left < 1 || top < 1 || right > kTextColumns || bottom > kTextRows || left > right ||
      top > bottom)
    return;
  screen.left = left;
  screen.top = top;
  screen.right = right;
  screen.bottom = bottom;
  screen.column = left;
  screen.row = top;
  Changed();
}

void GotoXY(int column, int row) {
  // In a window whose left edge is 10, column 1 is absolute column 10.
  const int c = screen.left + column - 1;
  const int r = screen.top + row - 1;
  if (column < 1 || row < 1 || c > screen.right || r > screen.bottom) return;
  screen.column = c;
  screen.row = r;
  Changed();
}

int WhereX() { return screen.column - screen.left + 1; }
int WhereY() { return screen.row - screen.top + 1; }

void ClrScr() {
  for (int r = screen.top; r <= screen.bottom; ++r) FillRow(r, screen.left, screen.right);
  screen.column = screen.left;
  screen.row = screen.top;
  Changed();
}

void ClrEol() {
  FillRow(screen.row, screen.column, screen.right);
  Changed();
}

// The window's bottom row is lost; the cursor does not move.
void InsLine() {
  ScrollDown(screen.row, screen.bottom);
  Changed();
}

void Write(std::string_view text) {
  for (const char byte : text) {
    const uint8_t ch = static_cast<uint8_t>(byte);
    switch (ch) {
      case '\r':
        screen.column = screen.left;
        break;
      case '\n':
        LineFeed();
        break;
      case 8:
        if (screen.column > screen.left) --screen.column;
        break;
      case 7:
        Bell();
        break;
      default:
        screen.cells[screen.row - 1][screen.column - 1] = Cell{ch, screen.attr};
        // The wrap comes at once, not with the next character: filling cell (80, 25) of the full
        // screen scrolls it and leaves the cursor at (1, 25).
        if (++screen.column > screen.right) {
          screen.column = screen.left;
          LineFeed();
        }
    }
  }
  Changed();
}

void WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void SetCursorVisible(bool visible) {
  screen.cursor_visible = visible;
  Changed();
}

bool CursorVisible() { return screen.cursor_visible; }

Cell CellAt(int column, int row) {
  if (column < 1 || row < 1 || column > kTextColumns || row > kTextRows) return Cell{};
  return screen.cells[row - 1][column - 1];
}

int CursorColumn() { return screen.column; }
int CursorRow() { return screen.row; }

void ResetTextScreen() {
  screen.attr = 0x07;
  screen.left = 1;
  screen.top = 1;
  screen.right = kTextColumns;
  screen.bottom = kTextRows;
  // Needs the attribute and window set above, since it blanks with the one and homes within the
  // other.
  ClrScr();
  screen.cursor_visible = true;
}

}  // namespace platform
