/*
 * Checks the text screen by writing through its cursor and colour calls, then reading characters
 * and attributes back from the cells. Each test starts the headless platform afresh, and positions
 * count from 1.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"

namespace {

// Both ends are included, and columns are those of the whole screen even while a window is set.
std::string RowText(int row, int from = 1, int to = platform::kTextColumns) {
  std::string text;
  for (int c = from; c <= to; ++c) text += static_cast<char>(platform::CellAt(c, row).ch);
  return text;
}

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::StartForTest(""); }
};

TEST_F(TextScreen, WritesWithColoursAndWrapsPastColumn80) {
  platform::TextBackground(7);
  platform::TextColor(14 + platform::kBlink);
  platform::GotoXY(79, 3);
  platform::Write("abc");
  EXPECT_EQ(RowText(3, 79, 80), "ab");
  EXPECT_EQ(RowText(4, 1, 1), "c");
  // Blink 0x80, background 7 shifted to 0x70 and colour 14 (0x0E) add up to 0xFE.
  EXPECT_EQ(platform::CellAt(79, 3).attr, 0xFE);
  EXPECT_EQ(platform::WhereX(), 2);
  EXPECT_EQ(platform::WhereY(), 4);
}

TEST_F(TextScreen, ClearingUsesTheCurrentBackground) {
  platform::TextBackground(4);
  platform::ClrScr();
  EXPECT_EQ(platform::CellAt(80, 25).attr & 0x70, 0x40);
  platform::GotoXY(10, 5);
  platform::Write("xyz");
  platform::GotoXY(11, 5);
  platform::TextBackground(1);
  platform::ClrEol();
  EXPECT_EQ(RowText(5, 10, 12), "x  ");
  EXPECT_EQ(platform::CellAt(10, 5).attr & 0x70, 0x40);
  EXPECT_EQ(platform::CellAt(11, 5).attr & 0x70, 0x10);
}

TEST_F(TextScreen, LineEndsAndBackspaceMoveTheCursor) {
  platform::GotoXY(5, 2);
  platform::WriteLn("one");
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 3);
  // The backspace only steps back onto the b, which X then overwrites.
  platform::Write("ab\bX");
  EXPECT_EQ(RowText(3, 1, 2), "aX");
}

TEST_F(TextScreen, WindowScrollsOnlyItsOwnRows) {
  platform::GotoXY(1, 1);
  platform::Write("top row");
  platform::Window(10, 5, 20, 7);
  // The line ends after line2 and line3 each scroll the window, which leaves its bottom row blank.
  for (int i = 0; i < 4; ++i) platform::WriteLn("line" + std::to_string(i));
  // Four lines through a three-row window: line0 has scrolled away.
  EXPECT_EQ(RowText(5, 10, 14), "line2");
  EXPECT_EQ(RowText(6, 10, 14), "line3");
  EXPECT_EQ(RowText(7, 10, 14), "     ");
  EXPECT_EQ(RowText(1, 1, 7), "top row");
  platform::GotoXY(1, 1);
  // GotoXY counts from the window's corner, CursorColumn from the screen's: column 1 of a window
  // starting at 10 is 10.
  EXPECT_EQ(platform::CursorColumn(), 10);
  EXPECT_EQ(platform::CursorRow(), 5);
  platform::InsLine();
  EXPECT_EQ(RowText(5, 10, 14), "     ");
  EXPECT_EQ(RowText(6, 10, 14), "line2");
}

TEST_F(TextScreen, WritingAtTheBottomRightScrollsTheScreen) {
  platform::GotoXY(1, 25);
  platform::Write("last");
  platform::GotoXY(80, 25);
  // Filling the last cell wraps the cursor past row 25, so everything moves up one row at once.
  platform::Write("!");
  EXPECT_EQ(RowText(24, 1, 4), "last");
  EXPECT_EQ(platform::CellAt(80, 24).ch, '!');
  EXPECT_EQ(platform::CursorRow(), 25);
}

}  // namespace
