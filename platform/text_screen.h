// The 80 x 25 text console: code-page-437 characters with a colour attribute
// each (text colour in bits 0-3, background in bits 4-6, blink in bit 7), a
// cursor, and a text window in which writing, clearing and scrolling happen.
// Positions are 1-based (column, row); GotoXY, WhereX and WhereY are relative
// to the current window, as on the PC's console.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kBlink = 128;  // added to a text colour to make it blink

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

// Colours apply to everything written and cleared until changed.
void TextColor(int colour);       // 0-15, plus kBlink for blinking text
void TextBackground(int colour);  // 0-7
uint8_t TextAttr();
void SetTextAttr(uint8_t attr);

// Sets the window to the given absolute screen rectangle and homes the
// cursor in it. Window(1, 1, 80, 25) is the whole screen.
void Window(int left, int top, int right, int bottom);

void GotoXY(int column, int row);
int WhereX();
int WhereY();

void ClrScr();  // fills the window with blanks in the current colours
void ClrEol();  // from the cursor to the window's right edge
void InsLine(); // inserts a blank row at the cursor, scrolling down

// Writes code-page-437 bytes at the cursor. CR returns to column 1, LF moves
// down one row, BS moves left, BEL sounds the bell; every other byte is drawn
// as its glyph. Writing past the window's right edge continues on the next
// row, and moving past its bottom scrolls the window up.
void Write(std::string_view text);
void WriteLn(std::string_view text = {});

void SetCursorVisible(bool visible);
bool CursorVisible();

// What the screen holds, in absolute 1-based coordinates (for back ends,
// screen dumps and tests). The cursor position is absolute too.
Cell CellAt(int column, int row);
int CursorColumn();
int CursorRow();

// Restores the power-on state: light grey on black, whole-screen window,
// blank screen, cursor visible at (1, 1).
void ResetTextScreen();

}  // namespace platform
