// The lightcurve through the whole program: observations read with F2, the
// screen opened with F3, a maximum timed with F2/F3/F4, ESC back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "shell/config.h"
#include "tests/support/runner.h"
#include "tests/support/ss_cyg_peak.h"

namespace {

bool HasGlyphsOf(const runner::PaletteImage& image, int x, int y, const std::string& text, int colour);

// Reads `contents` as PEAK.TXT, SS Cyg from JD `from` to JD `to`, then
// opens the lightcurve (F3) and types the keys there.
runner::Result RunOnTheLightcurve(const char* contents, const std::string& from, const std::string& to,
                                  const std::string& keys) {
  ConfigRecord config;
  config.AlwaysHeliocentric = 'N';
  return runner::RunScript("F2\nLINE PEAK.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE " + from + "\nLINE " + to +
                               "\nLINE N\nF3\n" + keys,
                           {{"PEAK.TXT", contents}, {"MERIDAN.CFG", ConfigFileText(config)}});
}

TEST(LightcurveRun, ReadOpenTimeAMaximumAndReturn) {
  const runner::Result run = RunOnTheLightcurve(
      runner::kSsCygPeakWithLimits, "2451095", "2451110",
      "SHOT page\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nF4\nSHOT timed\n"
      "ESC\nSCREEN menu\nALT-X\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

  // 10-day pages from JD 2451095 at magnification 100; the scale is 11 to 15.
  runner::PaletteImage page;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/page.png", page));
  ASSERT_EQ(page.width, 640);
  // The estimate of 12.0 at t = 6 days: lower panel, x = 114 + 39, y = 45 + 220.
  for (auto [x, y] : {std::pair{152, 265}, {153, 265}, {154, 265}, {153, 266}}) EXPECT_EQ(page.At(x, y), 14) << x << "," << y;
  // The fainter-than 13.0 at t = 4.5: upper panel, x = 513 + 39, y = 90 + 15.
  for (auto [x, y] : {std::pair{550, 103}, {551, 104}, {552, 105}, {553, 104}, {554, 103}})
    EXPECT_EQ(page.At(x, y), 10) << x << "," << y;
  EXPECT_TRUE(HasGlyphsOf(page, 359, 10, "Lightcurve - page 1 of 2", 7));
  EXPECT_TRUE(HasGlyphsOf(page, 339, 425, "= JD 2451099.0000  12.40    AAA", 9));  // no mark in the file

  runner::PaletteImage timed;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/timed.png", timed));
  EXPECT_TRUE(HasGlyphsOf(timed, 153 - 12, 230 + 3, "Max", 12));
  EXPECT_TRUE(HasGlyphsOf(timed, 153 - 52, 240 + 3, "2451101.00000", 12));
  for (int y : {261, 330, 399}) EXPECT_EQ(timed.At(153, y), 12) << y;

  // 100 Hz for the timing written; back on the menu afterwards.
  bool timing_tone = false;
  for (const std::string& line : runner::ReadLines(run.dir + "/tones.log"))
    timing_tone = timing_tone || line.find(" 100 1") != std::string::npos;
  EXPECT_TRUE(timing_tone);
  const std::vector<std::string> menu = runner::ScreenText(run, "menu");
  ASSERT_EQ(menu.size(), 25u);
  bool star_line = false;
  for (const std::string& row : menu) star_line = star_line || row.find("SS CYG") != std::string::npos;
  EXPECT_TRUE(star_line);
}

// Read over a wide interval (JD 2400000 to 2470000): the lightcurve opens on
// the page of the estimates (page 52 of 71) instead of an empty page 1, F6
// picks them all, F3 times the maximum, and F4 says which timing it kept.
TEST(LightcurveRun, AWideIntervalOpensOnTheEstimatesAndF6PicksThePage) {
  const runner::Result run = RunOnTheLightcurve(runner::kSsCygPeak, "2400000", "2470000",
                                                "SHOT page\nF6\nF3\nF4\nWAIT 3\nSHOT kept\nESC\nALT-X\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  runner::PaletteImage page, kept;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/page.png", page));
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/kept.png", kept));
  EXPECT_TRUE(HasGlyphsOf(page, 359, 10, "Lightcurve - page 52 of 71", 7));
  EXPECT_TRUE(HasGlyphsOf(page, 339, 425, "= JD 2451099.0000  12.40    AAA", 9));
  // "Timing 1 kept in MERIDAN.$00" centred on (324, 35): 28 characters from column 212.
  EXPECT_TRUE(HasGlyphsOf(kept, 212, 38, "Timing 1 kept in MERIDAN.$00", 10));
  // The fit beside it, at 2451101 (x = Trunc(101 * 1.14) + 39).
  EXPECT_TRUE(HasGlyphsOf(kept, 154 - 12, 25 + 3, "Max", 12));
}

}  // namespace

#include "platform/font.h"

namespace {
// Every glyph pixel of the left/bottom text at (x, y) has the colour, but
// for column 153, where the dots of the time grid are drawn over the text.
bool HasGlyphsOf(const runner::PaletteImage& image, int x, int y, const std::string& text, int colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = platform::GraphicsGlyph(static_cast<uint8_t>(text[i]));
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        const int px = x + 8 * static_cast<int>(i) + gx;
        if ((glyph[gy] & (0x80 >> gx)) && px != 153 && image.At(px, y - 7 + gy) != colour) return false;
      }
  }
  return true;
}
}  // namespace
