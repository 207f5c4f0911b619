#include "plots/lightcurve_tools.h"

#include <sys/stat.h>

#include <cmath>
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "shell/console.h"
#include "shell/number_text.h"
#include "tests/plots/plot_test_support.h"

using plots_test::Anchor;
using plots_test::HasText;

namespace {

std::vector<PickSlot> ExactParabola() {
  std::vector<PickSlot> slots;
  for (long double t : {1.0L, 1.25L, 1.5L, 1.75L, 2.0L}) slots.push_back({t, 0.5L * (t - 1.5L) * (t - 1.5L) + 10});
  return slots;
}

TEST(FitQuadratic, FivePointsOnAParabola) {
  const std::vector<PickSlot> slots = ExactParabola();
  const QuadraticFit fit = FitQuadratic(slots.data(), 5);
  EXPECT_NEAR(static_cast<double>(fit.A), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.B), -1.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.C), 11.125, 1e-15);
  EXPECT_EQ(fit.n, 5);

  ExtremumTiming timing;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(slots.data(), 5, 2450100, timing, reason)) << reason;
  EXPECT_NEAR(static_cast<double>(timing.Time - 2450101.5L), 0.0, 1e-12);
  EXPECT_EQ(timing.Kind, 'M');
  EXPECT_TRUE(timing.ErrorKnown);
  EXPECT_LT(timing.Error, 1e-9L);  // the points lie exactly on the parabola
}

// A least-squares parabola solved by Gauss-Jordan elimination, and the
// standard error of its vertex by numerical differentiation.
struct Reference {
  long double time, error;
};

Reference ReferenceFit(const std::vector<PickSlot>& slots) {
  long double m[3][7] = {};  // normal matrix | right-hand side | identity
  for (const PickSlot& s : slots) {
    const long double row[3] = {s.time * s.time, s.time, 1};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
      m[i][3] += row[i] * s.magnitude;
    }
  }
  for (int i = 0; i < 3; ++i) m[i][4 + i] = 1;
  for (int col = 0; col < 3; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 3; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    for (int k = 0; k < 7; ++k) std::swap(m[col][k], m[pivot][k]);
    const long double p = m[col][col];
    for (int k = 0; k < 7; ++k) m[col][k] /= p;
    for (int r = 0; r < 3; ++r) {
      if (r == col) continue;
      const long double f = m[r][col];
      for (int k = 0; k < 7; ++k) m[r][k] -= f * m[col][k];
    }
  }
  const long double a = m[0][3], b = m[1][3], c = m[2][3];
  long double rss = 0;
  for (const PickSlot& s : slots) {
    const long double r = s.magnitude - (a * s.time * s.time + b * s.time + c);
    rss += r * r;
  }
  const long double s2 = rss / (static_cast<long double>(slots.size()) - 3);
  auto vertex = [](long double aa, long double bb) { return -bb / (2 * aa); };
  const long double h = 1e-6L;
  const long double da = (vertex(a + h, b) - vertex(a - h, b)) / (2 * h);
  const long double db = (vertex(a, b + h) - vertex(a, b - h)) / (2 * h);
  const long double variance = s2 * (da * da * m[0][4] + 2 * da * db * m[0][5] + db * db * m[1][5]);
  return {vertex(a, b), std::sqrt(variance)};
}

std::vector<PickSlot> NoisyMinimum(long double shift, long double curvature = -1.8L, long double noise_scale = 1) {
  const long double noise[] = {0.04L, -0.03L, 0.05L, -0.06L, 0.02L, 0.0L, -0.04L, 0.07L, -0.02L, 0.03L, -0.05L};
  std::vector<PickSlot> slots;
  for (int i = 0; i < 11; ++i) {
    const long double t = 1.2L + 0.1L * i;
    slots.push_back({t, curvature * (t - 1.63L) * (t - 1.63L) + 12.4L + noise_scale * noise[i] + shift});
  }
  return slots;
}

TEST(FitQuadratic, NoisyMinimumMatchesAnIndependentSolution) {
  const std::vector<PickSlot> slots = NoisyMinimum(0);
  const Reference expected = ReferenceFit(slots);
  ExtremumTiming timing;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(slots.data(), static_cast<int>(slots.size()), 2450000, timing, reason)) << reason;
  EXPECT_EQ(timing.Kind, 'm');
  EXPECT_NEAR(static_cast<double>(timing.Time - 2450000 - expected.time), 0.0, 1e-12);
  EXPECT_GT(timing.Error, 0.001L);
  EXPECT_NEAR(static_cast<double>(timing.Error / expected.error), 1.0, 1e-6);

  // Shifting every magnitude by a constant changes neither the time nor its error.
  const std::vector<PickSlot> shifted = NoisyMinimum(3.5L);
  ExtremumTiming moved;
  ASSERT_TRUE(TimeExtremum(shifted.data(), static_cast<int>(shifted.size()), 2450000, moved, reason));
  EXPECT_NEAR(static_cast<double>(moved.Time - timing.Time), 0.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(moved.Error - timing.Error), 0.0, 1e-9);
}

TEST(FitQuadratic, PointsThatGiveNoVertexAreRefused) {
  struct Case {
    const char* name;
    std::vector<PickSlot> slots;
  } cases[] = {
      {"none", {}},
      {"two points", {{1.0L, 10}, {1.5L, 11}}},
      {"two times", {{1.0L, 10}, {1.0L, 10.5L}, {1.5L, 11}, {1.5L, 11.2L}}},
      {"straight line", {{1.0L, 10}, {1.5L, 10.5L}, {2.0L, 11}, {2.5L, 11.5L}}},
  };
  for (const Case& c : cases) {
    ExtremumTiming timing;
    std::string reason;
    EXPECT_FALSE(TimeExtremum(c.slots.data(), static_cast<int>(c.slots.size()), 2450000, timing, reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
  }
  // Three points fit exactly: a time, but no error to estimate.
  const std::vector<PickSlot> three = {{1.0L, 10.5L}, {1.5L, 10}, {2.0L, 10.5L}};
  ExtremumTiming timing;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(three.data(), 3, 2450000, timing, reason)) << reason;
  EXPECT_NEAR(static_cast<double>(timing.Time - 2450001.5L), 0.0, 1e-12);
  EXPECT_FALSE(timing.ErrorKnown);
  EXPECT_EQ(timing.Error, 0);
}

TEST(TimingsFile, LineFormat) {
  ExtremumTiming timing;
  timing.Time = 2450101.5L;
  timing.Error = 0.0123L;
  timing.Kind = 'm';
  EXPECT_EQ(TimingLine(timing), " 2.45010150000000E+0006   1.23000000000000E-0002  m\r\n");
}

TEST(Identification, TextOfEachKindOfMagnitude) {
  struct Case {
    long double magnitude;
    char mark;
    const char* observer;
    const char* text;
  } cases[] = {
      {13.8L, 'v', "KTS", "= JD 2450101.3125  13.80 v  KTS"},
      {-14.2L, ' ', "KTS", "= JD 2450101.3125 <14.20    KTS"},
      {99, 'v', "KTS", "= JD 2450101.3125 ??   v  KTS"},
      {-1.5L, 'v', "ABCDEFGHIJ", "= JD 2450101.3125  -1.50 v  ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    ObsRecord r;
    r.ObsJD = 2450101.3125L;
    r.Magnitude = c.magnitude;
    r.Mark = c.mark;
    std::snprintf(r.Observer, sizeof r.Observer, "%s", c.observer);
    EXPECT_EQ(IdentificationText(r), c.text);
  }
}

// Daily observations 2450000 to 2450049: 10-day pages at 100x, 5 pages.
TEST(MovingTheSelection, StepsPagesAndEnds) {
  plots_test::DefaultSettings();
  std::vector<plots_test::Obs> table;
  for (int i = 0; i < 50; ++i) table.push_back({2450000.0L + i, 10.0L + (i % 3) * 0.1L});
  plots_test::LoadStore(table, 2450000, 2450049);
  const runner::TempDir out_dir;
  platform::headless::Options options;
  options.out_dir = out_dir.path;
  platform::headless::StartForTest("", options);
  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  LightcurveView view;
  EnterLightcurve(view);
  ResetLightcurveTools();
  ASSERT_EQ(view.Magnify, 100);
  const auto tones = [&options] {
    std::vector<std::string> lines;
    for (const std::string& line : runner::ReadLines(options.out_dir + "/tones.log"))
      if (line.find(" 300 1") != std::string::npos) lines.push_back(line);
    return lines.size();
  };
  ASSERT_EQ(view.PageCount, 5);
  auto selected = [] {
    for (size_t i = 0; i < ObservationCount(); ++i)
      if (Observations()[i].Selected) return static_cast<int>(i);
    return -1;
  };
  // The 300 Hz tones so far: one at each end press.
  struct Step {
    uint8_t scan;
    int selected, page;
    size_t tones;
  } steps[] = {
      {KeyCode::Left, 0, 1, 1},       {KeyCode::CtrlLeft, 0, 1, 2},   {KeyCode::CtrlRight, 19, 2, 2},
      {KeyCode::CtrlRight, 38, 3, 2}, {KeyCode::CtrlRight, 49, 3, 2}, {KeyCode::Right, 49, 3, 3},
      {KeyCode::CtrlRight, 49, 3, 4}, {KeyCode::Up, 20, 3, 4},        {KeyCode::Down, 29, 3, 4},
      {KeyCode::Left, 28, 3, 4},      {KeyCode::Up, 20, 3, 4},        {KeyCode::Left, 19, 2, 4},
      {KeyCode::CtrlLeft, 0, 2, 4},   {KeyCode::Right, 1, 2, 4},
  };
  for (const Step& s : steps) {
    LightcurveToolKey(view, s.scan);
    UpdatePage(view);
    EXPECT_EQ(selected(), s.selected) << int(s.scan);
    EXPECT_EQ(view.Page, s.page) << int(s.scan);
    EXPECT_EQ(tones(), s.tones) << int(s.scan);
  }
  platform::CloseGraphics();
}

TEST(PickingObservations, OrdinaryEstimatesOnlyAndAtMost500) {
  plots_test::DefaultSettings();
  plots_test::LoadStore({{2450001, 10.5L}, {2450002, -13.0L}, {2450003, 99}, {2450004, 0.0L}}, 2450000, 2450010);
  const runner::TempDir out_dir;
  platform::headless::Options options;
  options.out_dir = out_dir.path;
  platform::headless::StartForTest("", options);
  LightcurveView view;
  EnterLightcurve(view);
  ResetLightcurveTools();
  for (int i = 0; i < 4; ++i) {
    LightcurveToolKey(view, KeyCode::F2);
    LightcurveToolKey(view, KeyCode::Right);
  }
  ASSERT_EQ(PickCount(), 3);  // the negative estimate and the one without magnitude add nothing
  EXPECT_EQ(PickedSlots()[0].time, 2450001);
  EXPECT_EQ(PickedSlots()[1].time, 2450004);  // magnitude 0.0 is an estimate like any other
  EXPECT_EQ(PickedSlots()[1].magnitude, 0);
  for (int i = 0; i < 600; ++i) LightcurveToolKey(view, KeyCode::F2);
  EXPECT_EQ(PickCount(), kPickSlots + 1);
  EXPECT_EQ(PickedSlots()[kPickSlots - 1].time, 2450004);
}

// Five estimates on m = 0.5 (t - 1.5)^2 + 10, with a fainter-than estimate
// and an observation without magnitude among them; 10-day pages from 2450095.
void LoadParabola() {
  plots_test::DefaultSettings();
  plots_test::LoadStore({{2450101.0L, 10.125L},
                         {2450101.1L, -13.0L},
                         {2450101.25L, 10.03125L},
                         {2450101.5L, 10.0L},
                         {2450101.6L, 99},
                         {2450101.75L, 10.03125L},
                         {2450102.0L, 10.125L}},
                        2450095, 2450110);
}

TEST(TimingAMaximum, PickFitAndTwoLinesInTheTimingsFile) {
  LoadParabola();
  const std::string dir = plots_test::RunInDir(
      "F2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nSHOT fit\nF4\nF4\nRIGHT\nSHOT last\nESC\n",
      LightcurveScreen);
  const std::vector<std::string> lines = runner::ReadLines(dir + "/MERIDAN.$00");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
  ASSERT_EQ(lines[0].size(), 23u + 2 + 23 + 2 + 1 + 1);
  EXPECT_EQ(lines[0].substr(0, 25), " 2.45010150000000E+0006  ");
  long double error = 1;
  ASSERT_TRUE(ParseReal(lines[0].substr(25, 23), error)) << lines[0];
  EXPECT_LT(error, 1e-9L);
  EXPECT_EQ(lines[0].substr(48), "  M\r");

  // The result in the lower panel: t = 6.5 days, x = Trunc(1.5 * 570 / 5) + 39.
  const runner::PaletteImage fit = plots_test::Shot(dir, "fit");
  std::string why;
  EXPECT_TRUE(HasText(fit, 210, 230, "Max", 12, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(fit, 210, 240, "2450101.50000", 12, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(fit, 210, 250, "\xF1" "0.00000", 12, Anchor::Centre, &why)) << why;
  for (int y : {261, 300, 399}) EXPECT_EQ(fit.At(210, y), 12) << y;

  // Right on the last observation sounds 300 Hz; the last one stays identified.
  const std::vector<std::string> tones = runner::ReadLines(dir + "/tones.log");
  int tone_100 = 0, tone_300 = 0;
  for (const std::string& line : tones) {
    tone_100 += line.find(" 100 1") != std::string::npos;
    tone_300 += line.find(" 300 1") != std::string::npos;
  }
  EXPECT_EQ(tone_100, 2);
  EXPECT_EQ(tone_300, 1);
  const runner::PaletteImage last = plots_test::Shot(dir, "last");
  EXPECT_TRUE(HasText(last, 339, 425, "= JD 2450102.0000  10.13 v  KTS", 9, Anchor::LeftBottom, &why)) << why;
  // F4 and a move on the same page redraw over the picture: the result stays.
  EXPECT_TRUE(HasText(last, 210, 230, "Max", 12, Anchor::Centre, &why)) << why;
  for (int y : {261, 300, 399}) EXPECT_EQ(last.At(210, y), 12) << y;
}

TEST(TimingAMaximum, NoTimingWithoutAFitAndAFailedFitLeavesNone) {
  LoadParabola();
  const std::string dir =
      plots_test::RunInDir("F4\nSHOT nofit\nF2\nRIGHT\nRIGHT\nF2\nF3\nSHOT twopoints\nF4\nESC\n", LightcurveScreen);
  EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$00"));
  std::string why;
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "nofit"), 324, 35, "No max/min found yet: pick obs (F2) and press F3", 12,
                      Anchor::Centre, &why))
      << why;
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "twopoints"), 324, 35, "Pick obs at 3 or more different times (F2)", 12,
                      Anchor::Centre, &why))
      << why;
  EXPECT_EQ(PickCount(), 3);  // the two picks stay for more to be added
}

// Eleven noisy points of a flat minimum as observations from JD 2450101.2,
// all picked and fitted: on 10-day pages from 2450100 the minimum falls in
// the upper panel, and its error bar is several pixels wide. A brighter
// estimate later on puts the scale's top at 10, so the points lie low in
// the panel, clear of the texts.
TEST(TimingAMinimum, ResultInTheUpperPanelWithItsErrorBar) {
  plots_test::DefaultSettings();
  const std::vector<PickSlot> points = NoisyMinimum(0, -0.6L, 2);
  std::vector<plots_test::Obs> table;
  for (const PickSlot& p : points) table.push_back({2450100 + p.time, p.magnitude});
  table.push_back({2450108, 11.0L});
  plots_test::LoadStore(table, 2450100, 2450115);
  std::string script;
  for (size_t i = 0; i < points.size(); ++i) script += "F2\nRIGHT\n";
  const std::string dir = plots_test::RunInDir(script + "F3\nSHOT fit\nESC\n", LightcurveScreen);

  ExtremumTiming expected;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(points.data(), static_cast<int>(points.size()), 2450100, expected, reason)) << reason;
  auto column = [](long double jd) { return static_cast<int>(std::trunc((jd - 2450100) * 570 / 5)) + 39; };
  const int x = column(expected.Time);
  const int early = column(expected.Time - expected.Error), late = column(expected.Time + expected.Error);
  ASSERT_GE(late - early, 4);

  const runner::PaletteImage fit = plots_test::Shot(dir, "fit");
  ASSERT_EQ(fit.width, 640);
  EXPECT_EQ(plots_test::PixelsNot(fit, early, 175, late, 175, 12), 0);  // the bar
  EXPECT_EQ(plots_test::PixelsNot(fit, early, 170, early, 180, 12), 0);  // its end ticks
  EXPECT_EQ(plots_test::PixelsNot(fit, late, 170, late, 180, 12), 0);
  EXPECT_NE(fit.At(early, 169), 12);
  EXPECT_NE(fit.At(late, 181), 12);
  for (int y : {55, 120, 185, 194}) EXPECT_EQ(fit.At(x, y), 12) << y;  // the line at the time, under the border
  EXPECT_NE(fit.At(x, 54), 12);
  EXPECT_EQ(plots_test::PixelsNot(fit, 39, 220, 609, 400, 12), 181 * 571);  // nothing in the lower panel
  std::string why;
  auto grid = [](int px, int py) { return px == 153 || px == 267 || (py - 15) % 60 == 0; };
  EXPECT_TRUE(HasText(fit, x, 25, "Min", 12, Anchor::Centre, &why, grid)) << why;
  EXPECT_TRUE(HasText(fit, x, 35, RealText(expected.Time, 12, 5), 12, Anchor::Centre, &why, grid)) << why;
  EXPECT_TRUE(HasText(fit, x, 45, "\xF1" + RealText(expected.Error, 6, 5), 12, Anchor::Centre, &why, grid)) << why;
}

TEST(TimingAMaximum, UnwritableTimingsFileGivesAMessageAndTheScreenGoesOn) {
  LoadParabola();
  const runner::TempDir temp;
  const std::string& dir = temp.path;
  ASSERT_EQ(::mkdir((dir + "/MERIDAN.$00").c_str(), 0755), 0);
  plots_test::RunInDir("F2\nRIGHT\nRIGHT\nF2\nRIGHT\nF2\nF3\nF4\nSHOT failed\nPGDN\nESC\n", LightcurveScreen, dir);
  std::string why;
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "failed"), 324, 35, "Cannot write MERIDAN.$00: timing not saved", 12,
                      Anchor::Centre, &why))
      << why;
  for (const std::string& line : runner::ReadLines(dir + "/tones.log")) EXPECT_EQ(line.find(" 100 "), std::string::npos);
}

TEST(IgnoringAnObservation, CountsOnceAndOnlyWithIdentificationOn) {
  LoadParabola();
  const int32_t numeric = ObsList.NumericCount;
  std::string dir = plots_test::RunInDir("F1\nCTRL-F1\nESC\n", LightcurveScreen);
  EXPECT_EQ(ObsList.NumericCount, numeric);
  EXPECT_EQ(Observations()[0].Magnitude, 10.125L);

  dir = plots_test::RunInDir("CTRL-F1\nCTRL-F1\nSHOT ignored\nESC\n", LightcurveScreen);
  EXPECT_EQ(ObsList.NumericCount, numeric - 1);
  EXPECT_EQ(Observations()[0].Magnitude, NoMagnitude);
  EXPECT_EQ(Observations()[1].Magnitude, -13.0L);
  // An observation without magnitude is not drawn, so it is neither marked
  // nor named: the identification line stays clear.
  const runner::PaletteImage image = plots_test::Shot(dir, "ignored");
  EXPECT_EQ(plots_test::PixelsNot(image, 328, 415, 639, 426, 0), 0);
}

}  // namespace
