// The period searches through the whole program on real AAVSO data: delta
// Cep (3,072 visual estimates) and SS Cyg (6,080), read with F2, searched
// with F6 and F7, the five best periods shown with F1, and the menu's
// refusals once the observations are centred.
#include <gtest/gtest.h>

#include <string>

#include "core/number_text.h"
#include "tests/plots/plot_test_support.h"
#include "tests/support/runner.h"

namespace {

using plots_test::Anchor;

std::string Data(const std::string& name) { return runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/period/" + name); }

std::string Read(const std::string& file, const std::string& star) {
  return "F2\nLINE " + file + "\nDOWN\nENTER\nLINE " + star + "\nLINE J\nLINE 0\nLINE 3000000\nLINE N\n";
}

// The setup's answers after the overwrite question (or its note).
std::string Search(const std::string& key, bool ask, const std::string& longest, const std::string& shortest,
                   const std::string& intervals, const std::string& shot) {
  return key + "\n" + (ask ? "LINE Y\n" : "") + "LINE " + longest + "\nLINE " + shortest + "\nLINE " + intervals +
         "\nF1\nSHOT " + shot + "\nESC\n";
}

// The period of the panel's first row: "  1.  " and the period in 12
// characters from x = 79, yellow.
void ExpectFirstPeriod(const runner::Result& run, const std::string& shot, const std::string& period) {
  const runner::PaletteImage image = plots_test::Shot(run.dir, shot);
  const std::string row = "  1.  " + std::string(12 - period.size(), ' ') + period;
  std::string why;
  EXPECT_TRUE(plots_test::HasText(image, 79, 276, row, 14, Anchor::LeftBottom, &why)) << shot << ": " << why;
}

TEST(PeriodRun, DeltaCepAt5366Days) {
  const runner::Result run = runner::RunScript(
      Read("DELCEP.RAW", "del cep") + Search("F6", true, "10", "2", "4000", "pdm") + "F3\nSCREEN lightcurve\nF5\n" +
          "SCREEN oc\nF7\nSCREEN noted\n" + "LINE 10\nLINE 2\nLINE 4000\nF1\nSHOT dft\nESC\n" +
          Search("F6", false, "10", "2", "8000", "pdm_fine") + Search("F7", false, "10", "2", "8000", "dft_fine") +
          "ALT-X\n",
      {{"DELCEP.RAW", Data("DELCEP.RAW")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectFirstPeriod(run, "pdm", "5.36600");
  ExpectFirstPeriod(run, "dft", "5.36600");
  ExpectFirstPeriod(run, "pdm_fine", "5.36700");
  ExpectFirstPeriod(run, "dft_fine", "5.36700");
  // The DFT panel names the independent frequencies: 999.45 days over
  // 2.002 to 10 days.
  std::string why;
  EXPECT_TRUE(plots_test::HasText(plots_test::Shot(run.dir, "dft"), 79, 356,
                                  "under white noise, with 399 independent frequencies", 7, Anchor::LeftBottom, &why))
      << why;

  for (const char* refused : {"lightcurve", "oc"}) {
    const std::vector<std::string> screen = runner::ScreenText(run, refused);
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[21].substr(0, 60), "   period analysis has overwritten observations in memory...") << refused;
  }
  const std::vector<std::string> noted = runner::ScreenText(run, "noted");
  EXPECT_EQ(noted[2].substr(0, 62), "   Discrete Fourier Transform period analysis for DEL CEP     ");
  EXPECT_EQ(noted[7].substr(0, 38), "Mean spacing of estimates =  0.33 days");
  EXPECT_EQ(noted[9].substr(0, 31), "DFT setup has already been done");
  EXPECT_FALSE(runner::Exists(run.dir + "/MERIDAN.$01") || runner::Exists(run.dir + "/MERIDAN.$02"));
}

// TESS photometry of the eclipsing binary DW UMa (orbital period 0.13661
// days), 1,500 points over 2.2 days: a sub-day PDM search finds the period
// within the resolution of the span.
TEST(PeriodRun, DwUmaBelowOneDay) {
  const runner::Result run = runner::RunScript(
      "F2\nLINE DW_UMA_TESS.TSV\nDOWN\nENTER\nLINE DW UMA\nLINE\nLINE J\nLINE 0\nLINE 3000000\nLINE N\n" +
          Search("F6", true, "0.3", "0.05", "5000", "pdm") + "ALT-X\n",
      {{"DW_UMA_TESS.TSV", Data("DW_UMA_TESS.TSV")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectFirstPeriod(run, "pdm", "0.13610");
  std::string why;
  EXPECT_TRUE(plots_test::HasText(plots_test::Shot(run.dir, "pdm"), 564 * 5 / 10 + 42, 205, "0.175", 7, Anchor::Centre,
                                  &why))
      << why;
}

TEST(PeriodRun, SsCygAbout48Days) {
  const runner::Result run = runner::RunScript(Read("SSCYG.DBF", "ss cyg") + Search("F6", true, "100", "20", "4000", "pdm") +
                                                   Search("F7", false, "100", "20", "4000", "dft") + "ALT-X\n",
                                               {{"SSCYG.DBF", Data("SSCYG.DBF")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectFirstPeriod(run, "pdm", "48.44000");
  ExpectFirstPeriod(run, "dft", "48.38000");
}

// A longest period beyond the time span is cut to it where it was typed, so
// that a shortest period above the span, asked again, has its reason shown.
TEST(PeriodRun, LongestCutToTheSpanIsShown) {
  const runner::Result run = runner::RunScript(
      "F2\nLINE DW_UMA_TESS.TSV\nDOWN\nENTER\nLINE DW UMA\nLINE\nLINE J\nLINE 0\nLINE 3000000\nLINE N\n"
      "F7\nLINE Y\nLINE 3000\nLINE 100\nSCREEN asked\nLINE 0.05\nLINE 100\nESC\nALT-X\n",
      {{"DW_UMA_TESS.TSV", Data("DW_UMA_TESS.TSV")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> asked = runner::ScreenText(run, "asked");
  EXPECT_EQ(asked[10].substr(0, 76), "Longest period (days) to test for  ? 2.2014 (cut to the time span observed) ");
  EXPECT_EQ(asked[11].substr(0, 40), "Shortest period (days) to test for ?    ");
}

}  // namespace
