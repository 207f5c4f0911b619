// The period searches in-process: the setup dialog, its refusals, the
// centring, the result files against an extended evaluation written here,
// and the spectrum screen pixel by pixel with its keys and the F1 panel.
#include "plots/period_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "platform/headless.h"
#include "plots/plot_frame.h"
#include "plots/spectrum_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"
#include "tests/analysis/period_reference.h"
#include "tests/plots/plot_test_support.h"

using plots_test::Anchor;
using plots_test::HasText;
using plots_test::Obs;

namespace {

// 30 estimates over 11.6 days of a 2.4-day sine in tenths, one without a
// magnitude first (it fixes phase zero) and a fainter-than estimate.
std::vector<Obs> Fixture(int count = 30) {
  std::vector<Obs> table;
  for (int j = 0; j < count; ++j) {
    const long double jd = 2450000.5L + j * 0.4L;
    // The sum is rounded to whole tenths. Both terms repeat after six steps of 0.4 days, so apart
    // from the two values replaced below the estimates follow the 2.4-day period.
    long double m = std::round((8 + 0.8L * std::sin(2 * 3.141592653589793L * jd / 2.4L) + (j % 3) * 0.1L) * 10) / 10;
    if (j == 0) m = 99;
    // A magnitude below -5 marks a fainter-than estimate, here one fainter than 11.5.
    if (j == 7) m = -11.5L;
    table.push_back({jd, m});
  }
  return table;
}

// A run that centres the store leaves AnalysisInMemory set, and the next run would then skip the
// centring, so the flag is cleared whenever fresh observations are loaded.
void LoadFixture(int count = 30) {
  plots_test::DefaultSettings();
  plots_test::LoadStore(Fixture(count), 2450000, 2450011, "DEL CEP");
  Flags.AnalysisInMemory = false;
}

// The store's observations centred as the setup centres them, by the rule.
void CentredFixture(std::vector<long double>& jd, std::vector<long double>& mag) {
  // Two passes are needed because the means must be known before anything is shifted. The divisor
  // counts the fainter-than estimate although its values stay out of the sums: of the 30 estimates
  // 28 are summed and the sums divided by 29. The tests compare for equality, so the same divisor
  // must be used here.
  const std::vector<Obs> table = Fixture();
  long double sum_jd = 0, sum_mag = 0;
  int numeric = 0;
  for (const Obs& o : table) {
    if (o.magnitude == 99) continue;
    ++numeric;
    if (o.magnitude > -5) sum_jd += o.jd, sum_mag += o.magnitude;
  }
  for (const Obs& o : table) {
    jd.push_back(o.jd - sum_jd / numeric);
    // A fainter-than estimate loses its limit and becomes 99, like one without a magnitude. Both
    // still get an entry, so the two vectors keep the index of the store.
    mag.push_back(o.magnitude == 99 || o.magnitude < -5 ? 99 : o.magnitude - sum_mag / numeric);
  }
}

// getline drops the newline and it is put back, so a carriage return stays visible and callers can
// compare whole lines with their CR LF endings.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line + "\n");
  return lines;
}

// What the result files hold while the spectrum is shown: F10 copies them.
std::string captured_pdm, captured_dft;
// The result file is gone once the screen has been left, so its text can only be taken while the
// spectrum is up. Existence is tested first because a run may have written just one of the two.
void CopyResultFiles() {
  if (runner::Exists("MERIDAN.$02")) captured_pdm = runner::ReadFile("MERIDAN.$02");
  if (runner::Exists("MERIDAN.$01")) captured_dft = runner::ReadFile("MERIDAN.$01");
}

// Hooks the copying to F10 for the life of the object. The strings are cleared at construction
// only, so one object can span a PDM run and a DFT run and keep both texts; the destructor unhooks
// it for the tests that follow.
struct CaptureFiles {
  CaptureFiles() { Capture.SavePcx = CopyResultFiles, captured_pdm.clear(), captured_dft.clear(); }
  ~CaptureFiles() { Capture.SavePcx = nullptr; }
};

// Rows count from 1. A row beyond the dump gives an empty string, so a comparison fails instead of
// reading past the end.
std::string Row(const std::string& dir, const std::string& dump, int row) {
  const std::vector<std::string> rows = runner::ReadLines(dir + "/" + dump + ".txt");
  return row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
}

// The low four bits of a text attribute are the foreground colour; the mask drops the background.
int Colour(const std::string& dir, const std::string& dump, int column, int row) {
  return runner::AttrAt(runner::ReadLines(dir + "/" + dump + ".attr"), column, row) & 15;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(PeriodSetup, DialogTextsClampsAndReAsks) {
  LoadFixture();
  const std::string dir = plots_test::RunInDir(
      "SCREEN asked\nLINE Y\nLINE 500\nLINE 20\nLINE -3\nLINE 0\nLINE 10001\nLINE 40\nSCREEN computed\nESC\n",
      PdmScreen);
  platform::headless::DumpTextScreen(dir, "left");
  EXPECT_EQ(Trimmed(Row(dir, "asked", 1)), "Meridan 2.0");
  EXPECT_EQ(Trimmed(Row(dir, "asked", 3)), "   Phase Dispersion Minimization period analysis for DEL CEP");
  EXPECT_EQ(Trimmed(Row(dir, "asked", 5)), "Time span observed        =     11.6000 (longest testable period in days)");
  // The range of the ordinary estimates: the fainter-than one (11.5) is no magnitude.
  long double brightest = 99, faintest = -99;
  for (const Obs& o : Fixture())
    if (o.magnitude != 99 && o.magnitude > -5) brightest = std::min(brightest, o.magnitude), faintest = std::max(faintest, o.magnitude);
  ASSERT_NE(RealText(faintest - brightest, 5, 2), RealText(ObsList.MagRange, 5, 2));
  EXPECT_EQ(Trimmed(Row(dir, "asked", 6)), "Magnitude range observed  = " + RealText(faintest - brightest, 5, 2));
  EXPECT_EQ(Trimmed(Row(dir, "asked", 7)), "Number of observations    =    29");
  EXPECT_EQ(Trimmed(Row(dir, "asked", 8)), "Mean spacing of estimates =  0.40 days");
  EXPECT_EQ(Trimmed(Row(dir, "asked", 10)), "PDM setup will overwrite the observations in memory.  Continue (Y/N) ?");
  EXPECT_EQ(Colour(dir, "asked", 1, 10), 15);
  EXPECT_EQ(Colour(dir, "asked", 1, 5), 0);

  // 500 days is cut to the time span, which the row then says; 20 is not
  // below it and -3 becomes 0; 0 and 10001 intervals are asked again.
  EXPECT_EQ(Trimmed(Row(dir, "computed", 11)),
            "Longest period (days) to test for  ? 11.6000 (cut to the time span observed)");
  EXPECT_EQ(Trimmed(Row(dir, "computed", 12)), "Shortest period (days) to test for ? -3");
  EXPECT_EQ(Trimmed(Row(dir, "computed", 13)), "Number of period intervals to be tested (10000 max) ? 40");
  EXPECT_EQ(Colour(dir, "computed", 1, 13), 15);
  EXPECT_EQ(Colour(dir, "computed", 56, 13), 14);
  EXPECT_EQ(Trimmed(Row(dir, "computed", 15)), "Testing 0.000 to 11.600 days; 40 intervals (0.290 days apart)");
  EXPECT_EQ(Row(dir, "computed", 16).substr(0, 12), "Doing PDM : ");
  EXPECT_NE(Row(dir, "computed", 16).find("█100%"), std::string::npos);
  EXPECT_NE(Row(dir, "left", 17).find("Emptying MERIDAN.$02"), std::string::npos);
  EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$02"));
  EXPECT_TRUE(Flags.AnalysisInMemory);
}

TEST(PeriodSetup, RefusalsLeaveTheStoreAsRead) {
  struct Case {
    const char* name;
    int estimates;
    const char* script;
    uint64_t free_bytes;
    int row;
    const char* message;
  } cases[] = {
      {"few", 20, "", ~0ull, 3, "Less than 20 numerical estimates available!"},
      {"no", 30, "LINE n\n", ~0ull, 10, "PDM setup will overwrite the observations in memory.  Continue (Y/N) ? n"},
      {"disk", 30, "LINE Y\nLINE 9\nLINE 1\nLINE 100\n", 999, 14,
       "Insufficient free disk space - operation aborted"},
  };
  static uint64_t free_bytes = 0;
  SetFreeDiskProbe([] { return free_bytes; });
  for (const Case& c : cases) {
    LoadFixture(c.estimates);  // "few": 20 observations, 19 of them numerical
    const long double first_jd = Observations()[1].ObsJD, first_mag = Observations()[1].Magnitude;
    free_bytes = c.free_bytes;
    const std::string dir = plots_test::RunInDir(c.script, PdmScreen);
    platform::headless::DumpTextScreen(dir, "refused");
    EXPECT_EQ(Trimmed(Row(dir, "refused", c.row)), c.message) << c.name;
    EXPECT_EQ(Observations()[1].ObsJD, first_jd) << c.name;
    EXPECT_EQ(Observations()[1].Magnitude, first_mag) << c.name;
    EXPECT_FALSE(Flags.AnalysisInMemory) << c.name;
    EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$02")) << c.name;
  }
  // 200 + 8 x 100 = 1000 bytes are enough: each line of theta is 8 bytes.
  LoadFixture();
  free_bytes = 1000;
  CaptureFiles files;
  plots_test::RunInDir("LINE Y\nLINE 9\nLINE 1\nLINE 100\nF10\nESC\n", PdmScreen);
  EXPECT_EQ(FileLines(captured_pdm).size(), 103u);
  SetFreeDiskProbe(nullptr);
}

TEST(PeriodSetup, ResultFilesEqualTheExtendedEvaluation) {
  std::vector<long double> jd, mag;
  CentredFixture(jd, mag);
  CaptureFiles files;
  LoadFixture();
  const std::string dir = plots_test::RunInDir("LINE Y\nLINE 8.25\nLINE 1.25\nLINE 50\nF10\nESC\n", PdmScreen);
  // The store now holds the centred values.
  for (size_t j = 0; j < jd.size(); ++j) {
    EXPECT_EQ(Observations()[j].ObsJD, jd[j]) << j;
    EXPECT_EQ(Observations()[j].Magnitude, mag[j]) << j;
  }
  // The DFT skips the centring now.
  plots_test::RunInDir("SCREEN asked\nLINE 8.25\nLINE 1.25\nLINE 50\nF10\nESC\n", DftScreen, dir);
  EXPECT_EQ(Trimmed(Row(dir, "asked", 10)), "DFT setup has already been done");
  EXPECT_EQ(Observations()[3].Magnitude, mag[3]);

  const std::vector<std::string> pdm = FileLines(captured_pdm), dft = FileLines(captured_dft);
  ASSERT_EQ(pdm.size(), 53u);
  ASSERT_EQ(dft.size(), 53u);
  for (const auto* lines : {&pdm, &dft}) {
    EXPECT_EQ((*lines)[0], " 1.25000000000000E+0000\r\n");
    EXPECT_EQ((*lines)[1], "7\r\n");
    EXPECT_EQ((*lines)[2], "50\r\n");
  }
  for (int i = 1; i <= 50; ++i) {
    const long double p = 1.25L + (7 * i) / 50.0L;
    const long double theta = period_reference::Theta(jd, mag, p);
    const long double power = period_reference::Power(jd, mag, p);
    EXPECT_EQ(pdm[2 + i], RealText(theta, 5, 4) + "\r\n") << i;
    EXPECT_EQ(dft[2 + i], RealText(power, 6, 3) + "\r\n") << i;
  }
  EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$01"));
}

TEST(PeriodSetup, NoSpectrumWithoutVariance) {
  std::vector<Obs> flat;
  // With 25 numerical estimates the set is large enough to be accepted. The 23 equal magnitudes
  // stay equal when centred, 9.5 - 23 * 9.5 / 25 = 0.76 each, so their variance is zero and theta
  // has no divisor.
  for (int j = 0; j < 25; ++j) flat.push_back({2450000.5L + j, j < 23 ? 9.5L : -13.0L});
  for (void (*screen)() : {PdmScreen, DftScreen}) {
    // Loaded anew for each screen, because the first run leaves centred values and the flag set.
    plots_test::LoadStore(flat, 2450000, 2450030, "X CYG");
    Flags.AnalysisInMemory = false;
    const std::string dir = plots_test::RunInDir("LINE Y\nLINE 10\nLINE 2\nLINE 10\nSCREEN refused\n", screen);
    EXPECT_EQ(Trimmed(Row(dir, "refused", 17)), "no spectrum can be computed");
    EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$01") || runner::Exists(dir + "/MERIDAN.$02"));
    EXPECT_TRUE(Flags.AnalysisInMemory);  // the store holds centred values
  }
}

// Only fainter-than estimates have no magnitude range; beside ordinary
// ones they do not widen it.
TEST(PeriodSetup, MagnitudeRangeOfTheOrdinaryEstimates) {
  struct Case {
    const char* name;
    int fainter_than;
    const char* range;
  } cases[] = {{"only fainter-than", 25, "none (only fainter-than estimates)"}, {"two of 25", 2, " 0.30"}};
  for (const Case& c : cases) {
    std::vector<Obs> table;
    for (int j = 0; j < 25; ++j) table.push_back({2450000.5L + j, j < c.fainter_than ? -14.5L : 9.5L + (j % 4) * 0.1L});
    plots_test::LoadStore(table, 2450000, 2450030, "X CYG");
    Flags.AnalysisInMemory = false;
    const std::string dir = plots_test::RunInDir("SCREEN asked\nLINE n\n", PdmScreen);
    EXPECT_EQ(Trimmed(Row(dir, "asked", 6)), std::string("Magnitude range observed  = ") + c.range) << c.name;
  }
}

// A CSV file as a spreadsheet reads it: fields between commas, quoted
// fields with doubled quotes, lines ending in CR LF or LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') field += '"', ++k;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      row.push_back(field), field.clear(), any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      row.push_back(field), field.clear();
      rows.push_back(row), row.clear(), any = false;
    } else {
      field += c, any = true;
    }
  }
  if (any) row.push_back(field), rows.push_back(row);
  return rows;
}

// A star of 0.5669 days, 300 estimates over 13 days.
std::vector<Obs> ShortPeriodStar() {
  std::vector<Obs> table;
  for (int j = 0; j < 300; ++j) {
    const long double jd = 2450000.3L + j * 0.043L + (j % 7) * 0.005L;
    table.push_back({jd, std::round((10 + 0.5L * std::sin(2 * 3.141592653589793L * jd / 0.5669L) + (j % 5) * 0.02L) * 100) / 100});
  }
  return table;
}

// A sub-day range is searched as typed: 0.4 to 0.7 days in 3000 steps,
// pages and labels down to a ten-thousandth of a day, and F8 writes the
// spectrum and the best periods as CSV (replacing a link of that name, never
// following it).
TEST(PeriodSetup, SubDaySearchPagesAndCsv) {
  plots_test::DefaultSettings();
  plots_test::LoadStore(ShortPeriodStar(), 2450000, 2450014, "RR LYR");
  Flags.AnalysisInMemory = false;
  std::vector<long double> jd, mag;
  for (size_t j = 0; j < ObservationCount(); ++j) jd.push_back(Observations()[j].ObsJD), mag.push_back(Observations()[j].Magnitude);
  const long double mean_jd = ObsList.SumJD / ObsList.NumericCount, mean_mag = ObsList.SumMag / ObsList.NumericCount;
  for (size_t j = 0; j < jd.size(); ++j) jd[j] -= mean_jd, mag[j] -= mean_mag;

  runner::TempDir dir;
  runner::WriteFile(dir.path + "/precious.txt", "keep me\n");
  ASSERT_EQ(::symlink("precious.txt", (dir.path + "/RR_LYR-pdm.csv").c_str()), 0);
  CaptureFiles files;
  plots_test::RunInDir("LINE Y\nLINE 0\nLINE 0.7\nLINE 0.4\nLINE 3000\nSCREEN computed\nF10\nF1\nSHOT first\nINS\n"
                       "SHOT tenfold\nINS\nSHOT hundredfold\nF8\nSHOT csv\nESC\n",
                       PdmScreen, dir.path);
  // A longest period of 0 is asked again; 0.7 stays 0.7.
  EXPECT_EQ(Trimmed(Row(dir.path, "computed", 11)), "Longest period (days) to test for  ? 0.7");
  EXPECT_EQ(Trimmed(Row(dir.path, "computed", 15)), "Testing 0.400 to 0.700 days; 3000 intervals (0.0001 days apart)");

  const std::vector<std::string> lines = FileLines(captured_pdm);
  ASSERT_EQ(lines.size(), 3003u);
  EXPECT_EQ(lines[1], ExpText(0.7L - 0.4L) + "\r\n");
  long double deepest = 10, deepest_period = 0;
  for (int i = 1; i <= 3000; ++i) {
    const long double p = 0.4L + ((0.7L - 0.4L) * i) / 3000;
    const long double theta = period_reference::Theta(jd, mag, p);
    ASSERT_EQ(lines[2 + i], RealText(theta, 5, 4) + "\r\n") << i;
    if (theta < deepest) deepest = theta, deepest_period = p;
  }
  EXPECT_NEAR(static_cast<double>(deepest_period), 0.5669, 0.001);

  std::string why;
  const struct {
    const char* shot;
    const char* title;
    const char* middle;  // the label of the page's middle
  } pages[] = {{"first", "PDM spectrum - page 1 of 1", " 0.55"},
               {"tenfold", "PDM spectrum - page 1 of 10", "0.415"},
               {"hundredfold", "PDM spectrum - page 1 of 100", "0.4015"}};
  for (const auto& page : pages) {
    const runner::PaletteImage image = plots_test::Shot(dir.path, page.shot);
    EXPECT_TRUE(HasText(image, 359, 10, page.title, 7, Anchor::LeftBottom, &why)) << why;
    EXPECT_TRUE(HasText(image, 564 * 5 / 10 + 42, 205, page.middle, 7, Anchor::Centre, &why)) << why;
  }
  const runner::PaletteImage first = plots_test::Shot(dir.path, "first");
  EXPECT_TRUE(HasText(first, 79, 276, "  1.  " + RealText(deepest_period, 12, 5) + "   " + RealText(deepest, 6, 4), 14,
                      Anchor::LeftBottom, &why))
      << why;

  // The CSV files, read back.
  EXPECT_EQ(runner::ReadFile(dir.path + "/precious.txt"), "keep me\n");
  struct stat info = {};
  ASSERT_EQ(::lstat((dir.path + "/RR_LYR-pdm.csv").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  const auto spectrum = ReadCsv(runner::ReadFile(dir.path + "/RR_LYR-pdm.csv"));
  ASSERT_EQ(spectrum.size(), 3001u);
  EXPECT_EQ(spectrum[0], (std::vector<std::string>{"period", "frequency", "theta"}));
  for (int i = 1; i <= 3000; ++i) {
    ASSERT_EQ(spectrum[i].size(), 3u) << i;
    long double period = 0, frequency = 0;
    ASSERT_TRUE(ParseReal(spectrum[i][0], period) && ParseReal(spectrum[i][1], frequency)) << i;
    const long double p = 0.4L + ((0.7L - 0.4L) * i) / 3000;
    EXPECT_NEAR(static_cast<double>(period), static_cast<double>(p), 1e-10) << i;
    EXPECT_NEAR(static_cast<double>(frequency), static_cast<double>(1 / p), 1e-9) << i;
    EXPECT_EQ(spectrum[i][2] + "\r\n", lines[2 + i]) << i;
  }
  const auto best = ReadCsv(runner::ReadFile(dir.path + "/RR_LYR-pdm-best.csv"));
  ASSERT_GE(best.size(), 2u);
  ASSERT_LE(best.size(), 6u);
  EXPECT_EQ(best[0], (std::vector<std::string>{"rank", "period", "frequency", "theta"}));
  EXPECT_EQ(best[1][0], "1");
  EXPECT_EQ(best[1][1], RealText(deepest_period, 1, 10));
  EXPECT_EQ(best[1][3], RealText(deepest, 1, 4));
  EXPECT_TRUE(HasText(plots_test::Shot(dir.path, "csv"), 324, 35,
                      "Wrote RR_LYR-pdm.csv (3000 periods) and RR_LYR-pdm-best.csv", 10, Anchor::Centre, &why))
      << why;
}

TEST(SpectrumPages, PageAndMagnifyKeys) {
  using namespace KeyCode;
  struct Step {
    uint8_t key;
    int page, magnify, count;
    bool changed;
  };
  const PeriodGrid grid{1, 150, 1000};
  const Step steps[] = {
      {PageDown, 1, 1, 1, false}, {Ins, 1, 10, 10, true},  {PageDown, 2, 10, 10, true}, {Ins, 11, 100, 150, true},
      {Ins, 11, 100, 150, false}, {End, 150, 100, 150, true}, {Home, 1, 100, 150, true}, {PageUp, 1, 100, 150, false},
      {PageDown, 2, 100, 150, true}, {Del, 1, 10, 10, true},  {End, 10, 10, 10, true},  {Del, 1, 1, 1, true},
      {Del, 1, 1, 1, false},
  };
  SpectrumPages pages;
  UpdateSpectrumPages(pages, grid);
  for (const Step& s : steps) {
    EXPECT_EQ(SpectrumPageKey(pages, grid, s.key), s.changed) << int(s.key);
    EXPECT_EQ(pages.Page, s.page) << int(s.key);
    EXPECT_EQ(pages.Magnify, s.magnify) << int(s.key);
    EXPECT_EQ(pages.PageCount, s.count) << int(s.key);
    EXPECT_EQ(pages.PageStart, 1 + (s.page - 1) * (150 / s.magnify)) << int(s.key);
  }
  // Del from page 15 at 100 goes to page 1 at 10.
  pages = {.Page = 15, .Magnify = 100};
  SpectrumPageKey(pages, grid, Del);
  EXPECT_EQ(pages.Page, 1);
  // A range below a day: pages of a tenth and a hundredth of it, the last
  // page ending at the longest period.
  const PeriodGrid sub_day{0.4L, 0.3L, 3000};
  pages = {};
  UpdateSpectrumPages(pages, sub_day);
  EXPECT_EQ(pages.PageWidth, 0.3L);
  for (int magnify : {10, 100}) {
    EXPECT_TRUE(SpectrumPageKey(pages, sub_day, Ins)) << magnify;
    EXPECT_EQ(pages.Magnify, magnify);
    EXPECT_EQ(pages.PageCount, magnify);
    EXPECT_EQ(pages.PageWidth, 0.3L / magnify);
  }
  EXPECT_FALSE(SpectrumPageKey(pages, sub_day, Ins));
  EXPECT_TRUE(SpectrumPageKey(pages, sub_day, End));
  EXPECT_NEAR(static_cast<double>(pages.PageStart + pages.PageWidth), 0.7, 1e-15);
  // 98 days in pages of 9: an eleventh page holds the last 8 days.
  pages = {};
  EXPECT_TRUE(SpectrumPageKey(pages, {2, 98, 1000}, Ins));
  EXPECT_EQ(pages.PageWidth, 9);
  EXPECT_EQ(pages.PageCount, 11);
  // Magnified beyond whole days, a range of 8 days has pages of 0.8 days;
  // a range of 0 days has one page of one day.
  pages = {};
  EXPECT_TRUE(SpectrumPageKey(pages, {2, 8, 10}, Ins));
  EXPECT_EQ(pages.PageWidth, 0.8L);
  EXPECT_EQ(pages.PageCount, 10);
  pages = {};
  EXPECT_FALSE(SpectrumPageKey(pages, {2, 0, 10}, Ins));
  EXPECT_EQ(pages.PageWidth, 1);
  EXPECT_EQ(pages.PageCount, 1);
}

// Theta grid rows, where the dotted grid may be drawn over a bar.
bool OnGrid(int x, int y) {
  for (int i = 0; i <= 10; ++i)
    if (x == 564 * i / 10 + 42 || y == 195 - 18 * i) return true;
  return false;
}

TEST(SpectrumScreen, BarsGridsLabelsAndThePanel) {
  CaptureFiles files;
  LoadFixture();
  const std::string dir =
      plots_test::RunInDir("LINE Y\nLINE 8.25\nLINE 1.25\nLINE 50\nF10\nSHOT pdm\nF1\nSHOT panel\nF1\nSHOT hidden\n"
                           "INS\nSHOT magnified\nESC\n",
                           PdmScreen);
  const runner::PaletteImage pdm = plots_test::Shot(dir, "pdm");
  std::string why;
  EXPECT_TRUE(HasText(pdm, 79, 10, "DEL CEP", 15, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(pdm, 359, 10, "PDM spectrum - page 1 of 1", 7, Anchor::LeftBottom, &why)) << why;
  for (int i = 1; i <= 10; ++i)
    EXPECT_TRUE(HasText(pdm, 564 * i / 10 + 42, 205, RealText(1.25L + i * 7 / 10.0L, 5, 2), 7, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(pdm, 28, 205, "DAYS-->", 7, Anchor::Centre, &why)) << why;  // whole on the screen
  for (int w = 0; w <= 10; ++w) {
    EXPECT_TRUE(HasText(pdm, 19, 195 - 18 * w, RealText(w / 10.0L, 3, 1), 7, Anchor::Centre, &why)) << why;
    if (w == 0 || w == 10) continue;  // the frame's own rows
    int dots = 0;  // pattern 4040h: two pixels in sixteen
    for (int x = 43; x < 99; ++x) dots += pdm.At(x, 195 - 18 * w) == 7;
    EXPECT_EQ(dots, 7) << w;
  }
  EXPECT_EQ(pdm.At(39, 100), 7);  // the frame
  // Every bar from row 195 - Trunc(180 theta) down to the frame's bottom.
  const std::vector<std::string> lines = FileLines(captured_pdm);
  ASSERT_EQ(lines.size(), 53u);
  for (int i = 1; i <= 50; ++i) {
    long double theta = 0;
    ASSERT_TRUE(ParseReal(lines[2 + i].substr(0, 6), theta));
    const long double period = 1.25L + (7 * i) / 50.0L;
    const int x = static_cast<int>((period - 1.25L) * 564 / 7) + 42;
    if (x > 606) continue;
    int top = 195 - static_cast<int>(180 * theta);
    if (top < 15) top = 15;
    for (int y = top; y < 195; ++y) {
      if (OnGrid(x, y)) continue;
      EXPECT_EQ(pdm.At(x, y), 9) << i << " at " << x << "," << y;
    }
    if (top > 15 && !OnGrid(x, top - 1)) {
      EXPECT_NE(pdm.At(x, top - 1), 9) << i;
    }
  }

  const runner::PaletteImage panel = plots_test::Shot(dir, "panel");
  EXPECT_TRUE(HasText(panel, 79, 240, "The five deepest theta minima  (F1 = hide)", 15, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(panel, 79, 260, "     Period (days)   Theta", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_EQ(plots_test::PixelsNot(pdm, 0, 216, 639, 420, 0), 0);  // off at entry
  EXPECT_GT(plots_test::PixelsNot(panel, 0, 262, 639, 345, 0), 0);
  EXPECT_EQ(plots_test::PixelsNot(plots_test::Shot(dir, "hidden"), 0, 216, 639, 420, 0), 0);
  // Ins on a range of 7 days: ten pages of 0.7 days.
  const runner::PaletteImage magnified = plots_test::Shot(dir, "magnified");
  EXPECT_TRUE(HasText(magnified, 359, 10, "PDM spectrum - page 1 of 10", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(magnified, 564 * 5 / 10 + 42, 205, " 1.60", 7, Anchor::Centre, &why)) << why;
}

TEST(SpectrumScreen, PowerGridAndPages) {
  CaptureFiles files;
  LoadFixture();
  const std::string dir =
      plots_test::RunInDir("LINE Y\nLINE 11\nLINE 0\nLINE 300\nSHOT first\nINS\nPGDN\nSHOT second\nF1\nF10\nSHOT panel\nESC\n",
                           DftScreen);
  platform::headless::DumpTextScreen(dir, "left");
  // PowerTop from the powers, as the file holds them.
  const std::vector<std::string> lines = FileLines(captured_dft);
  ASSERT_EQ(lines.size(), 303u);
  EXPECT_EQ(lines[1], "11\r\n");
  int32_t top = 0;
  for (size_t i = 3; i < lines.size(); ++i) {
    long double power = 0;
    ASSERT_TRUE(ParseReal(lines[i].substr(0, lines[i].size() - 2), power));
    if (power > top) top = static_cast<int32_t>(1.25L * power);
  }
  ++top;
  ASSERT_LE(top, 100);  // this fixture: grid lines every 10, or at every power up to 10
  const runner::PaletteImage first = plots_test::Shot(dir, "first");
  std::string why;
  for (int32_t i = 1; i <= top; ++i) {
    const bool drawn = top <= 10 || i % 10 == 0;
    const int y = 195 - static_cast<int>(static_cast<long double>(i) / top * 180);
    if (drawn) {
      EXPECT_TRUE(HasText(first, 19, y, IntText(i, 3), 7, Anchor::Centre, &why)) << why;
    }
  }
  EXPECT_TRUE(HasText(first, 359, 10, "DFT spectrum - page 1 of 1", 7, Anchor::LeftBottom, &why)) << why;
  // The bars: 0 on row 195, PowerTop on row 15.
  for (int i = 1; i <= 300; ++i) {
    long double power = 0;
    ASSERT_TRUE(ParseReal(lines[2 + i].substr(0, lines[2 + i].size() - 2), power));
    const int x = static_cast<int>((i * 11 / 300.0L) * 564 / 11) + 42;
    const int y = static_cast<int>(std::fabs(top - power) / top * 180) + 15;
    bool grid_column = false;
    for (int k = 0; k <= 10; ++k) grid_column = grid_column || x == 564 * k / 10 + 42;
    if (x > 606 || grid_column) continue;  // beyond the frame, or on a dotted grid column
    EXPECT_TRUE(first.At(x, y) == 9 || first.At(x, y) == 7) << i;  // a grid row may cross the top
    if (y < 194) {
      EXPECT_EQ(first.At(x, 194), 9) << i;
    }
    if (y > 15 && first.At(x, y - 1) == 9) {
      // a neighbouring trial period on the same column may stand higher
      bool higher = false;
      for (int k = 1; k <= 300; ++k) higher = higher || (k != i && static_cast<int>((k * 11 / 300.0L) * 564 / 11) + 42 == x);
      EXPECT_TRUE(higher) << i;
    }
  }
  // Magnified by 10: 11 pages of one day, the second from 1 day on, its
  // labels a tenth of the page apart, where the bars are.
  const runner::PaletteImage second = plots_test::Shot(dir, "second");
  EXPECT_TRUE(HasText(second, 359, 10, "DFT spectrum - page 2 of 11", 7, Anchor::LeftBottom, &why)) << why;
  EXPECT_TRUE(HasText(second, 564 * 5 / 10 + 42, 205, " 1.50", 7, Anchor::Centre, &why)) << why;
  EXPECT_TRUE(HasText(plots_test::Shot(dir, "panel"), 79, 240, "The five highest power peaks  (F1 = hide)", 15,
                      Anchor::LeftBottom, &why)) << why;
  EXPECT_EQ(Row(dir, "left", 17).find("Emptying"), std::string::npos);
  EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$01"));
}

}  // namespace
