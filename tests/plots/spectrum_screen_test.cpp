// The spectrum screen on result files written here: the column of many
// trial periods, the period labels, the power grid at any scale, the
// false-alarm texts of the F1 panel, and a refused F8.
#include "plots/spectrum_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/period_search.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/binary_file.h"
#include "plots/plot_frame.h"
#include "tests/plots/plot_test_support.h"

using plots_test::Anchor;
using plots_test::HasText;

namespace {

static struct {
  SpectrumKind kind = SpectrumKind::Pdm;
  SpectrumResult result;
} crafted = {};

void ShowCrafted() { SpectrumScreen(crafted.kind, crafted.result); }

// Runs the screen on `values`, written as the search writes its result file.
std::string RunOn(SpectrumKind kind, const SpectrumResult& result, const std::vector<long double>& values,
                  const std::string& script, const runner::TempDir& dir) {
  std::string file = SpectrumHeader(result.grid);
  for (const long double v : values) file += kind == SpectrumKind::Pdm ? ThetaLine(v) : PowerLine(v);
  runner::WriteFile(dir.path + "/" + (kind == SpectrumKind::Pdm ? kPdmFileName : kDftFileName), file);
  crafted.kind = kind;
  crafted.result = result;
  plots_test::DefaultSettings();
  StarQuery.StarName = "AE UMA";
  return plots_test::RunInDir(script, ShowCrafted, dir.path);
}

int TenthX(int i) { return 564 * i / 10 + 42; }

bool OnDayGrid(int x, int) {
  for (int i = 0; i <= 10; ++i)
    if (x == TenthX(i)) return true;
  return false;
}

// Seven trial periods a column or so: each column stands as high as the
// smallest theta among its trial periods, whatever the others hold.
TEST(SpectrumScreen, PdmColumnShowsItsSmallestTheta) {
  runner::TempDir dir;
  SpectrumResult result;
  result.grid = {1, 1, 4000};
  std::vector<long double> theta;
  for (int i = 1; i <= 4000; ++i) theta.push_back(0.2L + 0.7L * ((i * 37) % 101) / 100);
  RunOn(SpectrumKind::Pdm, result, theta, "SHOT pdm\nESC\n", dir);
  const runner::PaletteImage image = plots_test::Shot(dir.path, "pdm");

  std::vector<long double> lowest(640, 10);
  for (int i = 1; i <= 4000; ++i) {
    const long double period = 1 + i / 4000.0L;
    const int x = static_cast<int>((period - 1) * 564 / 1) + 42;
    if (x <= 606) lowest[x] = std::min(lowest[x], std::round(theta[i - 1] * 10000) / 10000);
  }
  int columns = 0;
  for (int x = 42; x <= 606; ++x) {
    if (lowest[x] > 9 || OnDayGrid(x, 0)) continue;
    ++columns;
    const int top = 195 - static_cast<int>(180 * lowest[x]);
    for (int y = top; y < 195; ++y)
      if ((195 - y) % 18 != 0) {
        ASSERT_EQ(image.At(x, y), 9) << x << "," << y;
      }
    if ((195 - (top - 1)) % 18 != 0) {
      EXPECT_EQ(image.At(x, top - 1), 0) << "column " << x << " stands higher";
    }
  }
  EXPECT_GT(columns, 500);
}

// Labels of a page: 2 decimals where they tell the tenths apart, more on
// narrow pages, fewer where wide numbers would touch and the fewer still
// write every period exactly, and every second one where they would not.
TEST(SpectrumScreen, PeriodLabelsStandApart) {
  struct Case {
    long double start, width;
    std::vector<std::string> want;  // tenths 1 ... 10, "" where left out
  } cases[] = {
      {1.25L, 7, {" 1.95", " 2.65", " 3.35", " 4.05", " 4.75", " 5.45", " 6.15", " 6.85", " 7.55", " 8.25"}},
      {100, 2900, {"390.0", "680.0", "970.0", "1260.0", "1550.0", "1840.0", "2130.0", "2420.0", "2710.0", "3000.0"}},
      {0.05L, 0.25L, {"0.075", "0.100", "0.125", "0.150", "0.175", "0.200", "0.225", "0.250", "0.275", "0.300"}},
      {0.4L, 0.03L, {"0.403", "0.406", "0.409", "0.412", "0.415", "0.418", "0.421", "0.424", "0.427", "0.430"}},
      {0.4L, 0.003L, {"0.4003", "0.4006", "0.4009", "0.4012", "0.4015", "0.4018", "0.4021", "0.4024", "0.4027", "0.4030"}},
      {12.3L, 0.003L, {"12.3003", "", "12.3009", "", "12.3015", "", "12.3021", "", "12.3027", ""}},
      // A page of 0.05 to 0.3 days magnified 100 times: 4 decimals would
      // write 0.0502 under the line of 0.05025, so every second one, exact.
      {0.05L, 0.0025L, {"0.05025", "", "0.05075", "", "0.05125", "", "0.05175", "", "0.05225", ""}},
      // Ten characters do not fit beside "DAYS-->": the even tenths.
      {0.1366999L, 0.0000001L,
       {"", "0.13669992", "", "0.13669994", "", "0.13669996", "", "0.13669998", "", "0.13670000"}},
  };
  for (const Case& c : cases) {
    const PeriodLabels labels = PeriodAxisLabels(c.start, c.width);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(labels.text[i], c.want[i - 1]) << static_cast<double>(c.start) << " " << i;
    // At least one blank between neighbours, and the first clear of "DAYS-->".
    int previous = 0;
    for (int i = 1; i <= 10; ++i) {
      if (labels.text[i].empty()) continue;
      const int half = 4 * static_cast<int>(labels.text[i].size());
      if (previous == 0) {
        EXPECT_GE(TenthX(i) - half, 56 + 8);
      } else {
        const int previous_half = 4 * static_cast<int>(labels.text[previous].size());
        EXPECT_GE(TenthX(i) - half - (TenthX(previous) + previous_half), 8) << static_cast<double>(c.start) << " " << i;
      }
      previous = i;
    }
  }
}

// The reference rule of the power grid for a PowerTop up to 20000: a line
// for each rule an i meets.
std::vector<int32_t> FourRules(int32_t top) {
  std::vector<int32_t> lines;
  for (int32_t i = 1; i <= top; ++i) {
    if (top > 1000 && i % 1000 == 0) lines.push_back(i);
    if (top <= 1000 && i % 100 == 0) lines.push_back(i);
    if (top <= 100 && i % 10 == 0) lines.push_back(i);
    if (top <= 10) lines.push_back(i);
  }
  return lines;
}

TEST(SpectrumScreen, PowerGridReadableAtAnyScale) {
  for (int32_t top : {1, 7, 10, 17, 100, 101, 1000, 1001, 9999, 20000})
    EXPECT_EQ(PowerGridLines(top), FourRules(top)) << top;
  for (int32_t top : {20001, 40001, 99999, 228001, 1000000, 12345678, 2147483647}) {
    const std::vector<int32_t> lines = PowerGridLines(top);
    EXPECT_GE(lines.size(), 4u) << top;
    EXPECT_LE(lines.size(), 20u) << top;
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k], lines[0] * static_cast<int64_t>(k + 1)) << top;  // evenly spaced from the step on
      const std::string label = PowerGridLabel(lines[k], top);
      EXPECT_LE(label.size(), 4u) << top << " " << label;
    }
    // Rows at least 9 apart: the 8-pixel labels never touch.
    EXPECT_GE(static_cast<int>(static_cast<long double>(lines[0]) / top * 180), 9) << top;
  }
  EXPECT_EQ(PowerGridLabel(60000, 228001), "60k");
  EXPECT_EQ(PowerGridLabel(1500000, 10000000), "1.5M");
  EXPECT_EQ(PowerGridLabel(1400000000, 2147483647), "1.4G");
}

TEST(SpectrumScreen, FalseAlarmTexts) {
  const struct {
    long double p;
    const char* text;
  } cases[] = {{0.5L, "0.5000"},   {0.0001L, "0.0001"}, {1.25e-8L, "1.25E-8"},       {1e-99L, "1.00E-99"},
               {9.9e-100L, "< 1E-99"}, {1.34e-1207L, "< 1E-99"}, {0, "< 1E-99"}};
  for (const auto& c : cases) EXPECT_EQ(ProbabilityText(c.p), c.text) << static_cast<double>(c.p);
}

// A DFT at a large scale over 100 to 3000 days: the grid in thousands,
// labels that stand apart, and a peak far beyond the printable probability.
TEST(SpectrumScreen, LargeDftPage) {
  runner::TempDir dir;
  SpectrumResult result;
  result.grid = {100, 2900, 20};
  result.power_top = 228001;
  result.found = 1;
  result.best[0] = {7, 100 + 2900 * 7 / 20.0L, 182400};
  result.independent = 1000;
  std::vector<long double> powers;
  for (int i = 1; i <= 20; ++i) powers.push_back(i == 7 ? 182400 : 1000 * i);
  RunOn(SpectrumKind::Dft, result, powers, "F1\nSHOT dft\nESC\n", dir);
  const runner::PaletteImage image = plots_test::Shot(dir.path, "dft");
  std::string why;
  for (int k = 1; k <= 11; ++k) {
    const int y = 195 - static_cast<int>(k * 20000.0L / 228001 * 180);
    EXPECT_TRUE(HasText(image, 19, y, IntText(20 * k, 2) + "k", 7, Anchor::Centre, &why)) << why;
  }
  const char* labels[] = {"390.0", "680.0", "970.0", "1260.0", "1550.0", "1840.0", "2130.0", "2420.0", "2710.0", "3000.0"};
  for (int i = 1; i <= 10; ++i)
    EXPECT_TRUE(HasText(image, TenthX(i), 205, labels[i - 1], 7, Anchor::Centre, &why, OnDayGrid)) << why;
  const std::string row = "  1.  " + RealText(result.best[0].period, 12, 5) + "   " + RealText(182400, 8, 3) + "   < 1E-99";
  EXPECT_TRUE(HasText(image, 79, 276, row, 14, Anchor::LeftBottom, &why)) << why;
}

// Bar pixels of the frame as the PCX save (F10) finds them.
int saved_bar_pixels = -1;
void CountBarPixels() {
  saved_bar_pixels = 0;
  for (int y = 16; y < 195; ++y)
    for (int x = 40; x < 609; ++x) saved_bar_pixels += GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == 9;
}

// F8 where the CSV's name is a directory: nothing written, the note says
// why; the next key takes the note away, and F10 then saves the whole page.
TEST(SpectrumScreen, RefusedCsvSaysWhy) {
  runner::TempDir dir;
  ASSERT_EQ(::mkdir((dir.path + "/AE_UMA-pdm.csv").c_str(), 0755), 0);
  SpectrumResult result;
  result.grid = {0.05L, 0.1L, 600};
  std::vector<long double> theta(600, 0.95L);
  Capture.SavePcx = CountBarPixels;
  RunOn(SpectrumKind::Pdm, result, theta, "SHOT before\nF8\nSHOT note\nF10\nSHOT after\nESC\n", dir);
  Capture.SavePcx = nullptr;
  int bars = 0;
  const runner::PaletteImage before = plots_test::Shot(dir.path, "before");
  for (int y = 16; y < 195; ++y)
    for (int x = 40; x < 609; ++x) bars += before.At(x, y) == 9;
  EXPECT_GT(bars, 10000);
  EXPECT_EQ(saved_bar_pixels, bars);
  std::string why;
  const std::string note = "Cannot write AE_UMA-pdm.csv: " + platform::ErrorText(EISDIR);
  EXPECT_TRUE(HasText(plots_test::Shot(dir.path, "note"), 324, 35, note, 12, Anchor::Centre, &why)) << why;
  const auto red = [&](const char* shot) {
    const runner::PaletteImage image = plots_test::Shot(dir.path, shot);
    int count = 0;
    for (int y = 30; y <= 40; ++y)
      for (int x = 40; x <= 608; ++x) count += image.At(x, y) == 12;
    return count;
  };
  EXPECT_GT(red("note"), 100);
  EXPECT_EQ(red("after"), 0);  // the next key takes the note away
  EXPECT_FALSE(runner::Exists(dir.path + "/AE_UMA-pdm-best.csv"));
}

}  // namespace
