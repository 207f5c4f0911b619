// The ephemeris of the O-C diagram through the whole program on real AAVSO
// data: the maxima of delta Cep (3,072 visual estimates over 1,000 days)
// timed one by one on the lightcurve (F2 on the estimates within 1.2 days of
// each predicted maximum, F3, F4), the O-C diagram against 5.366 days, its
// F1 panel, and F3 taking the corrected period.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "tests/plots/plot_test_support.h"
#include "tests/support/runner.h"

namespace {

using plots_test::Anchor;

// The period of the text "Assumed period = P days" at (359, 425), read to
// its four decimals among the candidates from `low` up; -1 when none fits.
long double ShownPeriod(const runner::PaletteImage& image, long double low, int candidates) {
  for (int k = 0; k < candidates; ++k) {
    const long double period = low + k / 10000.0L;
    if (plots_test::HasText(image, 359, 425, "Assumed period = " + RealText(period, 7, 4) + " days", 7,
                            Anchor::LeftBottom))
      return period;
  }
  return -1;
}

TEST(OcEphemerisRun, MaximaOfDeltaCepGiveTheCataloguePeriod) {
  const std::string raw = runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/period/DELCEP.RAW");
  std::vector<long double> times;
  for (size_t at = 0; at + 42 <= raw.size(); at = raw.find('\n', at) + 1) times.push_back(std::stold(raw.substr(at + 30, 12)));
  ASSERT_EQ(times.size(), 3072u);
  // Every cycle whose window holds at least 10 estimates, picked in list
  // order (the selection moves 19 with CTRL-RIGHT or 1 with RIGHT).
  const long double period = 5.366L, first = 2450000.94L;
  std::string keys;
  size_t selected = 0;
  int timed = 0;
  for (int cycle = 0; first + cycle * period < times.back(); ++cycle) {
    std::vector<size_t> around;
    for (size_t i = selected; i < times.size(); ++i)
      if (std::fabs(times[i] - (first + cycle * period)) <= 1.2L) around.push_back(i);
    if (around.size() < 10) continue;
    const size_t steps = around.front() - selected;
    for (size_t k = 0; k < steps / 19; ++k) keys += "CTRL-RIGHT\n";
    for (size_t k = 0; k < steps % 19; ++k) keys += "RIGHT\n";
    for (size_t i = around.front(); i <= around.back(); ++i) keys += i < around.back() ? "F2\nRIGHT\n" : "F2\n";
    selected = around.back();
    keys += "F3\nF4\n";
    ++timed;
  }
  ASSERT_GT(timed, 40);
  const runner::Result run = runner::RunScript(
      "F2\nLINE DELCEP.RAW\nDOWN\nENTER\nLINE del cep\nLINE J\nLINE 2450000\nLINE 2451000\nLINE N\nF3\n" + keys +
          "ESC\nF5\nLINE 5.366\nSCREEN oc\nWAIT 25\nF1\nSHOT panel\nF3\nSHOT taken\nESC\nALT-X\n",
      {{"DELCEP.RAW", raw}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> oc = runner::ScreenText(run, "oc");
  ASSERT_EQ(oc.size(), 25u);
  EXPECT_EQ(oc[8].substr(0, 29), "Assumed period (days) ? 5.366");

  const runner::PaletteImage panel = plots_test::Shot(run.dir, "panel");
  ASSERT_EQ(panel.width, 640);
  std::string why;
  EXPECT_TRUE(HasText(panel, 72, 52, "Ephemeris: the least-squares line through the O-C", 10, Anchor::LeftBottom, &why))
      << why;
  EXPECT_TRUE(HasText(panel, 72, 64, "weighted by the timings' errors", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(panel, 72, 100, IntText(timed) + " timings   reduced chi-square ", 14, Anchor::LeftBottom, &why))
      << why;

  // The corrected period, taken by F3, within 0.001 d of the catalogue's
  // 5.36627 d (GCVS).
  const long double shown = ShownPeriod(plots_test::Shot(run.dir, "taken"), 5.3553L, 200);
  ASSERT_GT(shown, 0) << "no period between 5.3553 and 5.3752 shown";
  EXPECT_LT(std::fabs(shown - 5.36627L), 0.001L) << RealText(shown, 7, 4);
}

// Minima of DW UMa timed with F8 (TESS, 0.1366 d): after F3 the diagram's
// period line shows the corrected sub-day period, not the same four decimals.
TEST(OcEphemerisRun, SubDayPeriodTakenWithF3Shows) {
  const runner::Result run = runner::RunScript(
      "F2\nLINE DW_UMA_TESS.TSV\nDOWN\nENTER\nLINE DW UMA\nLINE\nLINE J\nLINE 0\nLINE 3000000\nLINE N\n"
      "F8\nLINE N\nLINE 0.1366065\nLINE 2458871.2592\nLINE\nLINE\nLINE K\nENTER\nESC\n"
      "F5\nLINE 0.1366065\nWAIT 25\nSHOT typed\nF1\nF3\nSHOT taken\nESC\nALT-X\n",
      {{"DW_UMA_TESS.TSV", runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/period/DW_UMA_TESS.TSV")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  std::string why;
  EXPECT_TRUE(plots_test::HasText(plots_test::Shot(run.dir, "typed"), 359, 425, "Assumed period = 0.1366065 days", 7,
                                  Anchor::LeftBottom, &why))
      << why;
  // The weighted line through the 16 minima: P = 0.136603 d in the panel,
  // 0.13660296 to 8 decimals on the period line.
  const runner::PaletteImage taken = plots_test::Shot(run.dir, "taken");
  EXPECT_TRUE(plots_test::HasText(taken, 359, 425, "Assumed period = 0.13660296 days", 7, Anchor::LeftBottom, &why))
      << why;
  EXPECT_TRUE(plots_test::HasText(taken, 72, 88, " P = 0.136603 \xF1 0.000018 days", 14, Anchor::LeftBottom, &why))
      << why;
}

}  // namespace
