// The phase plot and the O-C diagram through the whole program: observations
// read with F2, F4 with an epoch and a period, F5 before and after a timing
// made on the lightcurve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/config.h"
#include "tests/support/runner.h"
#include "tests/support/ss_cyg_peak.h"

namespace {

ConfigRecord Settings() {
  ConfigRecord config;
  config.AlwaysHeliocentric = 'N';
  return config;
}

std::string DeltaCep() { return runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/observations/DELCEP.RAW"); }

int LowerPanelPixelsOf(const runner::PaletteImage& image, int colour) {
  int count = 0;
  for (int y = 221; y <= 399; ++y)
    for (int x = 40; x <= 608; ++x) count += image.At(x, y) == colour;
  return count;
}

// 300 estimates of delta Cep over six cycles fill every bin of the mean
// curve; without timings F5 says so and goes back to the menu.
TEST(PhaseAndOcRun, DeltaCepFoldedOnItsPeriodAndNoTimingsYet) {
  const runner::Result run = runner::RunScript(
      "F2\nLINE DELCEP.RAW\nDOWN\nENTER\nLINE del cep\nLINE J\nLINE 2450000\nLINE 2450034\nLINE N\n"
      "F4\nLINE 2450000.0\nLINE 5.366\nSHOT phase\nESC\nF5\nSCREEN nooc\nWAIT 25\nSCREEN menu\nALT-X\n",
      {{"DELCEP.RAW", DeltaCep()}, {"MERIDAN.CFG", ConfigFileText(Settings())}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  runner::PaletteImage phase;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/phase.png", phase));
  ASSERT_EQ(phase.width, 640);
  // A square in every bin (grid dots may cover a pixel of one).
  for (int k = 0; k < 20; ++k) {
    const int x = static_cast<int>((k + 0.5) / 20 * 570) + 39;
    int lit = 0;
    for (int y = 221; y <= 399; ++y)
      for (int dx = -1; dx <= 1; ++dx) lit += phase.At(x + dx, y) == 9;
    EXPECT_GE(lit, 7) << "bin " << k;
  }
  EXPECT_LE(LowerPanelPixelsOf(phase, 9), 20 * 8);
  EXPECT_EQ(LowerPanelPixelsOf(phase, 14), 0);      // no estimate in the lower panel...
  int upper_estimates = 0;
  for (int y = 16; y <= 194; ++y)
    for (int x = 40; x <= 608; ++x) upper_estimates += phase.At(x, y) == 14;
  EXPECT_GT(upper_estimates, 300);  // ...but the symbols of the upper one

  const std::vector<std::string> nooc = runner::ScreenText(run, "nooc");
  ASSERT_EQ(nooc.size(), 25u);
  EXPECT_EQ(nooc[2].substr(0, 49), "   Observed-Calculated epoch analysis for DEL CEP");
  EXPECT_EQ(nooc[4].substr(0, 61), "Lightcurve has not been analysed yet - no O-C data available!");
  const std::vector<std::string> menu = runner::ScreenText(run, "menu");
  ASSERT_EQ(menu.size(), 25u);
  EXPECT_NE(menu[1].find("Main Menu"), std::string::npos);
}

// A maximum timed on the lightcurve (F2 on five estimates, F3, F4) is the
// one timing of the O-C diagram: one cycle, one page, its epoch.
TEST(PhaseAndOcRun, ATimingFromTheLightcurveIsTheEpochOfTheOcDiagram) {
  const runner::Result run = runner::RunScript(
      "F2\nLINE PEAK.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2451095\nLINE 2451110\nLINE N\n"
      "F3\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nF4\nESC\n"
      "F5\nLINE 5\nSCREEN oc\nWAIT 25\nSHOT diagram\nESC\nALT-X\n",
      {{"PEAK.TXT", runner::kSsCygPeak}, {"MERIDAN.CFG", ConfigFileText(Settings())}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> oc = runner::ScreenText(run, "oc");
  ASSERT_EQ(oc.size(), 25u);
  EXPECT_EQ(oc[8].substr(0, 25), "Assumed period (days) ? 5");
  EXPECT_EQ(oc[10].substr(0, 31), "The O-C data covers  1 periods.");
  EXPECT_EQ(oc[11].substr(0, 29), "The epoch is JD 2451101.00000");
  runner::PaletteImage diagram;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/diagram.png", diagram));
  ASSERT_EQ(diagram.width, 640);
  // The epoch's circle, a maximum, on the frame's left edge at O-C 0, and
  // no other circle.
  EXPECT_EQ(diagram.At(62, 200), 12);
  EXPECT_EQ(diagram.At(59, 203), 12);
  EXPECT_EQ(diagram.At(59, 197), 12);
  int circles = 0, epoch_circle = 0;
  for (int y = 0; y < 428; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool coloured = diagram.At(x, y) == 9 || diagram.At(x, y) == 12;
      circles += coloured;
      epoch_circle += coloured && std::abs(x - 59) <= 3 && std::abs(y - 200) <= 3;
    }
  EXPECT_GT(epoch_circle, 8);
  EXPECT_EQ(circles, epoch_circle);
}

// Four maxima of delta Cep timed on the real estimates through the
// lightcurve: the estimates within 1.2 days of each maximum picked with F2,
// fitted with F3 and kept with F4. The O-C diagram against 5.366 days has
// the first as its epoch and the others near their calculated times.
TEST(PhaseAndOcRun, FourMaximaOfDeltaCepTimedOnTheLightcurve) {
  const std::string raw = DeltaCep();
  std::vector<long double> times;
  for (size_t at = 0; at + 42 <= raw.size(); at = raw.find('\n', at) + 1) times.push_back(std::stold(raw.substr(at + 30, 12)));
  ASSERT_EQ(times.size(), 300u);
  const long double period = 5.366L, first = 2450000.94L;  // from the mean curve of the whole season
  std::string keys;
  size_t selected = 0;
  for (int cycle = 0; cycle < 4; ++cycle) {
    std::vector<size_t> around;
    for (size_t i = 0; i < times.size(); ++i)
      if (std::fabs(times[i] - (first + cycle * period)) <= 1.2L) around.push_back(i);
    ASSERT_GT(around.size(), 20u);
    for (size_t i = selected; i < around.front(); ++i) keys += "RIGHT\n";
    for (size_t i = around.front(); i <= around.back(); ++i) keys += i < around.back() ? "F2\nRIGHT\n" : "F2\n";
    selected = around.back();
    keys += "F3\nF4\n";
  }
  const runner::Result run = runner::RunScript(
      "F2\nLINE DELCEP.RAW\nDOWN\nENTER\nLINE del cep\nLINE J\nLINE 2450000\nLINE 2450034\nLINE N\nF3\n" + keys +
          "ESC\nF5\nLINE 5.366\nSCREEN oc\nWAIT 25\nSHOT diagram\nESC\nALT-X\n",
      {{"DELCEP.RAW", raw}, {"MERIDAN.CFG", ConfigFileText(Settings())}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> oc = runner::ScreenText(run, "oc");
  ASSERT_EQ(oc.size(), 25u);
  // The last maximum lies about three periods after the first: 3 or 4
  // periods covered as it comes early or late.
  EXPECT_TRUE(oc[10].substr(0, 31) == "The O-C data covers  3 periods." ||
              oc[10].substr(0, 31) == "The O-C data covers  4 periods.")
      << oc[10];
  ASSERT_EQ(oc[11].substr(0, 16), "The epoch is JD ");
  const long double epoch = std::stold(oc[11].substr(16, 13));
  EXPECT_LT(std::fabs(epoch - first), 0.5L) << oc[11];

  // Cycles 0 to 3 each as a light-red circle in its column, within half a
  // day (100 rows) of the middle row; cycle 0's on the frame's left edge.
  runner::PaletteImage diagram;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/diagram.png", diagram));
  ASSERT_EQ(diagram.width, 640);
  for (int cycle = 0; cycle <= 3; ++cycle) {
    const int x = 59 + cycle * 550 / 30;
    int red = 0;
    for (int y = 100; y <= 300; ++y)
      for (int dx = -3; dx <= 3; ++dx) red += diagram.At(x + dx, y) == 12;
    EXPECT_GT(red, 8) << "cycle " << cycle;
  }
  int red = 0;
  for (int y = 26; y < 375; ++y)
    for (int x = 56; x < 609; ++x) red += diagram.At(x, y) == 12;
  int near_columns = 0;
  for (int cycle = 0; cycle <= 3; ++cycle)
    for (int y = 26; y < 375; ++y)
      for (int dx = -3; dx <= 3; ++dx) near_columns += diagram.At(59 + cycle * 550 / 30 + dx, y) == 12;
  EXPECT_EQ(red, near_columns);  // no other circle
}

}  // namespace
