#include "plots/oc_diagram.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "analysis/extremum_fit.h"
#include "core/number_text.h"
#include "platform/graphics.h"
#include "plots/assumed_period.h"
#include "plots/phase_plot.h"
#include "tests/astro/numeric_check.h"
#include "tests/plots/plot_test_support.h"

using plots_test::Anchor;
using plots_test::HasText;

namespace {

std::string Line(long double time, char kind) {
  ExtremumTiming timing;
  timing.Time = time;
  timing.Error = 0.01L;
  timing.ErrorKnown = true;
  timing.Kind = kind;
  return TimingLine(timing);
}

// Runs the screen on a timings file with the given text (none when null).
std::string RunOn(const char* timings, const std::string& script) {
  static std::vector<std::unique_ptr<const runner::TempDir>> made;
  const std::string dir = made.emplace_back(std::make_unique<const runner::TempDir>())->path;
  if (timings != nullptr) runner::WriteFile(dir + "/MERIDAN.$00", timings);
  plots_test::DefaultSettings();
  StarQuery.StarName = "DEL CEP";
  return plots_test::RunInDir(script, OcDiagramScreen, dir);
}

int PixelsOf(const runner::PaletteImage& image, int left, int top, int right, int bottom, int colour) {
  return (right - left + 1) * (bottom - top + 1) - plots_test::PixelsNot(image, left, top, right, bottom, colour);
}

// Against a period of 10 days from the epoch JD 2450000: cycles 0 (the
// epoch), 3 (1.23 days late), 6 (a minimum 1.23 days early), 30 (a page
// edge, 0.5 days late), 45 (2.13 days late, page 2), 8 (3 days late: beyond
// a quarter period) and 12 (a minimum 3 days early), a line that is no
// timing and a blank line.
std::string Fixture() {
  return Line(2450000.0L, 'M') + Line(2450031.23L, 'M') + Line(2450058.77L, 'm') + Line(2450300.5L, 'M') +
         "this line is not a timing\r\n" + Line(2450452.13L, 'M') + "\r\n" + Line(2450083.0L, 'M') +
         Line(2450117.0L, 'm');
}

// The pixels of `colour` in the frame's surroundings that lie outside every
// one of the boxes (circles and arrows), and the count inside them.
struct Box {
  int left, top, right, bottom;
};
int StrayPixels(const runner::PaletteImage& image, int colour, std::initializer_list<Box> boxes) {
  int stray = 0;
  for (int y = 0; y <= 427; ++y)
    for (int x = 0; x < 640; ++x) {
      if (image.At(x, y) != colour) continue;
      bool inside = false;
      for (const Box& b : boxes) inside = inside || (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom);
      stray += !inside;
    }
  return stray;
}

TEST(OcDiagram, CirclesAtTheirCyclesAndOMinusCAndTheFrameTest) {
  const std::string fixture = Fixture();
  const std::string dir = RunOn(fixture.c_str(),
                                "LINE 10\nSCREEN console\nWAIT 25\nSHOT p1\nPGDN\nSHOT p2\nHOME\nSHOT home\nEND\nSHOT end\n"
                                "INS\nDEL\nSHOT insdel\nESC\n");
  // The console part, dumped at the pause after it.
  const std::vector<std::string> rows = runner::ReadLines(dir + "/console.txt");
  ASSERT_GE(rows.size(), 14u);
  EXPECT_EQ(rows[2].substr(0, 49), "   Observed-Calculated epoch analysis for DEL CEP");
  EXPECT_EQ(rows[4].substr(0, 66), "The earliest maximum or minimum is used as the \"epoch\" for the O-C");
  EXPECT_EQ(rows[8].substr(0, 26), "Assumed period (days) ? 10");
  EXPECT_EQ(rows[10].substr(0, 31), "The O-C data covers 46 periods.");
  EXPECT_EQ(rows[11].substr(0, 29), "The epoch is JD 2450000.00000");
  EXPECT_EQ(rows[12].substr(0, 54), "1 line of MERIDAN.$00 is not a timing and was skipped.");

  const runner::PaletteImage p1 = plots_test::Shot(dir, "p1");
  ASSERT_EQ(p1.width, 640);
  // Cycle 3: x = 55 + 59, y = Trunc(175 - 1.23 * 70) + 25; maxima light red.
  EXPECT_EQ(p1.At(117, 113), 12);
  EXPECT_EQ(p1.At(111, 113), 12);
  EXPECT_EQ(p1.At(114, 110), 12);
  // Cycle 6, a minimum: x = 110 + 59, y = Trunc(175 + 86.1) + 25, light blue.
  EXPECT_EQ(p1.At(172, 286), 9);
  EXPECT_EQ(p1.At(166, 286), 9);
  // The epoch on the left edge at O-C 0, cycle 30 on the right edge 0.5
  // days late (y = 140 + 25): both drawn, half outside the frame.
  EXPECT_EQ(p1.At(59, 197), 12);  // its left column stays under the label "0.000"
  EXPECT_EQ(p1.At(62, 200), 12);
  EXPECT_EQ(p1.At(606, 165), 12);
  EXPECT_EQ(p1.At(612, 165), 12);
  // Cycle 8, 3 days late, beyond the top: an arrow at x = 146 + 59 with its
  // tip on row 26; cycle 12, 3 days early, an arrow up from the bottom edge
  // at x = 220 + 59, a minimum in light blue.
  EXPECT_EQ(p1.At(205, 26), 12);
  EXPECT_EQ(p1.At(205, 34), 12);
  EXPECT_EQ(p1.At(202, 29), 12);
  EXPECT_EQ(p1.At(208, 29), 12);
  EXPECT_EQ(p1.At(279, 374), 9);
  EXPECT_EQ(p1.At(279, 366), 9);
  EXPECT_EQ(p1.At(276, 371), 9);
  EXPECT_EQ(p1.At(282, 371), 9);
  // Nothing else in either colour.
  EXPECT_EQ(StrayPixels(p1, 12, {{108, 107, 120, 119}, {53, 194, 65, 206}, {603, 159, 615, 171}, {202, 26, 208, 34}}),
            0);
  EXPECT_EQ(StrayPixels(p1, 9, {{163, 280, 175, 292}, {276, 366, 282, 374}}), 0);
  EXPECT_GT(PixelsOf(p1, 108, 107, 120, 119, 12), 8);

  std::string why;
  EXPECT_TRUE(HasText(p1, 99, 20, "DEL CEP", 15, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(p1, 359, 20, "O-C diagram - page 1 of 2", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(p1, 79, 425, "Epoch = JD 2450000.00000", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(p1, 359, 425, "Assumed period = 10.0000 days", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(p1, 275, 397, "Periods after epoch", 7, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(p1, 8, 115, "Variation (days)", 7, Anchor::VerticalCentre, &why)) << why;
  EXPECT_TRUE(HasText(p1, 59, 412, "Beyond a quarter period (arrows): 2 timings, 2 on this page", 7,
                      Anchor::LeftBottom, &why))
      << why;
  for (int i = 0; i <= 10; ++i) {
    EXPECT_TRUE(HasText(p1, 55 * i + 59, 385, IntText(3 * i, 2), 7, Anchor::Centre, &why)) << why;
    // Right-aligned with its top at (57, 35 i + 22): 2.500 down to -2.500.
    const std::string label = RealText((5 - i) * 5.0L / 10, 4, 3);
    EXPECT_TRUE(HasText(p1, 58 - 8 * static_cast<int>(label.size()), 35 * i + 29, label, 7, Anchor::LeftBottom, &why))
        << why;
  }
  // The frame, and the dotted grid (pattern 4444h) inside it.
  EXPECT_EQ(plots_test::PixelsNot(p1, 59, 25, 609, 25, 7), 0);
  EXPECT_EQ(plots_test::PixelsNot(p1, 59, 375, 609, 375, 7), 0);
  EXPECT_EQ(plots_test::PixelsNot(p1, 59, 25, 59, 190, 7), 0);
  EXPECT_EQ(p1.At(60, 60), 7);
  EXPECT_EQ(p1.At(61, 60), 0);
  EXPECT_EQ(p1.At(114, 374), 7);
  EXPECT_EQ(p1.At(114, 373), 0);

  // Page 2: cycles 30 to 60, cycle 30 again on the left edge, the timing of
  // cycle 45 at x = 275 + 59, y = 25 + 25.
  const runner::PaletteImage p2 = plots_test::Shot(dir, "p2");
  EXPECT_TRUE(HasText(p2, 359, 20, "O-C diagram - page 2 of 2", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(p2, 59, 385, "30", 7, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(p2, 609, 385, "60", 7, Anchor::Centre, &why)) << why;
  EXPECT_EQ(p2.At(337, 50), 12);
  EXPECT_EQ(p2.At(331, 50), 12);
  EXPECT_EQ(p2.At(59, 162), 12);
  EXPECT_EQ(p2.At(62, 165), 12);
  EXPECT_EQ(StrayPixels(p2, 12, {{328, 44, 340, 56}, {53, 159, 65, 171}}), 0);
  EXPECT_EQ(StrayPixels(p2, 9, {}), 0);
  EXPECT_TRUE(HasText(p2, 59, 412, "Beyond a quarter period (arrows): 2 timings, 0 on this page", 7,
                      Anchor::LeftBottom, &why))
      << why;

  const runner::PaletteImage home = plots_test::Shot(dir, "home");
  EXPECT_TRUE(HasText(home, 359, 20, "O-C diagram - page 1 of 2", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_EQ(home.At(117, 113), 12);
  const runner::PaletteImage end = plots_test::Shot(dir, "end");
  EXPECT_TRUE(HasText(end, 359, 20, "O-C diagram - page 2 of 2", 7, Anchor::LeftBottom, &why)) << why;
  const runner::PaletteImage insdel = plots_test::Shot(dir, "insdel");
  EXPECT_TRUE(HasText(insdel, 359, 20, "O-C diagram - page 2 of 2", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_EQ(PixelsOf(insdel, 0, 0, 639, 439, 11), PixelsOf(end, 0, 0, 639, 439, 11));  // no magnify line
}

TEST(OcDiagram, ASingleTimingGivesOnePageAndItsCircleOnTheLeftEdge) {
  const std::string one = Line(2450003.5L, 'm');
  const std::string dir = RunOn(one.c_str(), "LINE 5.366\nSCREEN console\nWAIT 25\nSHOT page\nESC\n");
  const std::vector<std::string> rows = runner::ReadLines(dir + "/console.txt");
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ(rows[10].substr(0, 31), "The O-C data covers  1 periods.");
  const runner::PaletteImage page = plots_test::Shot(dir, "page");
  ASSERT_EQ(page.width, 640);
  std::string why;
  EXPECT_TRUE(HasText(page, 359, 20, "O-C diagram - page 1 of 1", 7, Anchor::LeftBottom, &why)) << why;
  // Its circle on the frame's left edge at O-C 0, a minimum in light blue;
  // no line under the frame, as nothing lies beyond a quarter period.
  EXPECT_EQ(page.At(59, 203), 9);
  EXPECT_EQ(page.At(62, 200), 9);
  EXPECT_EQ(StrayPixels(page, 9, {{53, 194, 65, 206}}) + PixelsOf(page, 0, 0, 639, 427, 12), 0);
  EXPECT_EQ(plots_test::PixelsNot(page, 0, 403, 639, 413, 0), 0);
}

TEST(OcDiagram, PeriodsOfZeroOrBelowAreAskedAgain) {
  const std::string fixture = Fixture();
  const std::string dir = RunOn(fixture.c_str(), "LINE -10\nLINE 0\nLINE 10\nSCREEN console\nESC\n");
  const std::vector<std::string> rows = runner::ReadLines(dir + "/console.txt");
  ASSERT_GE(rows.size(), 11u);
  EXPECT_EQ(rows[8].substr(0, 30), "Assumed period (days) ? 10    ");
  EXPECT_EQ(rows[10].substr(0, 31), "The O-C data covers 46 periods.");
  EXPECT_EQ(AssumedPeriod, 10);
}

// No file, an empty one, and one without a single timing: the text, a
// pause to read it (the screen dump is taken at the program's first wait,
// which comes after the text), and no graphics.
TEST(OcDiagram, NoTimingsToShow) {
  struct Case {
    const char* file;
    const char* first_line;
  } cases[] = {
      {nullptr, "Lightcurve has not been analysed yet - no O-C data available!"},
      {"", "Lightcurve has not been analysed yet - no O-C data available!"},
      {"JD 2450000.5 M\r\n\r\nnot a timing\r\n", "2 lines of MERIDAN.$00 are not timings and were skipped."},
  };
  for (const Case& c : cases) {
    const std::string dir = RunOn(c.file, "SCREEN console\n");
    const std::vector<std::string> rows = runner::ReadLines(dir + "/console.txt");
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[4].substr(0, std::string(c.first_line).size()), c.first_line);
    if (c.file != nullptr && c.file[0] != '\0') {
      EXPECT_EQ(rows[5].substr(0, 61), "Lightcurve has not been analysed yet - no O-C data available!");
    }
    EXPECT_TRUE(rows[3].find_first_not_of(' ') == std::string::npos);
    EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
  }
}

}  // namespace

namespace {

// Timings no JD prompt would take (the values of 80-bit reals' ends, and a
// line of ten million digits) are lines that are no timing: the screen says
// so and does not ask for a period that could never place them.
TEST(OcDiagram, TimingsBeyondTheJulianDayRangeAreNoTimings) {
  struct Case {
    std::string file;
    const char* skipped;
  } cases[] = {
      {"1.1e4932 0 M\r\n-1.1e4932 0 M\r\n", "2 lines of MERIDAN.$00 are not timings and were skipped."},
      {std::string(10000000, '7') + "\r\n", "1 line of MERIDAN.$00 is not a timing and was skipped."},
      {"100000000.5 0 M\r\n-1.0000001E8 0 m\r\n", "2 lines of MERIDAN.$00 are not timings and were skipped."},
  };
  for (const Case& c : cases) {
    const std::string dir = RunOn(c.file.c_str(), "SCREEN console\n");
    const std::vector<std::string> rows = runner::ReadLines(dir + "/console.txt");
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[4].substr(0, std::string(c.skipped).size()), c.skipped) << c.file.substr(0, 40);
    EXPECT_EQ(rows[5].substr(0, 61), "Lightcurve has not been analysed yet - no O-C data available!");
    EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
  }
}

// Timings at both ends of the range take only periods above 0.093 days
// (2E8 days in at most 2147483647 periods): a shorter one is refused with
// the reason and the way back, and ESC on the empty entry (the first ESC
// erases what was typed) returns without a period and without graphics.
TEST(OcDiagram, ARefusedPeriodLeavesTheWayBackByEsc) {
  AssumedPeriod = 7.25L;
  const std::string dir = RunOn("-1E8 0.01 M\r\n1E8 0.01 m\r\n",
                                "LINE 0.05\nTYPE 12\nSCREEN refused\nESC\nSCREEN erased\nESC\n");
  // Dumped as the next entry is typed: the refused one erased, the reason below.
  const std::vector<std::string> refused = runner::ReadLines(dir + "/refused.txt");
  ASSERT_GE(refused.size(), 10u);
  EXPECT_EQ(refused[8], std::string("Assumed period (days) ? 12").append(54, ' '));
  EXPECT_EQ(refused[9].substr(0, 66), "No timing can be placed with that period. ESC returns to the menu.");
  const std::vector<std::string> erased = runner::ReadLines(dir + "/erased.txt");
  ASSERT_GE(erased.size(), 10u);
  EXPECT_EQ(erased[8], std::string("Assumed period (days) ? ").append(56, ' '));
  EXPECT_EQ(AssumedPeriod, 7.25L);
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);

  // The same timings with a period they fit: the note under the prompt goes.
  const std::string fits = RunOn("-1E8 0.01 M\r\n1E8 0.01 m\r\n", "LINE 0.05\nLINE 1000\nSCREEN console\nESC\n");
  const std::vector<std::string> rows = runner::ReadLines(fits + "/console.txt");
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ(rows[8].substr(0, 28), "Assumed period (days) ? 1000");
  EXPECT_EQ(rows[9], std::string(80, ' '));
  EXPECT_EQ(rows[10].substr(0, 35), "The O-C data covers 200001 periods.");
  EXPECT_EQ(AssumedPeriod, 1000);
}

}  // namespace

namespace {

// Eight maxima of a star with the period 10.02 days and offsets of a few
// thousandths of a day, each with an error of 0.01 d, drawn against 10 days.
// The reference values of the panel are the exact least-squares solution of
// these points (rational arithmetic): line a = 0.000556, b = 0.019973 with
// errors 0.00496 and 0.000526 (unit reduced chi-square, as 0.133 < 1);
// parabola c = -2.1465E-6 +- 8.877E-5.
std::string EightMaxima() {
  const int cycles[] = {0, 1, 2, 3, 5, 8, 13, 21};
  const long double offsets[] = {0.003L, -0.004L, 0.001L, 0.005L, -0.002L, -0.003L, 0.004L, -0.001L};
  std::string text;
  for (int k = 0; k < 8; ++k) text += Line(2450000.0L + 10.02L * cycles[k] + offsets[k], 'M');
  return text;
}

TEST(OcDiagram, EphemerisPanelLineParabolaAndTakingTheElements) {
  const std::string fixture = EightMaxima();
  PhaseEpoch = 0;
  const std::string dir =
      RunOn(fixture.c_str(), "LINE 10\nWAIT 25\nSHOT plain\nF1\nSHOT line\nF2\nSHOT parabola\nF3\nSHOT taken\nF1\nSHOT hidden\nESC\n");
  std::string why;
  const auto row = [&](const runner::PaletteImage& image, int k, const std::string& text, int colour) {
    EXPECT_TRUE(HasText(image, 72, 40 + 12 * (k + 1), text, colour, Anchor::LeftBottom, &why)) << why;
  };
  const runner::PaletteImage plain = plots_test::Shot(dir, "plain");
  ASSERT_EQ(plain.width, 640);
  EXPECT_EQ(PixelsOf(plain, 60, 26, 608, 374, 10), 0);  // no panel, no line before F1
  EXPECT_TRUE(HasText(plain, 190, 439, " F1 = ephemeris", 11, Anchor::LeftBottom, &why)) << why;

  const runner::PaletteImage line = plots_test::Shot(dir, "line");
  row(line, 0, "Ephemeris: the least-squares line through the O-C", 10);
  row(line, 1, "weighted by the timings' errors", 7);
  row(line, 2, "T0 = JD 2450000.00056 \xF1 0.00496", 14);
  row(line, 3, " P = 10.019973 \xF1 0.000526 days", 14);
  row(line, 4, "8 timings   reduced chi-square 0.13   RMS 0.00315 days", 14);
  row(line, 5, "F1 = hide   F2 = quadratic term   F3 = take T0 and P", 7);
  EXPECT_EQ(plots_test::PixelsNot(line, 64, 40, 604, 40, 7), 0);  // the panel's box
  EXPECT_EQ(plots_test::PixelsNot(line, 64, 118, 604, 118, 7), 0);
  // The line over the points in light green: at cycle 15 (x = 275 + 59) its
  // O-C from the earliest timing (2450000.003) of 0.3001 - 0.003 d lies at
  // row Trunc(175 - 20.80) + 25; off the panel only.
  EXPECT_EQ(line.At(334, 179), 10);
  EXPECT_EQ(PixelsOf(line, 65, 41, 603, 117, 10), PixelsOf(line, 72, 45, 480, 52, 10));

  const runner::PaletteImage parabola = plots_test::Shot(dir, "parabola");
  row(parabola, 5, "With the quadratic term (the parabola):", 13);
  row(parabola, 6, "dP/dE = (-0.04 \xF1 1.78)E-4 days a cycle", 14);
  row(parabola, 7, "      = -13.52 \xF1 559.16 seconds a year", 14);
  row(parabola, 8, "8 timings   reduced chi-square 0.16   RMS 0.00315 days", 14);
  row(parabola, 9, "F1 = hide   F2 = line only   F3 = take T0 and P", 7);
  EXPECT_EQ(parabola.At(334, 179), 13);

  // F3: the corrected elements are the diagram's and the phase plot's; the
  // fit against them gives the same elements, and the parabola (over the
  // line) lies flat at 0.
  const runner::PaletteImage taken = plots_test::Shot(dir, "taken");
  EXPECT_TRUE(HasText(taken, 359, 425, "Assumed period = 10.0200 days", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(taken, 79, 425, "Epoch = JD 2450000.00056", 7, Anchor::LeftBottom, &why)) << why;
  row(taken, 2, "T0 = JD 2450000.00056 \xF1 0.00496", 14);
  row(taken, 3, " P = 10.019973 \xF1 0.000526 days", 14);
  EXPECT_EQ(taken.At(334, 199), 13);
  EXPECT_EQ(taken.At(64, 199), 10);  // the line at both ends, where the parabola bends off it
  EXPECT_EQ(taken.At(604, 199), 10);
  astro_test::ExpectNear("AssumedPeriod", AssumedPeriod, 10.0199727115717L, 1e-9L);
  astro_test::ExpectNear("PhaseEpoch", PhaseEpoch, 2450000.000555786L, 1e-8L);

  const runner::PaletteImage hidden = plots_test::Shot(dir, "hidden");
  EXPECT_EQ(PixelsOf(hidden, 60, 26, 608, 374, 10) + PixelsOf(hidden, 60, 26, 608, 374, 13), 0);
  EXPECT_EQ(PixelsOf(hidden, 60, 26, 608, 374, 14), 0);
}

// What the panel says when no line or parabola can be fitted, and when not
// every timing has an error.
TEST(OcDiagram, EphemerisPanelRefusalsAndTheUnweightedFit) {
  struct Case {
    std::string file;
    const char* keys;
    std::vector<std::pair<int, std::string>> rows;
    bool line_drawn;
  } cases[] = {
      {Line(2450000.0L, 'M') + Line(2450010.2L, 'm'), "F1\n",
       {{1, "Fewer than three timings: no line can be fitted."}}, false},
      {Line(2450000.0L, 'M') + Line(2450000.1L, 'M') + Line(2450000.2L, 'm'), "F2\n",
       {{1, "All timings share one cycle: no line can be fitted."},
        {3, "Fewer than four timings: no parabola can be fitted."}}, false},
      {Line(2450000.0L, 'M') + "2450010.2  0.0  M\r\n" + Line(2450020.1L, 'M') + Line(2450029.9L, 'M'), "F2\n",
       {{1, "unweighted: not every timing has an error"},
        {4, "4 timings   RMS 0.10247 days"},  // O-C 0, 0.2, 0.1, -0.1: residuals -0.11, 0.13, 0.07, -0.09
        {5, "With the quadratic term (the parabola):"}}, true},
  };
  for (const Case& c : cases) {
    const std::string dir = RunOn(c.file.c_str(), std::string("LINE 10\nWAIT 25\n") + c.keys + "SHOT panel\nF3\nSHOT f3\nESC\n");
    const runner::PaletteImage panel = plots_test::Shot(dir, "panel");
    ASSERT_EQ(panel.width, 640);
    std::string why;
    for (const auto& [k, text] : c.rows)
      EXPECT_TRUE(HasText(panel, 72, 40 + 12 * (k + 1), text, k == 5 ? 13 : k == 1 && c.line_drawn ? 7 : 14,
                          Anchor::LeftBottom, &why))
          << why;
    EXPECT_EQ(PixelsOf(panel, 60, 26, 608, 374, 10) > PixelsOf(panel, 72, 45, 480, 52, 10), c.line_drawn) << c.file;
    if (!c.line_drawn) {  // F3 says why it cannot take anything
      const runner::PaletteImage f3 = plots_test::Shot(dir, "f3");
      EXPECT_TRUE(HasText(f3, 324, 35, c.rows[0].second, 12, Anchor::Centre, &why)) << why;
      EXPECT_EQ(AssumedPeriod, 10);
    }
  }
}

}  // namespace
