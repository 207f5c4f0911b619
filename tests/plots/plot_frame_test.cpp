/*
 * Checks the key legend, plot symbols, panel borders, busy title, capture key and graphics
 * start-up by reading back the frame buffer or the text screen. The fixture opens headless
 * graphics under a fixed clock; a test then calls the drawing routine, copies the screen with
 * Frame() and compares pixels and texts at fixed coordinates. A copy goes stale with the next
 * drawing call, so it has to be taken again. Program settings, the capture actions and the OS
 * description are globals shared between tests, so they are set or put back around each use. The
 * last two tests work without the fixture and without opened graphics.
 */
#include "plots/plot_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "shell/detect.h"
#include "tests/plots/plot_test_support.h"

using plots_test::Anchor;
using plots_test::HasText;

namespace {

// Copies the whole frame buffer, so the image stays as it was while the test draws on or clears
// the screen.
runner::PaletteImage Frame() {
  runner::PaletteImage image;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.pixels.assign(platform::FrameBuffer(), platform::FrameBuffer() + platform::kFramePixels);
  return image;
}

class PlotFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    plots_test::DefaultSettings();
    platform::headless::Options options;
    // The legend prints the time to the minute, so the expected text is "21:07" and the 30 seconds
    // do not show.
    options.clock = "1998-10-05T21:07:30";
    options.out_dir = out_dir_.path;
    platform::headless::StartForTest("", options);
    ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  }
  void TearDown() override { platform::CloseGraphics(); }
  // As a member it is built before SetUp, which needs its path, and destroyed only after TearDown
  // has closed the graphics.
  const runner::TempDir out_dir_;
};

// The coordinates are the left end and the bottom row of the text, matching Anchor::LeftBottom in
// the checks.
struct Placed {
  int x, y;
  const char* text;
};

constexpr Placed kCommonTexts[] = {
    {1, 449, "PGUP/PGDN = page -/+"}, {1, 459, "HOME/ END = page 1/N"}, {1, 469, "ESC = main menu"},
    {520, 459, " F9 = print"},        {520, 469, "F10 = PCX"},
};
constexpr Placed kLightcurveTexts[] = {
    {1, 439, " INS/ DEL = magnify"}, {190, 439, " F1 = identify obs"}, {190, 449, "^F1 = ignore obs"},
    {190, 469, "move identifier"},   {360, 439, "F2 = pick obs"},      {360, 449, "F6 = pick page"},
    {360, 459, "F3 = find max/min"}, {360, 469, "F4 = add to O-C"},    {520, 439, " F7 = UT labels"},
    {520, 449, " F8 = negatives"},
};

TEST_F(PlotFrame, LightcurveLegendHasEveryTextArrowSampleDateAndSeparator) {
  KeyLegend(true, "lightcurve");
  const runner::PaletteImage image = Frame();
  std::string why;
  for (const Placed& p : kCommonTexts) EXPECT_TRUE(HasText(image, p.x, p.y, p.text, 11, Anchor::LeftBottom, &why)) << why;
  for (const Placed& p : kLightcurveTexts)
    EXPECT_TRUE(HasText(image, p.x, p.y, p.text, 11, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(image, 160, 478, "1998 Oct 05  21:07", 14, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(image, 410, 478, "estimate", 11, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(image, 510, 478, "negative", 11, Anchor::LeftBottom, &why)) << why;
  // The four arrows, each a shaft and two head strokes; all strokes are
  // straight or at 45 degrees, so every pixel between the end points is
  // known, and nothing else between the text rows is lit.
  struct Stroke {
    int x1, y1, x2, y2;
  } strokes[] = {
      {190, 455, 200, 455}, {190, 455, 194, 451}, {190, 455, 194, 459},  // left
      {205, 455, 215, 455}, {215, 455, 211, 451}, {215, 455, 211, 459},  // right
      {225, 451, 225, 459}, {225, 451, 221, 455}, {225, 451, 229, 455},  // up
      {235, 451, 235, 459}, {235, 459, 231, 455}, {235, 459, 239, 455},  // down
  };
  // Indexed by column and by row minus 450, so it covers rows 450 to 461. The arrows reach from
  // row 451 to 459, which is index 1 to 9.
  bool on_arrow[640][12] = {};
  for (const Stroke& s : strokes) {
    // The longer side gives the number of pixel steps. From (190, 455) to (194, 451) that is 4,
    // with a step of +1 in x and -1 in y. The divisions come out exact only for straight or 45
    // degree strokes, and a stroke of zero length would divide by zero.
    const int steps = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    for (int k = 0; k <= steps; ++k) {
      const int x = s.x1 + (s.x2 - s.x1) / steps * k, y = s.y1 + (s.y2 - s.y1) / steps * k;
      EXPECT_EQ(image.At(x, y), 11) << "(" << x << ", " << y << ")";
      on_arrow[x][y - 450] = true;
    }
  }
  for (int y = 450; y <= 461; ++y)
    for (int x = 180; x <= 250; ++x)
      if (!on_arrow[x][y - 450]) {
        EXPECT_EQ(image.At(x, y), 0) << "(" << x << ", " << y << ")";
      }
  EXPECT_EQ(image.At(400, 473), 14);  // estimate sample: a yellow plus
  // The V stands on its lowest pixel: the point is at (500, 473) and the left arm ends two pixels
  // up and to the left, at (498, 471).
  EXPECT_EQ(image.At(500, 473), 10);  // negative sample: the point of a green V
  EXPECT_EQ(image.At(498, 471), 10);
  EXPECT_EQ(plots_test::PixelsNot(image, 0, 428, 639, 428, 15), 0);
}

TEST_F(PlotFrame, HiddenLegendLeavesOnlyDateSeparatorAndSamples) {
  KeyLegend(true, "lightcurve");
  // The legend is drawn first so that hiding it has something to erase; on a blank screen the
  // stray count would prove nothing.
  KeyLegend(false, "lightcurve");
  const runner::PaletteImage image = Frame();
  std::string why;
  EXPECT_TRUE(HasText(image, 160, 478, "1998 Oct 05  21:07", 14, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(image, 410, 478, "estimate", 11, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(image, 510, 478, "negative", 11, Anchor::LeftBottom, &why)) << why;
  EXPECT_EQ(plots_test::PixelsNot(image, 0, 428, 639, 428, 15), 0);
  // Everything else below the separator is background.
  int stray = 0;
  for (int y = 429; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // The 18 characters of the date, 8 pixels each, fill columns 160 to 303; the mask allows one
      // more cell, up to 311.
      const bool date = x >= 160 && x < 160 + 8 * 19 && y >= 471 && y <= 478;
      // Starts left of the plus centred on column 400 and ends with the 8 letters of "estimate",
      // 410 + 64 = 474 being the first column outside.
      const bool samples = x >= 398 && x < 410 + 64 && y >= 470 && y <= 478;
      const bool negative = x >= 498 && x < 510 + 64 && y >= 470 && y <= 478;
      if (!date && !samples && !negative && image.At(x, y) != 0) ++stray;
    }
  EXPECT_EQ(stray, 0);
}

TEST_F(PlotFrame, TagsChooseTheirLines) {
  ProgramConfig.PlotNegative = 'N';
  KeyLegend(true, "phaseplot");
  runner::PaletteImage image = Frame();
  EXPECT_TRUE(HasText(image, 1, 439, " INS/ DEL = magnify", 11, Anchor::LeftBottom));
  EXPECT_TRUE(HasText(image, 520, 449, " F8 = negatives", 11, Anchor::LeftBottom));
  EXPECT_EQ(plots_test::PixelsNot(image, 190, 430, 510, 470, 0), 0);  // no lightcurve texts
  EXPECT_EQ(plots_test::PixelsNot(image, 498, 470, 600, 478, 0), 0);  // no negative sample with 'N'

  for (const char* tag : {"pdm", "dft", "O-C"}) {
    // Without clearing, texts left by the previous tag could satisfy the checks or spoil the blank
    // areas.
    platform::ClearDevice();
    KeyLegend(true, tag);
    image = Frame();
    for (const Placed& p : kCommonTexts) EXPECT_TRUE(HasText(image, p.x, p.y, p.text, 11, Anchor::LeftBottom)) << tag;
    // Compares two truth values: the magnify line must be present for "pdm" and "dft" and absent
    // for "O-C".
    EXPECT_EQ(HasText(image, 1, 439, " INS/ DEL = magnify", 11, Anchor::LeftBottom), std::string(tag) != "O-C")
        << tag;
    if (std::string(tag) == "O-C") {  // the ephemeris keys, and nothing else in the middle
      EXPECT_TRUE(HasText(image, 190, 439, " F1 = ephemeris", 11, Anchor::LeftBottom));
      EXPECT_TRUE(HasText(image, 190, 449, " F2 = quadratic term", 11, Anchor::LeftBottom));
      EXPECT_TRUE(HasText(image, 190, 459, " F3 = take the fit", 11, Anchor::LeftBottom));
      EXPECT_EQ(plots_test::PixelsNot(image, 190, 460, 519, 469, 0), 0);
      // The longest of the three texts has 20 characters and ends at column 190 + 160 - 1 = 349,
      // so everything from 352 up to the right-hand column must be blank.
      EXPECT_EQ(plots_test::PixelsNot(image, 352, 430, 519, 459, 0), 0);
      EXPECT_EQ(plots_test::PixelsNot(image, 520, 441, 639, 449, 0), 0) << tag;  // no F8 line
    } else {
      EXPECT_EQ(plots_test::PixelsNot(image, 190, 430, 519, 469, 0), 0) << tag;  // nothing in the middle
      EXPECT_TRUE(HasText(image, 520, 449, " F8 = CSV file", 11, Anchor::LeftBottom)) << tag;
    }
  }
  // "O-C" neither draws nor erases the magnify line.
  platform::ClearDevice();
  KeyLegend(true, "pdm");
  // Hiding under a different tag than the one drawn shows that erasing, too, goes by the tag
  // passed in.
  KeyLegend(false, "O-C");
  EXPECT_TRUE(HasText(Frame(), 1, 439, " INS/ DEL = magnify", 11, Anchor::LeftBottom));
}

TEST_F(PlotFrame, SymbolsBordersAndPixels) {
  PlotSymbol(100, 100, false);
  PlotSymbol(200, 100, true);
  PlotSymbol(0, 0, true);  // partly off the screen: no wrap-around
  runner::PaletteImage image = Frame();
  for (auto [x, y] : {std::pair{99, 100}, {100, 100}, {101, 100}, {100, 99}, {100, 101}}) EXPECT_EQ(image.At(x, y), 14);
  for (auto [x, y] : {std::pair{198, 98}, {199, 99}, {200, 100}, {201, 99}, {202, 98}}) EXPECT_EQ(image.At(x, y), 10);
  // Exactly five lit pixels in the 11 x 11 box, together with the five checked above, mean the
  // symbol has no others.
  EXPECT_EQ(plots_test::PixelsNot(image, 95, 95, 105, 105, 0), 5);
  EXPECT_EQ(plots_test::PixelsNot(image, 195, 95, 205, 105, 0), 5);
  EXPECT_EQ(image.At(0, 0), 10);
  // At (0, 0) only the point of the V is on the screen. Its arms belong to rows -1 and -2, which
  // would turn up in the bottom rows if coordinates wrapped.
  EXPECT_EQ(plots_test::PixelsNot(image, 0, 470, 639, 479, 0), 0);

  // The symbols at (100, 100) and (200, 100) lie inside the upper panel and would break the check
  // for an empty interior.
  platform::ClearDevice();
  TwoPanelLayout();
  image = Frame();
  for (int top : {15, 220}) {
    const int bottom = top + 180;
    EXPECT_EQ(plots_test::PixelsNot(image, 39, top, 609, top, 7), 0);
    EXPECT_EQ(plots_test::PixelsNot(image, 39, bottom, 609, bottom, 7), 0);
    EXPECT_EQ(plots_test::PixelsNot(image, 39, top, 39, bottom, 7), 0);
    EXPECT_EQ(plots_test::PixelsNot(image, 609, top, 609, bottom, 7), 0);
    EXPECT_EQ(plots_test::PixelsNot(image, 40, top + 1, 608, bottom - 1, 0), 0);
  }
  EXPECT_EQ(plots_test::PixelsNot(image, 39, 196, 609, 219, 0), 0);

  PutPixel(5, 6, 9);
  // In a buffer stored row by row, x = -1 would hit the end of the row above, and (640, 479) the
  // place just past the last pixel. Both writes must be dropped, and reading outside gives 0.
  PutPixel(-1, 6, 9);
  PutPixel(640, 479, 9);
  EXPECT_EQ(GetPixel(5, 6), 9);
  EXPECT_EQ(platform::GetPixel(5, 6), 9);
  EXPECT_EQ(GetPixel(-1, 6), 0);
}

TEST_F(PlotFrame, BusyIndicatorWritesTheTitleInItsColour) {
  BusyIndicator(true);
  EXPECT_TRUE(HasText(Frame(), 20, 478, "Meridan 2.0", 12, Anchor::LeftBottom));
  BusyIndicator(false);
  EXPECT_TRUE(HasText(Frame(), 20, 478, "Meridan 2.0", 10, Anchor::LeftBottom));
}

// The capture action takes no arguments and returns nothing, so its picture reaches the test
// through this variable.
runner::PaletteImage captured;
void RecordFrame() { captured = Frame(); }

TEST_F(PlotFrame, CaptureRunsTheActionWithBusyIndicatorAndNoLegend) {
  KeyLegend(true, "lightcurve");
  Capture.SavePcx = RecordFrame;
  // An empty image has width 0, so the later check for 640 fails if the action was not run.
  captured = {};
  CaptureKey(false, "lightcurve");
  // Capture outlives the test; the action is removed so that later capture calls do not run it.
  Capture.SavePcx = nullptr;
  ASSERT_EQ(captured.width, 640);
  EXPECT_TRUE(HasText(captured, 20, 478, "Meridan 2.0", 12, Anchor::LeftBottom));
  // Stops at row 469 because the date and the samples below stay on the screen during the capture;
  // only the key texts must be gone.
  EXPECT_EQ(plots_test::PixelsNot(captured, 0, 430, 380, 469, 0), 0);
  EXPECT_TRUE(HasText(captured, 410, 478, "estimate", 11, Anchor::LeftBottom));
  const runner::PaletteImage after = Frame();
  EXPECT_TRUE(HasText(after, 20, 478, "Meridan 2.0", 10, Anchor::LeftBottom));
  EXPECT_TRUE(HasText(after, 520, 459, " F9 = print", 11, Anchor::LeftBottom));
  CaptureKey(true, "lightcurve");  // no print action installed: only the legend steps
  EXPECT_TRUE(HasText(Frame(), 520, 459, " F9 = print", 11, Anchor::LeftBottom));
}

// Both conditions are needed: the first two cases differ only in the setting, and the others keep
// 'Y' but name a different system.
TEST(WindowsPrecaution, OnlyUnderWindows31WithFullScreenAsked) {
  const std::string saved = OsDescription;
  struct Case {
    const char* os;
    char full_screen;
    bool needed;
  } cases[] = {{"MS-DOS 6.22, Windows 3.11 enhanced mode", 'Y', true},
               {"MS-DOS 6.22, Windows 3.11 enhanced mode", 'N', false},
               {"MS-DOS 7.10, Windows 98", 'Y', false},
               {"Linux", 'Y', false}};
  for (const Case& c : cases) {
    OsDescription = c.os;
    ProgramConfig.WindowsFullScreen = c.full_screen;
    EXPECT_EQ(WindowsPrecautionNeeded(), c.needed) << c.os << " " << c.full_screen;
  }
  OsDescription = saved;
  ProgramConfig = ConfigRecord{};
}

// Takes the place of the real opening routine, so the failure path runs whatever graphics are
// available.
int FailingOpen() { return platform::kGraphicsNotDetected; }

// Text cells count columns and rows from 1. The result always has 80 characters, including
// whatever follows the message.
std::string TextRow(int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text += static_cast<char>(platform::CellAt(column, row).ch);
  return text;
}

TEST(StartGraphics, FailureWritesTheMessagesAndEndsAfterFourAndAHalfSeconds) {
  const runner::TempDir out_dir;
  platform::headless::Options options;
  options.out_dir = out_dir.path;
  platform::headless::StartForTest("", options);
  const double before = platform::MonotonicSeconds();
  // Starts at a value the program does not end with here, so the check for 0 also fails if
  // StartGraphicsWith simply returns.
  int exit_code = -1;
  try {
    StartGraphicsWith(FailingOpen);
  } catch (const platform::ProgramEnded& ended) {
    exit_code = ended.exit_code;
  }
  EXPECT_EQ(exit_code, 0);
  EXPECT_NEAR(platform::MonotonicSeconds() - before, 4.5, 0.01);
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
  const std::string first = TextRow(1), second = TextRow(2);
  // rfind with position 0 matches only at the start of the row, so the rest of the 80 columns does
  // not matter.
  EXPECT_EQ(first.rfind("Graphics startup error : " + platform::GraphErrorMessage(FailingOpen()), 0), 0u) << first;
  EXPECT_EQ(second.rfind("Program aborted, returning to Operating System....", 0), 0u) << second;
  // The low four bits of a text attribute are the foreground colour; the mask leaves out
  // background and blink. 4 is red.
  EXPECT_EQ(platform::CellAt(1, 2).attr & 15, 4);
}

}  // namespace
