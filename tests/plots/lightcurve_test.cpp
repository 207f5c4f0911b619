#include "plots/lightcurve.h"

#include <gtest/gtest.h>

#include "core/number_text.h"
#include "platform/graphics.h"
#include "plots/lightcurve_tools.h"
#include "shell/console.h"
#include "tests/plots/plot_test_support.h"

using plots_test::Anchor;
using plots_test::HasText;
using plots_test::Obs;

namespace {

// The dots of the magnitude grid are drawn after the vertical date labels;
// these name them for scales of 6 and 5 magnitudes per panel.
bool GridDot(int x, int y, int span) {
  if (x < 39 || (x - 39) % 4 != 0) return false;
  for (int i = 0; i <= span; ++i)
    if (y == 180 * i / span + 15 || y == 180 * i / span + 220) return true;
  return false;
}
bool MagnitudeDot(int x, int y) { return GridDot(x, y, 6); }
bool MagnitudeDotOf5(int x, int y) { return GridDot(x, y, 5); }

TEST(LightcurveEntry, MagnificationFromTheInterval) {
  struct Case {
    long double range;
    int magnify;
  } cases[] = {{1000.5L, 1}, {1000, 10}, {100.5L, 10}, {100, 100}, {10.25L, 100}, {10, 1000}, {0, 1000}};
  for (const Case& c : cases) EXPECT_EQ(EntryMagnify(c.range), c.magnify) << static_cast<double>(c.range);
}

TEST(LightcurveEntry, PageOriginOnTheStepBelowTheStart) {
  struct Case {
    long double start;
    int magnify;
    int32_t origin;
  } cases[] = {
      {2451234.7L, 1, 2451200},    {2451234.7L, 10, 2451230}, {2451234.7L, 100, 2451234},
      {2450000.5L, 1000, 2450000}, {2451200, 1, 2451200},     {2000099.5L, 1, 2000000},
      {1999000, 1, 2000000},  // before JD 2 000 000 nothing moves
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntryPageOrigin(c.start, static_cast<int16_t>(c.magnify)), c.origin)
        << static_cast<double>(c.start) << " at " << c.magnify;
}

TEST(LightcurveEntry, MagnitudeScale) {
  struct Case {
    long double brightest, range;
    bool automatic;
    long double top;
    int span;
  } cases[] = {
      {8.35L, 14.2L - 8.35L, true, 8, 7}, {8.35L, 14.2L - 8.35L, false, 8.35L, 6},  // 8.35 to 14.35 holds 14.2
      {9, 3, false, 9, 3},  // whole ranges as they are
      {10.05L, 1.5L, true, 9, 3},         {10.05L, 0.5L, false, 10.05L, 1},
      {-0.5L, 3.0L, true, -1, 5},  // a star brighter than 0.1: the top stays above it
  };
  for (const Case& c : cases) {
    long double top = 0;
    int16_t span = 0;
    EntryScale(c.brightest, c.range, c.automatic, top, span);
    EXPECT_EQ(top, c.top) << static_cast<double>(c.brightest);
    EXPECT_EQ(span, c.span) << static_cast<double>(c.brightest);
  }
}

TEST(LightcurveEntry, FainterThanEstimatesOnlyAreScaledOnTheirLimits) {
  plots_test::DefaultSettings();
  plots_test::LoadStore({{2450010, -14.2L}, {2450020, -13.5L}}, 2450000, 2450100);
  LightcurveView view;
  EnterLightcurve(view);
  EXPECT_EQ(view.ScaleTop, 14);
  EXPECT_EQ(view.ScaleSpan, 3);
  plots_test::LoadStore({{2450010, -14.2L}, {2450020, 12.5L}}, 2450000, 2450100);
  EnterLightcurve(view);
  EXPECT_EQ(view.ScaleTop, 12);
  EXPECT_EQ(view.ScaleSpan, 3);
}

TEST(LightcurveEntry, PagesCountFromTheOriginSoTheLastDaysStayOnAPage) {
  // 2450109 to 2451104 at 10x: the origin is 2450100 and the end lies on page 11.
  EXPECT_EQ(EntryMagnify(2451104 - 2450109), 10);
  EXPECT_EQ(EntryPageOrigin(2450109, 10), 2450100);
  EXPECT_EQ(PageCountFor(2451104, 2450100, 100), 11);
  EXPECT_EQ(PageCountFor(2451000, 2450000, 100), 11);  // exactly 1000 days at 10x
  EXPECT_EQ(PageCountFor(2451000.5L, 2450000, 1000), 2);
  EXPECT_EQ(PageCountFor(2410000, 2000000, 1), 410001);  // more than 16 bits
  EXPECT_EQ(PageCountFor(1990000, 2000000, 1000), 1);
}

TEST(LightcurveMapping, PanelsEdgesAndMagnitudeRows) {
  LightcurveView view;
  view.Magnify = 10;  // 50 days per panel
  view.PageWidth = 100;
  view.PageStart = 2450000;
  view.ScaleTop = -3;
  view.ScaleSpan = 6;
  struct Case {
    long double jd, magnitude;
    int x, y;
    bool upper;
  } cases[] = {
      {2450000, 0, 39, 105, true},
      {2450050, 0, 609, 105, true},        // t = H: right edge of the upper panel
      {2450050.25L, 0, 41, 310, false},    // just past H: left edge of the lower one
      {2450100, 0, 609, 310, false},       // t = 2H
      {2450010, -1.5L, 153, 60, true},     // a bright ordinary estimate keeps its value
      {2450010, -12.0L, 153, 465, true},   // a fainter-than estimate stands at its limit
      {2450010, 30.0L, 153, 1005, true},   // nothing clips
  };
  for (const Case& c : cases) {
    const PlotPoint p = MapObservation(view, c.jd, c.magnitude);
    EXPECT_EQ(p.x, c.x) << static_cast<double>(c.jd);
    EXPECT_EQ(p.y, c.y) << static_cast<double>(c.magnitude);
    EXPECT_EQ(p.upper, c.upper) << static_cast<double>(c.jd);
  }
}

TEST(LightcurveKeys, MagnifyKeepsThePlaceOnTheTimeAxis) {
  plots_test::LoadStore({{2450010, 10}}, 2450000, 2452000);
  LightcurveView view;
  view.PageOrigin = 2450000;
  view.Magnify = 10;
  view.Page = 3;
  UpdatePage(view);
  LightcurveKey(view, 0, KeyCode::Ins);
  EXPECT_EQ(view.Magnify, 100);
  EXPECT_EQ(view.Page, 21);
  EXPECT_EQ(view.PageStart, 2450200);

  view.Page = 15;
  LightcurveKey(view, 0, KeyCode::Del);
  EXPECT_EQ(view.Magnify, 10);
  EXPECT_EQ(view.Page, 1);

  // Ins from the last page stops at the new last page.
  view.Page = 21;
  LightcurveKey(view, 0, KeyCode::Ins);
  EXPECT_EQ(view.Page, 201);
  EXPECT_EQ(view.PageCount, 201);
  view.Magnify = 1000;
  LightcurveKey(view, 0, KeyCode::Ins);
  EXPECT_EQ(view.Magnify, 1000);

  // Home and End go to the pages of the first and the last estimate, here
  // the one at 2450010 on the boundary of the 1-day pages 10 and 11: Home
  // to the page it ends, End to the one it starts.
  view.Page = 5;
  LightcurveKey(view, 0, KeyCode::Home);
  EXPECT_EQ(view.Page, 10);
  LightcurveKey(view, 0, KeyCode::End);
  EXPECT_EQ(view.Page, 11);
  view.Page = 1;
  LightcurveKey(view, 0, KeyCode::PageUp);
  EXPECT_EQ(view.Page, 1);
  view.Page = view.PageCount;
  LightcurveKey(view, 0, KeyCode::PageDown);
  EXPECT_EQ(view.Page, view.PageCount);
  EXPECT_FALSE(LightcurveKey(view, kEsc, 0));
  EXPECT_TRUE(LightcurveKey(view, 'x', 0));
}

// Magnification 1, pages of 1000 days from 2450000; scale 8 to 14.
class LightcurvePage : public ::testing::Test {
 protected:
  void SetUp() override {
    plots_test::DefaultSettings();
    plots_test::LoadStore({{2450110, 10.3L, 'v', "KTS"},
                           {2450250, -12.5L, ' ', "KTS"},
                           {2450500, 9.25L, 'v', "AB"},    // t = H: right edge of the upper panel
                           {2450810, 11.25L, 'v', "AB"},    // lower panel
                           {2451000, 12.875L, 'v', "AB"},    // on the boundary of pages 1 and 2
                           {2450700, 9.0L, 'v', "AB"},     // brightest
                           {2450720, 13.0L, 'v', "AB"}},   // faintest
                          2450000, 2451500);
  }
};

TEST_F(LightcurvePage, SymbolsAtTheirMappedPositionsAndNegativesByF8) {
  const std::string dir = plots_test::RunInDir("SHOT first\nF8\nSHOT off\nF8\nSHOT on\nESC\n", LightcurveScreen);
  const runner::PaletteImage first = plots_test::Shot(dir, "first");
  ASSERT_EQ(first.width, 640);
  // The estimate at t = 110 days: x = 125 + 39, y = Trunc(2.3 / 6 * 180) + 15.
  for (auto [x, y] : {std::pair{163, 84}, {164, 84}, {165, 84}, {164, 83}, {164, 85}}) EXPECT_EQ(first.At(x, y), 14);
  // The negative estimate of 12.5 at t = 250 stands at its limit.
  for (auto [x, y] : {std::pair{322, 148}, {323, 149}, {324, 150}, {325, 149}, {326, 148}})
    EXPECT_EQ(first.At(x, y), 10);
  // t = H on the right edge of the upper panel, under the border; nothing in the lower one.
  EXPECT_EQ(first.At(608, 52), 14);
  EXPECT_EQ(first.At(610, 52), 14);
  EXPECT_EQ(first.At(609, 52), 7);
  EXPECT_EQ(first.At(40, 257), 0);
  EXPECT_EQ(first.At(38, 257), 0);
  // The lower panel: t - H = 310 days; and the page boundary at its right edge.
  EXPECT_EQ(first.At(392, 317), 14);
  EXPECT_EQ(first.At(391, 317), 14);
  EXPECT_EQ(first.At(610, 366), 14);
  EXPECT_TRUE(HasText(first, 359, 10, "Lightcurve - page 1 of 2", 7, Anchor::LeftBottom));
  EXPECT_TRUE(HasText(first, 79, 10, "SS CYG", 15, Anchor::LeftBottom));

  const runner::PaletteImage off = plots_test::Shot(dir, "off");
  EXPECT_EQ(plots_test::PixelsNot(off, 320, 146, 328, 152, 0), 0);
  EXPECT_EQ(off.At(164, 84), 14);
  EXPECT_EQ(plots_test::PixelsNot(off, 498, 470, 600, 478, 0), 0);  // no "negative" sample
  EXPECT_EQ(ProgramConfig.PlotNegative, 'Y');                        // turned on again
  const runner::PaletteImage on = plots_test::Shot(dir, "on");
  EXPECT_EQ(on.At(324, 150), 10);
  EXPECT_TRUE(HasText(on, 510, 478, "negative", 11, Anchor::LeftBottom));
}

TEST_F(LightcurvePage, BordersGridAndLabelsAtMagnificationOne) {
  const std::string dir = plots_test::RunInDir("SHOT page\nPGDN\nSHOT second\nESC\n", LightcurveScreen);
  const runner::PaletteImage image = plots_test::Shot(dir, "page");
  ASSERT_EQ(image.width, 640);
  std::string why;
  for (int top : {15, 220}) {
    const int bottom = top + 180;
    EXPECT_EQ(plots_test::PixelsNot(image, 39, top, 609, top, 7), 0) << top;
    EXPECT_EQ(plots_test::PixelsNot(image, 39, bottom, 609, bottom, 7), 0) << top;
    // The time grid: a dot every fourth row, blank between.
    for (int x : {153, 267, 381, 495}) {
      for (int k = 0; k <= 45; ++k) EXPECT_EQ(image.At(x, top + 4 * k), 7) << x << " " << top + 4 * k;
      EXPECT_EQ(image.At(x, top + 2), 0) << x;
    }
    // The magnitude grid, 6 magnitudes per panel, every fourth column.
    for (int i = 0; i <= 6; ++i) {
      const int y = 180 * i / 6 + top;
      EXPECT_EQ(image.At(39 + 4 * 100, y), 7) << y;
      if (i > 0 && i < 6) {
        EXPECT_EQ(image.At(39 + 4 * 100 + 2, y), 0) << y;
      }
      EXPECT_TRUE(HasText(image, 16, y, IntText(8 + i, 2) + ".0", 7, Anchor::Centre, &why)) << why;
    }
  }
  const int columns[] = {39, 153, 267, 381, 495, 609};
  for (int i = 0; i <= 5; ++i) {
    EXPECT_TRUE(HasText(image, columns[i], 205, std::to_string(2450000 + 100 * i), 7, Anchor::Centre, &why)) << why;
    EXPECT_TRUE(HasText(image, columns[i], 410, std::to_string(2450500 + 100 * i), 7, Anchor::Centre, &why)) << why;
  }
  // UT dates at the four panel edges (JD 2450000 is 1995 Oct 9, noon).
  EXPECT_TRUE(HasText(image, 39, 105, "1995 Oct 09", 7, Anchor::VerticalCentre, &why, MagnitudeDot)) << why;
  EXPECT_TRUE(HasText(image, 609, 105, "1997 Feb 20", 7, Anchor::VerticalCentre, &why, MagnitudeDot)) << why;
  EXPECT_TRUE(HasText(image, 39, 310, "1997 Feb 20", 7, Anchor::VerticalCentre, &why, MagnitudeDot)) << why;
  EXPECT_TRUE(HasText(image, 609, 310, "1998 Jul 05", 7, Anchor::VerticalCentre, &why, MagnitudeDot)) << why;

  // Page 2 starts with the observation on the boundary at its left edge.
  const runner::PaletteImage second = plots_test::Shot(dir, "second");
  EXPECT_EQ(second.At(38, 161), 14);
  EXPECT_EQ(second.At(40, 161), 14);
  EXPECT_TRUE(HasText(second, 359, 10, "Lightcurve - page 2 of 2", 7, Anchor::LeftBottom));
}

TEST_F(LightcurvePage, IdentificationOfAnEstimateAndOfAFainterThanEstimate) {
  const std::string dir =
      plots_test::RunInDir("SHOT first\nRIGHT\nSHOT negative\nF8\nSHOT hidden\nESC\n", LightcurveScreen);
  const runner::PaletteImage first = plots_test::Shot(dir, "first");
  std::string why;
  EXPECT_TRUE(HasText(first, 339, 425, "= JD 2450110.0000  10.30 v  KTS", 9, Anchor::LeftBottom, &why)) << why;
  EXPECT_EQ(first.At(164 + 3, 84), 9);  // circle around the point
  EXPECT_EQ(first.At(332 + 3, 421), 9);  // circle next to the text
  for (int y = 189; y <= 194; ++y) EXPECT_EQ(first.At(164, y), 9) << y;  // tick at the foot of the panel

  const runner::PaletteImage negative = plots_test::Shot(dir, "negative");
  EXPECT_TRUE(HasText(negative, 339, 425, "= JD 2450250.0000 <12.50    KTS", 9, Anchor::LeftBottom, &why)) << why;
  EXPECT_EQ(negative.At(324 + 3, 150), 9);
  EXPECT_EQ(negative.At(164 + 3, 84), 0);  // the previous marker is erased
  EXPECT_EQ(negative.At(164, 190), 0);
  EXPECT_EQ(Observations()[1].Selected, 1);
  EXPECT_EQ(Observations()[0].Selected, 0);

  // With negatives hidden the selected fainter-than estimate is not drawn:
  // no marker and no text.
  const runner::PaletteImage hidden = plots_test::Shot(dir, "hidden");
  EXPECT_EQ(plots_test::PixelsNot(hidden, 328, 415, 639, 426, 0), 0);
  EXPECT_EQ(plots_test::PixelsNot(hidden, 320, 146, 328, 154, 0), 0);
}

TEST(LightcurveThousandfold, DecimalLabelsAndTwoDateLabels) {
  plots_test::DefaultSettings();
  plots_test::LoadStore({{2450100.625L, 10.3L}, {2450100.125L, 9.0L}, {2450101.0L, 12.0L}}, 2450100.5L, 2450105);
  const std::string dir = plots_test::RunInDir("SHOT page\nESC\n", LightcurveScreen);
  const runner::PaletteImage image = plots_test::Shot(dir, "page");
  ASSERT_EQ(image.width, 640);
  std::string why;
  // Half a day per panel: t = 0.625 lies in the lower panel at Trunc(0.125 * 1140) + 39.
  EXPECT_EQ(image.At(181, 220 + 180 * 23 / 50), 14);  // (10.3 - 8) / 5 * 180 = 82.8
  const char* upper[] = {"2450100.0", "100.1", "100.2", "100.3", "100.4", "100.5"};
  const char* lower[] = {"100.5", "100.6", "100.7", "100.8", "100.9", "2450101.0"};
  const int columns[] = {39, 153, 267, 381, 495, 609};
  for (int i = 0; i <= 5; ++i) {
    EXPECT_TRUE(HasText(image, columns[i], 205, upper[i], 7, Anchor::Centre, &why)) << why;
    EXPECT_TRUE(HasText(image, columns[i], 410, lower[i], 7, Anchor::Centre, &why)) << why;
  }
  EXPECT_TRUE(HasText(image, 39, 105, "1996 Jan 17", 7, Anchor::VerticalCentre, &why, MagnitudeDotOf5)) << why;
  EXPECT_TRUE(HasText(image, 609, 310, "1996 Jan 18", 7, Anchor::VerticalCentre, &why, MagnitudeDotOf5)) << why;
  // No date at the inner edges: only the border and the grid dots there.
  EXPECT_EQ(plots_test::PixelsNot(image, 605, 60, 606, 150, 0), 0);
  EXPECT_EQ(plots_test::PixelsNot(image, 608, 60, 608, 150, 0), 0);
  EXPECT_EQ(plots_test::PixelsNot(image, 40, 265, 42, 355, 0), 0);
  EXPECT_TRUE(HasText(image, 359, 10, "Lightcurve - page 1 of 6", 7, Anchor::LeftBottom, &why)) << why;
  // 8 to 13 in the automatic scale (range 3 + 2).
  EXPECT_TRUE(HasText(image, 16, 15, " 8.0", 7, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(image, 16, 195, "13.0", 7, Anchor::Centre, &why)) << why;
}

}  // namespace

namespace {

bool MagnitudeDotOf4(int x, int y) { return GridDot(x, y, 4); }

// Ten- and hundredfold pages from JD 2450000: integer time labels in steps
// of 100 div Magnify days, dates at all four panel edges; F7 takes the dates
// away and leaves the borders whole.
TEST(LightcurveMagnified, TimeLabelsAndDatesAtTenAndHundredfold) {
  struct Case {
    long double jd_end;
    int step_days;
    const char* inner_date;  // PageStart + 500 div Magnify
    const char* end_date;    // PageStart + 1000 div Magnify
  } cases[] = {
      {2450500, 10, "1995 Nov 28", "1996 Jan 17"},
      {2450050, 1, "1995 Oct 14", "1995 Oct 19"},
  };
  const int columns[] = {39, 153, 267, 381, 495, 609};
  for (const Case& c : cases) {
    plots_test::DefaultSettings();
    plots_test::LoadStore({{2450001, 10.0L}, {2450002, 12.5L}}, 2450000, c.jd_end);
    const std::string dir = plots_test::RunInDir("SHOT page\nF7\nSHOT nodates\nESC\n", LightcurveScreen);
    const runner::PaletteImage image = plots_test::Shot(dir, "page");
    ASSERT_EQ(image.width, 640);
    std::string why;
    for (int i = 0; i <= 5; ++i) {
      EXPECT_TRUE(HasText(image, columns[i], 205, std::to_string(2450000 + c.step_days * i), 7, Anchor::Centre, &why))
          << why;
      EXPECT_TRUE(
          HasText(image, columns[i], 410, std::to_string(2450000 + c.step_days * (i + 5)), 7, Anchor::Centre, &why))
          << why;
    }
    EXPECT_TRUE(HasText(image, 39, 105, "1995 Oct 09", 7, Anchor::VerticalCentre, &why, MagnitudeDotOf4)) << why;
    EXPECT_TRUE(HasText(image, 609, 105, c.inner_date, 7, Anchor::VerticalCentre, &why, MagnitudeDotOf4)) << why;
    EXPECT_TRUE(HasText(image, 39, 310, c.inner_date, 7, Anchor::VerticalCentre, &why, MagnitudeDotOf4)) << why;
    EXPECT_TRUE(HasText(image, 609, 310, c.end_date, 7, Anchor::VerticalCentre, &why, MagnitudeDotOf4)) << why;

    const runner::PaletteImage nodates = plots_test::Shot(dir, "nodates");
    for (int x : {39, 609}) {
      EXPECT_EQ(plots_test::PixelsNot(nodates, x, 15, x, 195, 7), 0) << x;
      EXPECT_EQ(plots_test::PixelsNot(nodates, x, 220, x, 400, 7), 0) << x;
    }
    EXPECT_EQ(plots_test::PixelsNot(nodates, 40, 53, 42, 157, 0), 0);  // nothing beside the border
  }
}

}  // namespace

namespace {

// User-selected limits (AutoMagLimits N): the scale starts at the brightest
// limit, and each label gives the magnitude of its own grid line.
TEST(LightcurveMagnitudeLabels, EachLabelNamesItsGridLineUnderUserLimits) {
  struct Case {
    std::vector<Obs> table;
    std::vector<const char*> labels;  // top to bottom
  } cases[] = {
      {{{2450010, 10.5L}, {2450020, 11.5L}, {2450030, 10.63L}}, {"10.5", "11.5"}},
      {{{2450010, -0.5L}, {2450020, 1.9L}}, {"-0.5", " 0.5", " 1.5", " 2.5"}},  // the faintest, 1.9, within
      {{{2450010, 10.5L}, {2450020, 11.7L}}, {"10.5", "11.5", "12.5"}},
  };
  for (const Case& c : cases) {
    plots_test::DefaultSettings();
    ProgramConfig.AutoMagLimits = 'N';
    plots_test::LoadStore(c.table, 2450000, 2450100);
    const std::string dir = plots_test::RunInDir("SHOT page\nESC\n", LightcurveScreen);
    const runner::PaletteImage image = plots_test::Shot(dir, "page");
    ASSERT_EQ(image.width, 640);
    const int span = static_cast<int>(c.labels.size()) - 1;
    std::string why;
    for (int i = 0; i <= span; ++i)
      for (int base : {15, 220})
        EXPECT_TRUE(HasText(image, 16, 180 * i / span + base, c.labels[i], 7, Anchor::Centre, &why)) << why;
  }
}

// A reading over JD 2400000 to 2470000 (71 pages of 1000 days) of a star
// observed from JD 2455000 on: pages 56 and 63 hold the estimates.
class LightcurveWideInterval : public ::testing::Test {
 protected:
  void SetUp() override {
    plots_test::DefaultSettings();
    plots_test::LoadStore({{2455000.5L, 10.0L},
                           {2455350, 10.5L},
                           {2455800, 11.0L},
                           {2462100, 10.2L},
                           {2462300, 12.0L},
                           {2464500, 99}},  // no magnitude, page 65: End stops at the last estimate drawn
                          2400000, 2470000);
  }
  // The title of each shot names its page.
  struct PageShot {
    const char* name;
    const char* pages;  // "56 of 71"
  };
  static void ExpectPages(const std::string& dir, const std::vector<PageShot>& shots) {
    std::string why;
    for (const PageShot& s : shots)
      EXPECT_TRUE(HasText(plots_test::Shot(dir, s.name), 359, 10, std::string("Lightcurve - page ") + s.pages, 7,
                          Anchor::LeftBottom, &why))
          << s.name << ": " << why;
  }
};

TEST_F(LightcurveWideInterval, OpensHomeAndEndOnTheEstimatesAndTheSelectionTakesItsPage) {
  const std::string dir = plots_test::RunInDir(
      "SHOT open\nEND\nSHOT end\nHOME\nSHOT home\nRIGHT\nRIGHT\nRIGHT\nSHOT far\nLEFT\nSHOT back\n"
      "PGDN\nSHOT next\nPGUP\nESC\n",
      LightcurveScreen);
  ExpectPages(dir, {{"open", "56 of 71"},
                    {"end", "63 of 71"},
                    {"home", "56 of 71"},
                    {"far", "63 of 71"},
                    {"back", "56 of 71"},
                    {"next", "57 of 71"}});
  std::string why;
  // The estimates and the selection are on the pages shown.
  const runner::PaletteImage open = plots_test::Shot(dir, "open");
  // 2455350 at x = Trunc(350 * 1.14) + 39, magnitude 10.5 on a scale from 9 to 12.
  for (int x : {437, 438, 439}) EXPECT_EQ(open.At(x, 105), 14) << x;
  EXPECT_TRUE(HasText(open, 339, 425, "= JD 2455000.5000  10.00 v  KTS", 9, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "far"), 339, 425, "= JD 2462100.0000  10.20 v  KTS", 9, Anchor::LeftBottom,
                      &why))
      << why;
}

// Ins goes into the part of the page that holds the selected estimate, or
// the page's first estimate when the selection is elsewhere; Del keeps the
// selected estimate on the page.
TEST_F(LightcurveWideInterval, InsAndDelKeepTheEstimatesInView) {
  const std::string dir = plots_test::RunInDir(
      "RIGHT\nRIGHT\nINS\nSHOT ins\nINS\nSHOT ins2\nDEL\nDEL\nSHOT del\nEND\nINS\nSHOT first\nDEL\nSHOT off\n"
      "HOME\nPGDN\nINS\nSHOT empty\nESC\n",
      LightcurveScreen);
  ExpectPages(dir, {
                       {"ins", "559 of 701"},     // 2455800 on 100-day pages
                       {"ins2", "5581 of 7001"},  // and on 10-day pages, at the left edge
                       {"del", "56 of 71"},
                       {"first", "622 of 701"},  // the selection is on page 56: page 63's first estimate, 2462100
                       {"off", "62 of 71"},      // Del with the selection elsewhere: Page div 10, as ever
                       {"empty", "561 of 701"},  // page 57 holds no estimate: its first part, as ever
                   });
}

}  // namespace
