// What the window shows, without the window: where the PC screen goes in a
// window of any size, the blink cycle, and the text screen drawn into colour
// numbers at a moment of that cycle. The window back end converts the colour
// numbers to RGB when it presents.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/font.h"
#include "platform/text_screen.h"

namespace platform::sdl {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kTextPixelsWide = kTextColumns * kGlyphWidth;   // 640
constexpr int kTextPixelsHigh = kTextRows * kGlyphHeight;     // 400
constexpr int kCursorFirstRow = 14;  // the underline cursor: glyph rows 14 and 15

// A VGA at 70 frames a second toggles the cursor every 16 frames and
// blinking text every 32.
constexpr double kCursorHalfPeriodSeconds = 16.0 / 70.0;
constexpr double kBlinkHalfPeriodSeconds = 32.0 / 70.0;

// True in the first half of each period: the cursor or blinking text shows.
inline bool PhaseOn(double seconds, double half_period_seconds) {
  return static_cast<long long>(std::floor(seconds / half_period_seconds)) % 2 == 0;
}

// The time after `seconds` at which the phase next changes.
inline double NextPhaseChange(double seconds, double half_period_seconds) {
  return (std::floor(seconds / half_period_seconds) + 1.0) * half_period_seconds;
}

struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a screen of screen_width x screen_height pixels goes in a window of
// the given size: the largest whole multiple that fits, centred, so every
// PC pixel is a square of window pixels. A window too small for even one
// multiple shows the screen shrunk with its proportions kept.
inline ViewRect FitScreen(int window_width, int window_height, int screen_width, int screen_height) {
  if (window_width <= 0 || window_height <= 0 || screen_width <= 0 || screen_height <= 0) return {};
  const int scale = std::min(window_width / screen_width, window_height / screen_height);
  ViewRect view;
  if (scale >= 1) {
    view.width = screen_width * scale;
    view.height = screen_height * scale;
  } else {
    const double shrink = std::min(static_cast<double>(window_width) / screen_width,
                                   static_cast<double>(window_height) / screen_height);
    view.width = std::max(1, static_cast<int>(screen_width * shrink));
    view.height = std::max(1, static_cast<int>(screen_height * shrink));
  }
  view.x = (window_width - view.width) / 2;
  view.y = (window_height - view.height) / 2;
  return view;
}

// True when some cell has the blink bit, so the picture changes with the
// blink cycle.
inline bool AnyBlinkingCell() {
  for (int row = 1; row <= kTextRows; ++row)
    for (int column = 1; column <= kTextColumns; ++column)
      if (CellAt(column, row).attr & kBlink) return true;
  return false;
}

// Draws the text screen into kTextPixelsWide x kTextPixelsHigh colour
// numbers. Blinking cells show their character only when blinking_shown;
// otherwise they are plain background. The cursor, when cursor_shown, is an
// underline in the text colour of its cell.
inline void RenderTextFrame(uint8_t* pixels, bool blinking_shown, bool cursor_shown) {
  for (int row = 1; row <= kTextRows; ++row)
    for (int column = 1; column <= kTextColumns; ++column) {
      const Cell cell = CellAt(column, row);
      const uint8_t foreground = cell.attr & 0x0F;
      const uint8_t background = (cell.attr >> 4) & 0x07;
      const bool hidden = (cell.attr & kBlink) && !blinking_shown;
      const bool cursor_here = cursor_shown && column == CursorColumn() && row == CursorRow();
      const uint8_t* glyph = TextGlyph(cell.ch);
      for (int y = 0; y < kGlyphHeight; ++y) {
        uint8_t bits = hidden ? 0 : glyph[y];
        if (cursor_here && y >= kCursorFirstRow) bits = 0xFF;
        uint8_t* out = pixels + ((row - 1) * kGlyphHeight + y) * kTextPixelsWide + (column - 1) * kGlyphWidth;
        for (int x = 0; x < kGlyphWidth; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
}

}  // namespace platform::sdl
