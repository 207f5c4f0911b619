#include "plots/lightcurve_tools.h"

#include <sys/stat.h>

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/kwee_van_woerden.h"
#include "core/number_text.h"
#include "platform/graphics.h"
#include "plots/lightcurve.h"
#include "shell/console.h"
#include "tests/analysis/fit_fixtures.h"
#include "tests/plots/plot_test_support.h"

using analysis_test::NoisyMinimum;
using plots_test::Anchor;
using plots_test::HasText;

namespace {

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
    // The fraction .3125 is 5/16, exact in binary, so the four printed decimals involve no
    // rounding.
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
  ASSERT_TRUE(plots_test::OpenGraphicsIn(out_dir));
  LightcurveView view;
  EnterLightcurve(view);
  ResetLightcurveTools();
  ASSERT_EQ(view.Magnify, 100);
  const auto tones = [&out_dir] {
    std::vector<std::string> lines;
    for (const std::string& line : runner::ReadLines(out_dir.path + "/tones.log"))
      if (line.find(" 300 1") != std::string::npos) lines.push_back(line);
    return lines.size();
  };
  ASSERT_EQ(view.PageCount, 5);
  auto selected = [] {
    for (size_t i = 0; i < ObservationCount(); ++i)
      if (Observations()[i].Selected) return static_cast<int>(i);
    return -1;
  };
  // The 300 Hz tones so far: one at each end press. A move shows the page
  // of the newly selected observation however far it is; of two pages that
  // hold it (2450020 ends page 2 and starts page 3), the nearer one.
  struct Step {
    uint8_t scan;
    int selected, page;
    size_t tones;
  } steps[] = {
      {KeyCode::Left, 0, 1, 1},       {KeyCode::CtrlLeft, 0, 1, 2},   {KeyCode::CtrlRight, 19, 2, 2},
      {KeyCode::CtrlLeft, 0, 1, 2},   {KeyCode::CtrlRight, 19, 2, 2}, {KeyCode::CtrlRight, 38, 4, 2},
      {KeyCode::CtrlRight, 49, 5, 2}, {KeyCode::Right, 49, 5, 3},     {KeyCode::CtrlRight, 49, 5, 4},
      {KeyCode::Up, 40, 5, 4},        {KeyCode::Down, 49, 5, 4},      {KeyCode::Left, 48, 5, 4},
      {KeyCode::Up, 40, 5, 4},        {KeyCode::Left, 39, 4, 4},      {KeyCode::CtrlLeft, 20, 3, 4},
      {KeyCode::CtrlLeft, 1, 1, 4},   {KeyCode::Right, 2, 1, 4},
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

TEST(PickingObservations, OrdinaryEstimatesOnlyAndNoFixedLimit) {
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
  EXPECT_EQ(PickCount(), 2 + 600 + 1);
  EXPECT_EQ(PickedSlots()[601].time, 2450004);
}

// Five estimates on m = 0.5 (t - 1.5)^2 + 10, with a fainter-than estimate
// and an observation without magnitude among them; 10-day pages from 2450095.
void LoadParabola() {
  // Here t counts days from JD 2450100, so t = 1.25 gives 0.5 * 0.0625 + 10 = 10.03125 and the
  // vertex is at JD 2450101.5. Smaller magnitudes are brighter, which makes it a maximum.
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

// The time of day in seconds of a line of tones.log ("2000-01-01T12:00:01.25 100 1").
double ToneSeconds(const std::string& line) {
  return std::stoi(line.substr(11, 2)) * 3600.0 + std::stoi(line.substr(14, 2)) * 60.0 + std::stod(line.substr(17, 5));
}

TEST(TimingAMaximum, PickFitAndTwoLinesInTheTimingsFile) {
  LoadParabola();
  // The first note is looked at after half a second and after one and a
  // half; the second is ended by a key typed while it shows.
  const std::string dir = plots_test::RunInDir(
      "F2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nSHOT fit\n"
      "F4\nWAIT 5\nSHOT kept\nWAIT 10\nSHOT gone\nF4\nWAIT 2\nSHOT second\nAHEAD RIGHT\nSHOT last\nESC\n",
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
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_LT(ToneSeconds(tones[2]) - ToneSeconds(tones[1]), 0.6) << tones[1] << " / " << tones[2];

  // F4 says what it did, in the notes' place, and the note goes after about
  // a second, leaving the picture as it was.
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "kept"), 324, 35, "Timing 1 kept in MERIDAN.$00", 10, Anchor::Centre, &why))
      << why;
  EXPECT_TRUE(
      HasText(plots_test::Shot(dir, "second"), 324, 35, "Timing 2 kept in MERIDAN.$00", 10, Anchor::Centre, &why))
      << why;
  const runner::PaletteImage gone = plots_test::Shot(dir, "gone");
  int changed = 0;
  for (int y = 0; y < 428; ++y)
    for (int x = 0; x < 640; ++x) changed += gone.At(x, y) != fit.At(x, y);
  EXPECT_EQ(changed, 0);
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
  // Covers both F4 presses: the one before any fit and the one after F3 refused two picks at only
  // two different times.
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

// The points as observations from JD 2450100, with a brighter estimate at
// 2450108 that puts the scale's top at 10 (the selection on the first).
void LoadPoints(const std::vector<PickSlot>& points) {
  std::vector<plots_test::Obs> table;
  for (const PickSlot& p : points) table.push_back({2450100 + p.time, p.magnitude});
  table.push_back({2450108, 11.0L});
  plots_test::LoadStore(table, 2450100, 2450115);
}

// The lightcurve run with the first `picks` estimates picked (F2, RIGHT),
// then `keys`. Returns the run's folder.
std::string PickThen(size_t picks, const std::string& keys) {
  std::string script;
  for (size_t i = 0; i < picks; ++i) script += "F2\nRIGHT\n";
  return plots_test::RunInDir(script + keys, LightcurveScreen);
}

// Eleven noisy points of a flat minimum as observations from JD 2450101.2,
// all picked and fitted: on 10-day pages from 2450100 the minimum falls in
// the upper panel, and its error bar is several pixels wide. A brighter
// estimate later on puts the scale's top at 10, so the points lie low in
// the panel, clear of the texts.
TEST(TimingAMinimum, ResultInTheUpperPanelWithItsErrorBar) {
  plots_test::DefaultSettings();
  const std::vector<PickSlot> points = NoisyMinimum(0, -0.6L, 2);
  LoadPoints(points);
  const std::string dir = PickThen(points.size(), "F3\nSHOT fit\nESC\n");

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

// A symmetric eclipse of 36 estimates from JD 2450101.2, all picked: CTRL-F3
// times it by Kwee and van Woerden, draws it like F3's result, and F4 keeps
// it with the method after the kind mark. Picks of its falling branch only
// give a message and nothing to keep.
TEST(TimingAMinimum, KweeVanWoerdenByCtrlF3) {
  plots_test::DefaultSettings();
  std::vector<PickSlot> points;
  for (int i = 0; i < 36; ++i) {
    const long double t = 1.2L + 0.02L * i, u = (t - 1.537L) / 0.1L;
    points.push_back({t, 11.8L + 0.6L * std::exp(-u * u / 2)});
  }
  LoadPoints(points);
  const std::string dir = PickThen(points.size(), "CTRL-F3\nSHOT fit\nF4\nESC\n");

  ExtremumTiming expected;
  std::string reason;
  ASSERT_TRUE(TimeByKweeVanWoerden(points.data(), static_cast<int>(points.size()), 2450100, expected, reason))
      << reason;
  EXPECT_NEAR(static_cast<double>(expected.Time - 2450101.537L), 0.0, 1e-4);
  const std::vector<std::string> lines = runner::ReadLines(dir + "/MERIDAN.$00");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 23u + 2 + 23 + 2 + 1 + 5 + 1);
  EXPECT_EQ(lines[0].substr(0, 25), ExpText(expected.Time) + "  ");
  long double error = 0;
  ASSERT_TRUE(ParseReal(lines[0].substr(25, 23), error)) << lines[0];
  EXPECT_NEAR(static_cast<double>(error / expected.Error), 1.0, 1e-6);  // the picks' times differ in the last bits
  EXPECT_EQ(lines[0].substr(48), "  m  KvW\r");

  const runner::PaletteImage fit = plots_test::Shot(dir, "fit");
  const int x = static_cast<int>(std::trunc((expected.Time - 2450100) * 570 / 5)) + 39;
  for (int y : {55, 120, 185}) EXPECT_EQ(fit.At(x, y), 12) << y;
  std::string why;
  auto grid = [](int px, int py) { return px == 153 || px == 267 || (py - 15) % 60 == 0; };
  EXPECT_TRUE(HasText(fit, x, 25, "Min (KvW)", 12, Anchor::Centre, &why, grid)) << why;
  EXPECT_TRUE(HasText(fit, x, 35, RealText(expected.Time, 12, 5), 12, Anchor::Centre, &why, grid)) << why;
  EXPECT_TRUE(HasText(fit, x, 45, "\xF1" + RealText(expected.Error, 6, 5), 12, Anchor::Centre, &why, grid)) << why;

  LoadPoints(points);  // the selection back on the first estimate
  const std::string refused = PickThen(14, "CTRL-F3\nSHOT refused\nF4\nESC\n");
  EXPECT_FALSE(runner::Exists(refused + "/MERIDAN.$00"));
  EXPECT_TRUE(HasText(plots_test::Shot(refused, "refused"), 324, 35,
                      "No max/min: the picked obs are not symmetric about one", 12, Anchor::Centre, &why))
      << why;
}

TEST(TimingAMaximum, UnwritableTimingsFileGivesAMessageAndTheScreenGoesOn) {
  LoadParabola();
  const runner::TempDir temp;
  const std::string& dir = temp.path;
  // A directory with the file's name makes opening it for writing fail whatever the user's
  // permissions.
  ASSERT_EQ(::mkdir((dir + "/MERIDAN.$00").c_str(), 0755), 0);
  plots_test::RunInDir("F2\nRIGHT\nRIGHT\nF2\nRIGHT\nF2\nF3\nF4\nSHOT failed\nPGDN\nESC\n", LightcurveScreen, dir);
  std::string why;
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "failed"), 324, 35, "Cannot write MERIDAN.$00: timing not saved", 12,
                      Anchor::Centre, &why))
      << why;
  // The 100 Hz tone confirms a save, so a failed one must not sound it.
  for (const std::string& line : runner::ReadLines(dir + "/tones.log")) EXPECT_EQ(line.find(" 100 "), std::string::npos);
}

TEST(IgnoringAnObservation, CountsOnceAndOnlyWithIdentificationOn) {
  LoadParabola();
  const int32_t numeric = ObsList.NumericCount;
  // F1 turns identification off, and CTRL-F1 then has to leave the store alone. The next run uses
  // the same store without reloading it and starts with identification on again.
  std::string dir = plots_test::RunInDir("F1\nCTRL-F1\nESC\n", LightcurveScreen);
  EXPECT_EQ(ObsList.NumericCount, numeric);
  EXPECT_EQ(Observations()[0].Magnitude, 10.125L);

  dir = plots_test::RunInDir("CTRL-F1\nCTRL-F1\nSHOT ignored\nESC\n", LightcurveScreen);
  // The second CTRL-F1 finds the magnitude already gone and must not lower the count again.
  EXPECT_EQ(ObsList.NumericCount, numeric - 1);
  EXPECT_EQ(Observations()[0].Magnitude, NoMagnitude);
  // The neighbour keeps its value, so ignoring an observation does not pass the second press on to
  // the next one.
  EXPECT_EQ(Observations()[1].Magnitude, -13.0L);
  // An observation without magnitude is not drawn, so it is neither marked
  // nor named: the identification line stays clear.
  const runner::PaletteImage image = plots_test::Shot(dir, "ignored");
  EXPECT_EQ(plots_test::PixelsNot(image, 328, 415, 639, 426, 0), 0);
}

}  // namespace

namespace {

// The parabola's page (10-day pages from 2450095) with one more estimate on
// it, in the upper panel, and one on page 2.
void LoadParabolaAndNeighbours() {
  plots_test::DefaultSettings();
  plots_test::LoadStore({{2450099.5L, 12.0L},  // t = -0.5 on the parabola
                         {2450101.0L, 10.125L},
                         {2450101.1L, -13.0L},
                         {2450101.25L, 10.03125L},
                         {2450101.5L, 10.0L},
                         {2450101.6L, 99},
                         {2450101.75L, 10.03125L},
                         {2450102.0L, 10.125L},
                         {2450108.0L, 10.5L}},  // page 2
                        2450095, 2450110);
}

TEST(PickingAPage, F6PicksEveryOrdinaryEstimateOfThePageInBothPanels) {
  LoadParabolaAndNeighbours();
  std::string dir = plots_test::RunInDir("F6\nSHOT picked\nESC\n", LightcurveScreen);
  const long double want[] = {2450099.5L, 2450101.0L, 2450101.25L, 2450101.5L, 2450101.75L, 2450102.0L};
  ASSERT_EQ(PickCount(), 7);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PickedSlots()[i].time, want[i]) << i;
  std::string why;
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "picked"), 324, 35, "6 obs of this page picked, 6 in all", 10,
                      Anchor::Centre, &why))
      << why;

  // Added to what F2 picked; then fitted and kept like any picks.
  LoadParabolaAndNeighbours();
  dir = plots_test::RunInDir("F2\nF6\nF3\nF4\nESC\n", LightcurveScreen);
  const std::vector<std::string> lines = runner::ReadLines(dir + "/MERIDAN.$00");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 25), " 2.45010150000000E+0006  ");
  EXPECT_EQ(lines[0].substr(48), "  M\r");
}

// 520 estimates on one page, the last 20 of them fainter than the parabola
// through the others: F6 and F3 fit them all.
TEST(PickingAPage, AFitTakesEveryPickBeyondFiveHundred) {
  plots_test::DefaultSettings();
  std::vector<plots_test::Obs> table;
  std::vector<PickSlot> slots;
  for (int i = 0; i < 520; ++i) {
    const long double t = 1 + 8.0L * i / 519;
    const long double m = 0.1L * (t - 4) * (t - 4) + 10 + (i >= 500 ? 0.3L : 0);
    table.push_back({2450100 + t, m});
    slots.push_back({table.back().jd - 2450100, m});  // as the fit counts them from its origin
  }
  plots_test::LoadStore(table, 2450100, 2450115);
  const std::string dir = plots_test::RunInDir("F6\nF3\nF4\nESC\n", LightcurveScreen);
  ExtremumTiming all, first_500;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(slots.data(), 520, 2450100, all, reason)) << reason;
  ASSERT_TRUE(TimeExtremum(slots.data(), 500, 2450100, first_500, reason)) << reason;
  ASSERT_NE(TimingLine(all), TimingLine(first_500));
  const std::vector<std::string> lines = runner::ReadLines(dir + "/MERIDAN.$00");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0] + "\n", TimingLine(all));
}

// A fitted time near the left or right edge of the upper panel, or before
// it: the label stays inside the frame, clear of the magnitude labels, and
// the line at the time is drawn only inside the panel.
TEST(TimingAMaximum, TheFittedLabelStaysInsideTheFrame) {
  struct Case {
    long double vertex;  // days after 2450095, the page's start
    int label_column;
    int line_column;  // -1: off the panel
  } cases[] = {
      {0.05L, 40 + 52, 39 + 5},     // centred on its column the label would start at -8
      {4.95L, 609 - 52, 39 + 564},  // and end at 655
      {-0.3L, 40 + 52, -1},         // before the page
  };
  for (const Case& c : cases) {
    plots_test::DefaultSettings();
    std::vector<plots_test::Obs> table;
    std::vector<PickSlot> slots;
    for (int i = 0; i < 4; ++i) {
      const long double t = c.vertex + (c.vertex > 2 ? -1.5L : 0.5L) + 0.5L * i;
      table.push_back({2450095 + t, 0.5L * (t - c.vertex) * (t - c.vertex) + 10});
      slots.push_back({t, table.back().magnitude});
    }
    // On page 2: the scale runs from 8 to 13, its grid rows (15, 51, ...) and
    // the points clear of the label's rows.
    table.push_back({2450108, 9.0L});
    plots_test::LoadStore(table, 2450095, 2450110);
    const std::string dir =
        plots_test::RunInDir("F2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nSHOT fit\nESC\n", LightcurveScreen);
    ExtremumTiming want;
    std::string reason;
    ASSERT_TRUE(TimeExtremum(slots.data(), 4, 2450095, want, reason)) << reason;
    const runner::PaletteImage fit = plots_test::Shot(dir, "fit");
    ASSERT_EQ(fit.width, 640);
    const std::string what = "vertex " + std::to_string(static_cast<double>(c.vertex));
    std::string why;
    EXPECT_TRUE(HasText(fit, c.label_column, 25, "Max", 12, Anchor::Centre, &why)) << what << ": " << why;
    EXPECT_TRUE(HasText(fit, c.label_column, 35, RealText(want.Time, 12, 5), 12, Anchor::Centre, &why))
        << what << ": " << why;
    EXPECT_TRUE(HasText(fit, c.label_column, 45, "\xF1" "0.00000", 12, Anchor::Centre, &why)) << what << ": " << why;
    // Nothing light red left of the frame or right of it.
    EXPECT_EQ(plots_test::PixelsNot(fit, 0, 0, 38, 427, 12), 39 * 428) << what;
    EXPECT_EQ(plots_test::PixelsNot(fit, 610, 0, 639, 427, 12), 30 * 428) << what;
    if (c.line_column >= 0) {
      for (int y : {55, 120, 185}) EXPECT_EQ(fit.At(c.line_column, y), 12) << what << " row " << y;
    }
  }
}

}  // namespace
