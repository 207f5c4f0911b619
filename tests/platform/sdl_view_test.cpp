// What the window shows: the screen's place in the window, the blink cycle
// and the text screen drawn at a moment of it.
#include "platform/sdl_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/font.h"
#include "platform/headless.h"
#include "platform/text_screen.h"

namespace {

using platform::sdl::FitScreen;
using platform::sdl::kTextPixelsHigh;
using platform::sdl::kTextPixelsWide;

TEST(SdlView, ScreenFitsAtTheLargestWholeScaleCentred) {
  const struct {
    int window_w, window_h, screen_w, screen_h;
    int x, y, w, h;
  } cases[] = {
      {1280, 960, 640, 480, 0, 0, 1280, 960},     // graphics at 2x fills the window
      {1280, 960, 640, 400, 0, 80, 1280, 800},    // text in the same window: bars above and below
      {1920, 1080, 640, 480, 320, 60, 1280, 960}, // 2x: 3x would be 1440 high
      {1919, 1440, 640, 480, 319, 240, 1280, 960},// the narrower side decides
      {2560, 1600, 640, 400, 0, 0, 2560, 1600},   // 4x exactly
      {640, 480, 640, 400, 0, 40, 640, 400},
      {320, 240, 640, 480, 0, 0, 320, 240},       // too small: shrunk, proportions kept
      {0, 480, 640, 480, 0, 0, 0, 0},             // a window of no size shows nothing
  };
  for (const auto& c : cases) {
    const platform::sdl::ViewRect got = FitScreen(c.window_w, c.window_h, c.screen_w, c.screen_h);
    EXPECT_EQ(got.x, c.x) << c.window_w << "x" << c.window_h << " for " << c.screen_w << "x" << c.screen_h;
    EXPECT_EQ(got.y, c.y) << c.window_w << "x" << c.window_h << " for " << c.screen_w << "x" << c.screen_h;
    EXPECT_EQ(got.width, c.w) << c.window_w << "x" << c.window_h << " for " << c.screen_w << "x" << c.screen_h;
    EXPECT_EQ(got.height, c.h) << c.window_w << "x" << c.window_h << " for " << c.screen_w << "x" << c.screen_h;
  }
}

TEST(SdlView, BlinkPhasesAlternateEveryHalfPeriod) {
  using platform::sdl::NextPhaseChange;
  using platform::sdl::PhaseOn;
  EXPECT_TRUE(PhaseOn(0.0, 0.25));
  EXPECT_TRUE(PhaseOn(0.24, 0.25));
  EXPECT_FALSE(PhaseOn(0.26, 0.25));
  EXPECT_TRUE(PhaseOn(0.51, 0.25));
  EXPECT_DOUBLE_EQ(NextPhaseChange(0.1, 0.25), 0.25);
  EXPECT_DOUBLE_EQ(NextPhaseChange(0.25, 0.25), 0.5);
}

class SdlTextFrame : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::StartForTest(""); }

  // Colour number of pixel (x, y) of the cell at (column, row).
  uint8_t Pixel(int column, int row, int x, int y) const {
    return pixels[((row - 1) * 16 + y) * kTextPixelsWide + (column - 1) * 8 + x];
  }
  void Render(bool blinking_shown, bool cursor_shown) {
    platform::sdl::RenderTextFrame(pixels.data(), blinking_shown, cursor_shown);
  }
  // Checks that the cell shows the glyph of ch in the given colours.
  void ExpectGlyph(int column, int row, uint8_t ch, uint8_t foreground, uint8_t background) const {
    const uint8_t* glyph = platform::TextGlyph(ch);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(Pixel(column, row, x, y), (glyph[y] & (0x80 >> x)) ? foreground : background)
            << "cell " << column << "," << row << " pixel " << x << "," << y;
  }

  std::vector<uint8_t> pixels = std::vector<uint8_t>(kTextPixelsWide * kTextPixelsHigh, 0xFF);
};

TEST_F(SdlTextFrame, BlinkingTextShowsOnlyInTheOnPhase) {
  int glyph_pixels = 0;
  for (int y = 0; y < 16; ++y) glyph_pixels += platform::TextGlyph('A')[y] != 0;
  ASSERT_GT(glyph_pixels, 0) << "the font has no glyph for A";

  EXPECT_FALSE(platform::sdl::AnyBlinkingCell());
  platform::SetCursorVisible(false);
  platform::GotoXY(80, 24);
  platform::TextBackground(1);
  platform::TextColor(14 + platform::kBlink);
  platform::Write("A");  // the last column: no pixel to spare on the right
  platform::GotoXY(1, 1);
  platform::TextColor(14);
  platform::Write("A");
  EXPECT_TRUE(platform::sdl::AnyBlinkingCell());

  Render(false, false);
  ExpectGlyph(1, 1, 'A', 14, 1);
  ExpectGlyph(80, 24, ' ', 14, 1);  // plain background
  Render(true, false);
  ExpectGlyph(80, 24, 'A', 14, 1);
}

TEST_F(SdlTextFrame, CursorIsAnUnderlineInTheCellsTextColour) {
  platform::TextBackground(2);
  platform::TextColor(12 + platform::kBlink);
  platform::GotoXY(5, 3);
  platform::Write("W");
  platform::GotoXY(5, 3);  // the cursor on a blinking character

  Render(false, true);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Pixel(5, 3, x, 14), 12) << x;
    EXPECT_EQ(Pixel(5, 3, x, 15), 12) << x;
    EXPECT_EQ(Pixel(5, 3, x, 0), 2) << x;  // the hidden character's top row is background
  }
  Render(true, false);
  ExpectGlyph(5, 3, 'W', 12, 2);
  ExpectGlyph(6, 3, ' ', 7, 0);  // the neighbour keeps the screen's start colours
}

}  // namespace
