// F10 and F9 on the lightcurve through the whole program: the saved PCX and
// PNG hold the page as it was at the key (busy indicator on, no legend),
// the printout is the same picture, and the menu shows the next name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/config.h"
#include "tests/output/output_test_support.h"
#include "tests/plots/plot_test_support.h"

namespace {

// SS Cyg in November 2007, real estimates from the AAVSO International
// Database (see tests/data/dialog/PROVENANCE.txt).
std::string ReadFrom(const std::string& typed) {
  return "F2\nLINE " + typed + "\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2454000\nLINE 2455000\nLINE N\nF3\n";
}

TEST(CaptureRun, LightcurveSavedAndPrintedAsItWasAtTheKey) {
  ConfigRecord config;
  config.NextPcxName = "41.PCX";
  const runner::Result run = runner::RunScript(
      ReadFrom("SSCYG8.TXT") + "F10\nF9\nSHOT after\nESC\nSCREEN menu\nALT-X\n",
      {{"SSCYG8.TXT", runner::ReadFile(MERIDAN_TEST_DATA "/dialog/SSCYG8.TXT")}, {"MERIDAN.CFG", ConfigFileText(config)}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

  std::vector<uint8_t> saved;
  ASSERT_TRUE(output_test::ReadScreenPcx(runner::ReadFile(run.dir + "/41.PCX"), saved));
  runner::PaletteImage after;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/after.png", after));
  ASSERT_EQ(after.pixels.size(), saved.size());
  runner::PaletteImage picture = after;
  picture.pixels = saved;
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 428 * 640, after.pixels.begin())) << "the plot area";
  EXPECT_GT(plots_test::PixelsNot(picture, 0, 0, 639, 427, 0), 1000) << "a page was drawn";
  // The title in the status row: light red (busy) in the picture, light
  // green again afterwards.
  int busy = 0, ready = 0;
  for (int y = 471; y <= 478; ++y)
    for (int x = 20; x < 124; ++x) {
      busy += picture.At(x, y) == 12 && after.At(x, y) == 10;
      ready += picture.At(x, y) == 10;
    }
  EXPECT_GT(busy, 100);
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(plots_test::PixelsNot(picture, 0, 430, 639, 469, 0), 0) << "no key legend in the picture";
  EXPECT_GT(plots_test::PixelsNot(after, 0, 430, 639, 469, 0), 0) << "the legend is back afterwards";

  output_test::Png png;
  std::string why;
  ASSERT_TRUE(output_test::ReadPng(runner::ReadFile(run.dir + "/41.PNG"), png, &why)) << why;
  EXPECT_EQ(png.indices, saved);

  EXPECT_EQ(runner::ReadFile(run.dir + "/LPT1.PRN"), output_test::DotMatrixStream(saved)) << "24 pins, LPT1";

  EXPECT_EQ(runner::ReadLines(run.dir + "/MERIDAN.CFG").at(5), "42.PCX\r");
  const std::vector<std::string> menu = runner::ScreenText(run, "menu");
  ASSERT_EQ(menu.size(), 25u);
  EXPECT_EQ(menu[24].substr(0, 34), "Next PCX filename = 42.PCX (colour");
}

TEST(CaptureRun, AFailedSaveIsNotedOnThePageAndTheNameStays) {
  const runner::Result run = runner::RunScript(
      ReadFrom("DATA\\SSCYG8.TXT") + "F10\nSHOT after\nESC\nALT-X\n",
      {{"DATA/SSCYG8.TXT", runner::ReadFile(MERIDAN_TEST_DATA "/dialog/SSCYG8.TXT")},
       {"MERIDAN.CFG", runner::kDefaultSettingsFile},
       {"1.PCX/keep", "a directory of the name"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  runner::PaletteImage after;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/after.png", after));
  std::string why;
  EXPECT_TRUE(plots_test::HasText(after, 324, 35, "Cannot write 1.PCX: Is a directory", 12, plots_test::Anchor::Centre,
                                  &why))
      << why;
  bool beep = false;
  for (const std::string& line : runner::ReadLines(run.dir + "/tones.log")) beep = beep || line.find(" 500 1") != std::string::npos;
  EXPECT_TRUE(beep);
  EXPECT_EQ(runner::ReadLines(run.dir + "/MERIDAN.CFG").at(5), "1.PCX\r");
  EXPECT_FALSE(runner::Exists(run.dir + "/1.PNG"));
  EXPECT_EQ(runner::ReadFile(run.dir + "/1.PCX/keep"), "a directory of the name");
}

}  // namespace
