// F10 and F9 on the lightcurve through the whole program: the saved PCX and
// PNG hold the page as it was at the key (busy indicator on, no legend),
// the printout is the same picture, and the menu shows the next name.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A settings file that lost a line has the data file's name where the next
// PCX name stands; a hand-edited one may name another directory. Neither is
// ever written: the menu says the name was refused and F10 saves 1.PCX.
TEST(CaptureRun, ANextPcxNameThatIsNoPlainPcxNameIsRefused) {
  const struct {
    const char* name_line;
    const char* victim;  // the file the name points at, from the run's directory
  } cases[] = {
      {"PEAK.TXT", "PEAK.TXT"},
      {"..\\victim\\notes.txt", "../victim/notes.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name_line);
    const runner::TempDir dir;
    ::mkdir((dir.path + "/victim").c_str(), 0755);
    ::mkdir((dir.path + "/run").c_str(), 0755);
    const std::string data = runner::ReadFile(MERIDAN_TEST_DATA "/dialog/SSCYG8.TXT");
    runner::WriteFile(dir.path + "/victim/notes.txt", "my notes");
    std::string settings = runner::kDefaultSettingsFile;
    settings.replace(settings.find("1.PCX\r\n\r\n"), 9, std::string(c.name_line) + "\r\n");  // six lines
    const runner::Result run = runner::RunScriptIn(
        dir.path + "/run", "WAIT 35\nSCREEN menu\n" + ReadFrom("PEAK.TXT") + "F10\nESC\nALT-X\n",
        {{"PEAK.TXT", data}, {"MERIDAN.CFG", settings}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const std::vector<std::string> menu = runner::ScreenText(run, "menu");
    ASSERT_EQ(menu.size(), 25u);
    EXPECT_NE(menu[21].find("Next PCX name " + std::string(c.name_line).substr(0, 13)), std::string::npos) << menu[21];
    EXPECT_NE(menu[21].find(" in MERIDAN.CFG refused; using 1.PCX"), std::string::npos) << menu[21];
    EXPECT_EQ(menu[24].substr(0, 34), "Next PCX filename = 1.PCX (colour)");
    EXPECT_EQ(runner::ReadFile(run.dir + "/PEAK.TXT"), data);
    EXPECT_EQ(runner::ReadFile(dir.path + "/victim/notes.txt"), "my notes");
    EXPECT_FALSE(runner::Exists(run.dir + "/PEAK.TXT.PNG"));
    EXPECT_FALSE(runner::Exists(dir.path + "/victim/notes.txt.PNG"));
    EXPECT_TRUE(runner::Exists(run.dir + "/1.PCX"));
    EXPECT_TRUE(runner::Exists(run.dir + "/1.PNG"));
    EXPECT_EQ(runner::ReadLines(run.dir + "/MERIDAN.CFG").at(5), "2.PCX\r");
  }
}

// F10 never replaces a file it did not write in this run: a picture of the
// user's under the next name is passed over, and the page says what was
// saved for about a second.
TEST(CaptureRun, ATakenNameIsPassedOverAndThePageSaysWhatWasSaved) {
  const runner::Result run = runner::RunScript(
      ReadFrom("SSCYG8.TXT") + "F10\nSHOT first\nWAIT 12\nSHOT later\nF10\nSHOT second\nESC\nALT-X\n",
      {{"SSCYG8.TXT", runner::ReadFile(MERIDAN_TEST_DATA "/dialog/SSCYG8.TXT")},
       {"MERIDAN.CFG", runner::kDefaultSettingsFile},
       {"1.PCX", "the user's own picture"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_EQ(runner::ReadFile(run.dir + "/1.PCX"), "the user's own picture");
  EXPECT_FALSE(runner::Exists(run.dir + "/1.PNG"));
  for (const char* name : {"2.PCX", "2.PNG", "3.PCX", "3.PNG"}) EXPECT_TRUE(runner::Exists(run.dir + "/" + name)) << name;
  const struct {
    const char* shot;
    const char* note;  // nullptr: no note
  } shots[] = {{"first", "1.PCX is taken: saved 2.PCX and 2.PNG"}, {"later", nullptr}, {"second", "Saved 3.PCX and 3.PNG"}};
  for (const auto& s : shots) {
    runner::PaletteImage page;
    ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/" + s.shot + ".png", page)) << s.shot;
    if (s.note != nullptr) {
      std::string why;
      EXPECT_TRUE(plots_test::HasText(page, 324, 35, s.note, 10, plots_test::Anchor::Centre, &why)) << s.shot << ": " << why;
    } else {
      EXPECT_EQ(plots_test::PixelsNot(page, 100, 30, 540, 40, 12), (540 - 100 + 1) * 11) << "no light red note";
    }
  }
  bool beep = false;
  for (const std::string& line : runner::ReadLines(run.dir + "/tones.log")) beep = beep || line.find(" 500 1") != std::string::npos;
  EXPECT_FALSE(beep) << "a save that worked is no failure";
  EXPECT_EQ(runner::ReadLines(run.dir + "/MERIDAN.CFG").at(5), "4.PCX\r");
}

}  // namespace
