#include "plots/phase_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/number_text.h"
#include "platform/graphics.h"
#include "plots/assumed_period.h"
#include "tests/plots/plot_test_support.h"

using plots_test::Anchor;
using plots_test::HasText;

namespace {

// Folded on 8 days from JD 2450000 (every quotient exact): phases 0.25, 1.0
// (three periods before the epoch, 11.3), 0.6 (a fainter-than estimate), 0.75 (no
// magnitude), 0.3 and 0.32 (one bin) and 0.5. Brightest 9, faintest 12:
// the scale runs from 8 to 13, 36 rows a magnitude.
void LoadFixture() {
  plots_test::DefaultSettings();
  // The second time lies 24 days before the epoch, exactly three periods, so its phase falls on a
  // cycle boundary: 1.0 for 8 days and 0 for -8.
  plots_test::LoadStore({{2450002, 10.0L},
                         {2449976, 11.3L},
                         {2450004.8L, -11.5L},
                         {2450006, 99},
                         {2450002.4L, 9.0L},
                         {2450002.56L, 12.0L},
                         {2450004, 10.5L}},
                        2449970, 2450010, "DEL CEP");
}

std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key + "\n";
  return keys;
}

// The dots of both grids and the borders, drawn over the symbols, for the
// fixture's scale of 5 magnitudes.
bool Overdrawn(int x, int y) {
  // Phase lines stand every 57 columns with a dot in every fourth row counted up from the foot of
  // each panel. Magnitude rows and borders are given for the upper panel only, where the pluses
  // are tested.
  const bool upper = y >= 15 && y <= 195, lower = y >= 220 && y <= 400;
  if ((x - 39) % 57 == 0 && ((upper && (194 - y) % 4 == 0) || (lower && (399 - y) % 4 == 0))) return true;
  if ((y - 15) % 36 == 0 && (x - 40) % 8 == 0) return true;
  return x == 39 || x == 609 || y == 15 || y == 195;
}

// Five pixels in colour 14, less those the grid covers. The plus at (324, 105) stands on a phase
// line, whose dot hides its lowest pixel at row 106.
void ExpectPlus(const runner::PaletteImage& image, int x, int y, const std::string& what) {
  for (auto [dx, dy] : {std::pair{-1, 0}, {0, 0}, {1, 0}, {0, -1}, {0, 1}})
    if (!Overdrawn(x + dx, y + dy)) {
      EXPECT_EQ(image.At(x + dx, y + dy), 14) << what << " at (" << x + dx << ", " << y + dy << ")";
    }
}

// The 3 x 3 outline of a mean-curve square around (x, y), its centre empty.
void ExpectSquare(const runner::PaletteImage& image, int x, int y, const std::string& what) {
  // One comparison serves both cases: the eight outer pixels must have colour 9 and the centre
  // must not.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      EXPECT_EQ(image.At(x + dx, y + dy) == 9, dx != 0 || dy != 0) << what << " at (" << x + dx << ", " << y + dy << ")";
}

// Counts one colour inside the lower panel's borders by taking the pixels of other colours from
// the area.
int LowerPanelPixelsOf(const runner::PaletteImage& image, int colour) {
  const int area = (608 - 40 + 1) * (399 - 221 + 1);
  return area - plots_test::PixelsNot(image, 40, 221, 608, 399, colour);
}

TEST(PhasePlot, SymbolsMeanCurveTextsAndNegativesByF8) {
  LoadFixture();
  const std::string dir =
      plots_test::RunInDir("LINE 2450000\nLINE 8\nSHOT page\nF8\nSHOT off\nF8\nSHOT on\nESC\n", PhasePlotScreen);
  const runner::PaletteImage page = plots_test::Shot(dir, "page");
  ASSERT_EQ(page.width, 640);
  ExpectPlus(page, 181, 87, "phase 0.25");   // Trunc(142.5) + 39, Trunc(2 * 36) + 15
  ExpectPlus(page, 210, 51, "phase 0.3");
  ExpectPlus(page, 221, 159, "phase 0.32");
  ExpectPlus(page, 324, 105, "phase 0.5");
  // Phase 1.0 on the right edge, under the border.
  EXPECT_EQ(page.At(608, 133), 14);
  // Magnitude 11.3 gives row Trunc(3.3 * 36) + 15 = 133. The border hides the middle of the plus,
  // so its two side pixels show that it was drawn.
  EXPECT_EQ(page.At(610, 133), 14);
  EXPECT_EQ(page.At(609, 133), 7);
  // The fainter-than estimate at its limit.
  for (auto [x, y] : {std::pair{379, 139}, {380, 140}, {381, 141}, {382, 140}, {383, 139}})
    EXPECT_EQ(page.At(x, y), 10) << x << ", " << y;
  // Mean curve: bins 5, 6 (mean 10.5) and 10 only; neither phase 1.0 nor
  // the fainter-than estimate enters it.
  ExpectSquare(page, 195, 292, "bin 5");
  // The 20 bins are 0.05 wide and drawn at their centres: phase 0.325 gives column Trunc(185.25) +
  // 39 = 224. The magnitudes 9 and 12 average 10.5, which gives row 2.5 * 36 + 220 = 310.
  ExpectSquare(page, 224, 310, "bin 6");
  ExpectSquare(page, 338, 310, "bin 10");
  // Three squares of eight pixels account for the whole colour, so a fourth bin would show up
  // here.
  EXPECT_EQ(LowerPanelPixelsOf(page, 9), 3 * 8);
  std::string why;
  EXPECT_TRUE(HasText(page, 79, 10, "DEL CEP", 15, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(page, 359, 10, "Phase plot - page 1 of 1", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(page, 59, 412, "Mean lightcurve : Epoch = JD 2450000.000", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(page, 439, 412, "Period =  8.0000 days", 7, Anchor::LeftBottom, &why)) << why;

  const runner::PaletteImage off = plots_test::Shot(dir, "off");
  EXPECT_EQ(plots_test::PixelsNot(off, 379, 139, 383, 141, 0), 0);
  // The mean curve must not change with F8, since the fainter-than estimates are not part of it.
  EXPECT_EQ(LowerPanelPixelsOf(off, 9), 3 * 8);
  EXPECT_EQ(plots_test::PixelsNot(off, 498, 470, 600, 478, 0), 0);  // no "negative" sample
  const runner::PaletteImage on = plots_test::Shot(dir, "on");
  EXPECT_EQ(on.At(381, 141), 10);
  // F8 was pressed twice, so the setting is back where it started.
  EXPECT_EQ(ProgramConfig.PlotNegative, 'Y');
}

TEST(PhasePlot, DottedGridsLabelsAndBorders) {
  LoadFixture();
  const std::string dir = plots_test::RunInDir("LINE 2450000\nLINE 8\nSHOT page\nESC\n", PhasePlotScreen);
  const runner::PaletteImage page = plots_test::Shot(dir, "page");
  ASSERT_EQ(page.width, 640);
  std::string why;
  // Phase grid, pattern 4444h drawn upwards from the panel's foot: every
  // fourth pixel from the row above it. Column 96 holds no symbol.
  for (int base : {195, 400}) {
    // The 44 dots run from the row above the foot up to 172 rows higher, row 22 in the upper
    // panel.
    for (int k = 0; k < 44; ++k) EXPECT_EQ(page.At(96, base - 1 - 4 * k), 7) << base - 1 - 4 * k;
    EXPECT_EQ(page.At(96, base - 2), 0) << base;
  }
  for (int i = 0; i <= 10; ++i)
    EXPECT_TRUE(HasText(page, 57 * i + 39, 205, RealText(i / 10.0L, 5, 2), 7, Anchor::Centre, &why)) << why;
  // Magnitude grid, pattern 4040h from column 39: columns 40, 48, 56, ...
  for (int i = 0; i <= 5; ++i)
    for (int base : {15, 220}) {
      const int y = 36 * i + base;
      // The first and last rows are solid borders, so the dot pattern can only be seen on the four
      // between them.
      if (i > 0 && i < 5) {
        EXPECT_EQ(page.At(40 + 8 * 30, y), 7) << y;
        EXPECT_EQ(page.At(41 + 8 * 30, y), 0) << y;
      }
      EXPECT_TRUE(HasText(page, 19, y, IntText(8 + i, 2) + ".0", 7, Anchor::Centre, &why)) << why;
    }
  for (int top : {15, 220}) {
    // No pixel of another colour along the line means that the border is solid and lies over the
    // grid dots.
    EXPECT_EQ(plots_test::PixelsNot(page, 39, top, 609, top, 7), 0) << top;
    EXPECT_EQ(plots_test::PixelsNot(page, 39, top + 180, 609, top + 180, 7), 0) << top;
    EXPECT_EQ(plots_test::PixelsNot(page, 39, top, 39, top + 180, 7), 0) << top;
  }
}

TEST(PhasePlot, PhaseOneOnTheLastPageAndPageArithmetic) {
  LoadFixture();
  // The pages follow from the keys: Ins takes page 10 to 91 and page 2 to 11, that is 10 (p - 1) +
  // 1. Del divides by ten and drops the rest, so page 100 returns to 10 but page 15 to 1. Two
  // steps down and Ins then give page 21.
  const std::string script = "LINE 2450000\nLINE 8\nINS\n" + Repeat("PGDN", 4) + "SHOT p5\nPGDN\nSHOT p6\n" +
                             Repeat("PGDN", 4) + "SHOT p10\nHOME\nSHOT home\nEND\nSHOT end\nINS\nSHOT p91\n" +
                             Repeat("PGDN", 9) + "SHOT p100\nPGDN\nSHOT still100\n" +
                             Repeat("DEL", 1) + "SHOT back10\n" + Repeat("PGUP", 8) + "INS\n" + Repeat("PGDN", 4) +
                             "SHOT p15\nDEL\nSHOT del15\nPGDN\nPGDN\nINS\nSHOT ins3\nESC\n";
  const std::string dir = plots_test::RunInDir(script, PhasePlotScreen);
  struct Shot {
    const char* name;
    const char* title;
  } shots[] = {{"p5", "page 5 of 10"},       {"p6", "page 6 of 10"},     {"p10", "page 10 of 10"},
               {"home", "page 10 of 10"},    {"end", "page 10 of 10"},   {"p91", "page 91 of 100"},
               {"p100", "page 100 of 100"},  {"still100", "page 100 of 100"}, {"back10", "page 10 of 10"},
               {"p15", "page 15 of 100"},    {"del15", "page 1 of 10"},  {"ins3", "page 21 of 100"}};
  std::string why;
  for (const Shot& s : shots) {
    const runner::PaletteImage image = plots_test::Shot(dir, s.name);
    ASSERT_EQ(image.width, 640) << s.name;
    EXPECT_TRUE(HasText(image, 359, 10, std::string("Phase plot - ") + s.title, 7, Anchor::LeftBottom, &why))
        << s.name << ": " << why;
  }
  // Phase 0.5 on the boundary of pages 5 and 6 at 10x: on both.
  const runner::PaletteImage p5 = plots_test::Shot(dir, "p5");
  // At ten pages phase 0.5 is 2850 columns into the cycle, exactly five pages of 570. The border
  // covers the middle of the plus, so the pixels on either side are tested.
  EXPECT_EQ(p5.At(608, 105), 14);
  EXPECT_EQ(p5.At(610, 105), 14);
  const runner::PaletteImage p6 = plots_test::Shot(dir, "p6");
  EXPECT_EQ(p6.At(38, 105), 14);
  EXPECT_EQ(p6.At(40, 105), 14);
  EXPECT_TRUE(HasText(p6, 39, 205, " 0.50", 7, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(p6, 609, 205, " 0.60", 7, Anchor::Centre, &why)) << why;
  // Phase 1.0 at x = 609 of the last page at 10x and 100x.
  for (const char* name : {"p10", "home", "end", "p100"}) {
    const runner::PaletteImage image = plots_test::Shot(dir, name);
    EXPECT_EQ(image.At(608, 133), 14) << name;
    EXPECT_EQ(image.At(610, 133), 14) << name;
  }
  // Home and End leave the picture as it was.
  const runner::PaletteImage p10 = plots_test::Shot(dir, "p10");
  const runner::PaletteImage end = plots_test::Shot(dir, "end");
  int differing = 0;
  // The title and panels are compared as well as the symbols, so even a changed page number would
  // count.
  for (int y = 0; y < 420; ++y)
    for (int x = 0; x < 640; ++x) differing += p10.At(x, y) != end.At(x, y);
  EXPECT_EQ(differing, 0);
}

TEST(PhasePlot, NegativePeriodFoldsTheOtherWayRound) {
  LoadFixture();
  const std::string dir = plots_test::RunInDir("LINE 2450000\nLINE -8\nSHOT page\nESC\n", PhasePlotScreen);
  const runner::PaletteImage page = plots_test::Shot(dir, "page");
  ASSERT_EQ(page.width, 640);
  // Two days over -8 is -0.25, which folds to 0.75: column Trunc(427.5) + 39 = 466.
  ExpectPlus(page, 466, 87, "phase 0.75");  // q = -0.25
  ExpectPlus(page, 324, 105, "phase 0.5");
  EXPECT_EQ(page.At(38, 133), 14);  // q = 3: phase 0 at the left edge
  EXPECT_EQ(page.At(40, 133), 14);
  // Phase 0 belongs to the left edge only and is not repeated on the right.
  EXPECT_EQ(page.At(608, 133), 0);
  ExpectSquare(page, 480, 292, "bin 15");
  // At phase 0 the estimate enters the mean curve, while at phase 1.0 with the positive period it
  // does not. Its bin's centre, 0.025, gives column 53.
  ExpectSquare(page, 53, 338, "bin 0");
  std::string why;
  EXPECT_TRUE(HasText(page, 439, 412, "Period = -8.0000 days", 7, Anchor::LeftBottom, &why)) << why;
}

TEST(PhasePlot, PeriodOfZeroIsAskedAgain) {
  LoadFixture();
  const std::string dir = plots_test::RunInDir("LINE 2450000\nLINE 0\nLINE 8\nSCREEN console\nESC\n", PhasePlotScreen);
  const std::vector<std::string> rows = runner::ReadLines(dir + "/console.txt");
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[1].substr(0, 30), "   Mean lightcurve & phaseplot");
  EXPECT_EQ(rows[3].substr(0, 25), "JD of Epoch ?   2450000  ");
  EXPECT_EQ(rows[4].substr(0, 20), "Period (days) ? 8   ");
  EXPECT_EQ(rows[5].find_first_not_of(' '), std::string::npos);
  bool beep = false;
  for (const std::string& line : runner::ReadLines(dir + "/tones.log")) beep = beep || line.find(" 500 1") != std::string::npos;
  EXPECT_TRUE(beep);
  EXPECT_EQ(AssumedPeriod, 8);

  // A refused period says why, and ESC on the empty entry goes back to the
  // menu without graphics, the period kept as it was.
  const std::string left = plots_test::RunInDir("LINE 2450000\nLINE 0\nTYPE 5\nSCREEN refused\nESC\nESC\n", PhasePlotScreen);
  const std::vector<std::string> refused = runner::ReadLines(left + "/refused.txt");
  ASSERT_GE(refused.size(), 6u);
  EXPECT_EQ(refused[4].substr(0, 20), "Period (days) ? 5   ");
  EXPECT_EQ(refused[5].substr(0, 74), "A period above 0 is needed to fold the estimates. ESC returns to the menu.");
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
  EXPECT_EQ(AssumedPeriod, 8);
}

}  // namespace

namespace {

// User-selected limits of 10.5 and 11.5 (AutoMagLimits N): the labels name
// their own grid lines, as on the lightcurve.
TEST(PhasePlot, MagnitudeLabelsUnderUserLimits) {
  plots_test::DefaultSettings();
  ProgramConfig.AutoMagLimits = 'N';
  plots_test::LoadStore({{2450002, 10.5L}, {2450004, 11.5L}, {2450005, 10.63L}}, 2449970, 2450010, "DEL CEP");
  const std::string dir = plots_test::RunInDir("LINE 2450000\nLINE 8\nSHOT page\nESC\n", PhasePlotScreen);
  const runner::PaletteImage page = plots_test::Shot(dir, "page");
  ASSERT_EQ(page.width, 640);
  std::string why;
  for (int base : {15, 220}) {
    EXPECT_TRUE(HasText(page, 19, base, "10.5", 7, Anchor::Centre, &why)) << why;
    EXPECT_TRUE(HasText(page, 19, base + 180, "11.5", 7, Anchor::Centre, &why)) << why;
  }
}

}  // namespace
