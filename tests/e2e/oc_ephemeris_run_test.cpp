// The ephemeris of the O-C diagram through the whole program on real AAVSO
// data: the maxima of delta Cep (3,072 visual estimates over 1,000 days)
// timed one by one on the lightcurve (F2 on the estimates within 1.2 days of
// each predicted maximum, F3, F4), the O-C diagram against 5.366 days, its
// F1 panel, and F3 taking the corrected period; and the same from the maxima
// that F8 on the main menu times from the catalogue elements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "platform/font.h"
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

// The text of `cells` characters of the 8 x 8 font in `colour` whose
// bottom-left corner is (x, y): each cell read as the one glyph whose lit
// pixels are exactly the pixels of that colour ('?' where none is), trailing
// blanks dropped.
std::string TextAt(const runner::PaletteImage& image, int x, int y, int colour, int cells) {
  std::string text;
  for (int i = 0; i < cells; ++i) {
    char found = '?';
    for (int c = 32; c < 256 && found == '?'; ++c) {
      if (c > 126 && c != 0xF1) continue;
      const uint8_t* glyph = platform::GraphicsGlyph(static_cast<uint8_t>(c));
      bool same = true;
      for (int gy = 0; gy < 8 && same; ++gy)
        for (int gx = 0; gx < 8 && same; ++gx)
          same = ((glyph[gy] & (0x80 >> gx)) != 0) == (image.At(x + 8 * i + gx, y - 7 + gy) == colour);
      if (same) found = static_cast<char>(c);
    }
    text.push_back(found);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// "<label><value> \xF1 <error><rest>": the value and the error; false when
// the text has another shape.
bool ValueAndError(const std::string& text, const std::string& label, long double& value, long double& error) {
  if (text.rfind(label, 0) != 0) return false;
  const size_t sign = text.find(" \xF1 ", label.size());
  if (sign == std::string::npos) return false;
  char* end = nullptr;
  value = std::strtold(text.c_str() + label.size(), &end);
  if (end != text.c_str() + sign) return false;
  error = std::strtold(text.c_str() + sign + 3, &end);
  return end != text.c_str() + sign + 3;
}

// F8 times the maxima of the 3,072 estimates from the catalogue elements
// (GCVS: maximum at JD 2436075.445, P = 5.36627 d) in windows of +-0.2 P
// (+-1.07 d, the part of the curve around maximum that a parabola follows)
// holding at least 8 estimates; Enter adds them for F5, F1 fits them, and
// the corrected period read off the panel lies within 0.001 d of the
// catalogue's; F3 then takes the panel's T0 and P.
TEST(OcEphemerisRun, F8MaximaOfDeltaCepGiveTheCataloguePeriod) {
  const std::string raw = runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/period/DELCEP.RAW");
  const runner::Result run = runner::RunScript(
      "F2\nLINE DELCEP.RAW\nDOWN\nENTER\nLINE del cep\nLINE J\nLINE 2450000\nLINE 2451000\nLINE N\n"
      "F8\nLINE\nLINE 5.36627\nLINE 2436075.445\nLINE 0.2\nLINE 8\nLINE\nSCREEN table\nENTER\nSCREEN added\nWAIT 25\n"
      "F5\nLINE 5.36627\nWAIT 25\nF1\nSHOT panel\nF3\nSHOT taken\nESC\nALT-X\n",
      {{"DELCEP.RAW", raw}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::string summary = runner::ScreenText(run, "table")[21];
  ASSERT_EQ(summary.rfind("Kept ", 0), 0u) << summary;
  const int kept = std::atoi(summary.c_str() + 5);
  EXPECT_NE(summary.find(" of 187 cycles; skipped: "), std::string::npos) << summary;
  ASSERT_GE(kept, 40) << summary;
  const std::string added = runner::ScreenText(run, "added")[24];
  EXPECT_EQ(added.rfind(IntText(kept) + " timings added to MERIDAN.$00;", 0), 0u) << added;

  const runner::PaletteImage panel = plots_test::Shot(run.dir, "panel");
  ASSERT_EQ(panel.width, 640);
  EXPECT_EQ(TextAt(panel, 72, 64, 7, 66), "weighted by the timings' errors");
  const std::string epoch_row = TextAt(panel, 72, 76, 14, 66), period_row = TextAt(panel, 72, 88, 14, 66);
  long double t0 = 0, t0_error = 0, period = 0, period_error = 0;
  ASSERT_TRUE(ValueAndError(epoch_row, "T0 = JD ", t0, t0_error)) << epoch_row;
  ASSERT_TRUE(ValueAndError(period_row, " P = ", period, period_error)) << period_row;
  EXPECT_EQ(period_row.substr(period_row.size() - 5), " days") << period_row;
  EXPECT_EQ(TextAt(panel, 72, 100, 14, 66).rfind(IntText(kept) + " timings   reduced chi-square ", 0), 0u)
      << TextAt(panel, 72, 100, 14, 66);
  EXPECT_LT(std::fabs(period - 5.36627L), 0.001L) << period_row;
  EXPECT_GT(period_error, 0) << period_row;
  EXPECT_LT(period_error, 0.001L) << period_row;
  // T0 is the line's value at cycle 0, the earliest timing's cycle: within
  // a day of the first maximum after JD 2450000.
  EXPECT_LT(std::fabs(t0 - 2450001.2L), 1) << epoch_row;

  // F3: the diagram's elements become the panel's T0 and P.
  const runner::PaletteImage taken = plots_test::Shot(run.dir, "taken");
  EXPECT_EQ(TextAt(taken, 359, 425, 7, 30), "Assumed period = " + RealText(period, 7, 4) + " days");
  EXPECT_EQ(TextAt(taken, 79, 425, 7, 30), "Epoch = JD " + RealText(t0, 12, 5));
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
