// F10 on every graphics screen through the whole program, in both palettes:
// the PCX read back with an independent decoder and the PNG beside it hold
// the page exactly as the screen shows it (above the key legend, which the
// capture hides while it saves).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/config.h"
#include "tests/output/output_test_support.h"
#include "tests/support/runner.h"
#include "tests/support/ss_cyg_peak.h"

namespace {

std::string Data(const std::string& path) { return runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/" + path); }

// Builds the key script that loads one star from the main menu: pick the file, then answer with
// star, J, start, end and N, in that order. The screen keys appended to it act on the observations
// loaded here, so it has to come first.
std::string ReadStar(const std::string& file, const std::string& star, const std::string& from,
                     const std::string& to) {
  return "F2\nLINE " + file + "\nDOWN\nENTER\nLINE " + star + "\nLINE J\nLINE " + from + "\nLINE " + to + "\nLINE N\n";
}

constexpr const char* kChart =
    "VSNET CCD chart\r\n----------\r\nFIXTURE  field\r\nsecond title\r\n"
    "8758 12407 1000 0 A\r\n12042 12626 1500 0\r\n19704 23353 1000 1\r\n";

struct Screen {
  const char* name;
  std::string keys;  // from the main menu to the screen
  runner::Files files;
  int compared_rows;  // rows from the top that the legend never covers
};

// Each entry starts from the main menu in a run of its own, so its keys and files must be complete
// in themselves. The four plots of DELCEP.RAW share one prefix and differ only in what follows it.
std::vector<Screen> EveryScreen() {
  const std::string delcep = ReadStar("DELCEP.RAW", "del cep", "2450000", "2450034");
  const runner::Files delcep_file = {{"DELCEP.RAW", Data("observations/DELCEP.RAW")}};
  return {
      {"lightcurve", delcep + "F3\n", delcep_file, 428},
      {"phase plot", delcep + "F4\nLINE 2450000.0\nLINE 5.366\n", delcep_file, 428},
      {"O-C diagram",
       ReadStar("PEAK.TXT", "ss cyg", "2451095", "2451110") +
           "F3\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nF4\nESC\nF5\nLINE 5\nWAIT 25\n",
       {{"PEAK.TXT", runner::kSsCygPeak}}, 428},
      {"PDM spectrum", delcep + "F6\nLINE Y\nLINE 10\nLINE 2\nLINE 400\n", delcep_file, 428},
      {"DFT spectrum", delcep + "F7\nLINE Y\nLINE 10\nLINE 2\nLINE 400\n", delcep_file, 428},
      {"VSNET chart", "F9\nF3\nLINE CHART.TXT\nDOWN\nENTER\n", {{"CHART.TXT", kChart}}, 425},
  };
}

TEST(CaptureEveryScreen, TheSavedPictureIsThePageInBothPalettes) {
  for (const Screen& screen : EveryScreen()) {
    for (const char palette : {'C', 'M'}) {
      // A fresh record leaves the next name at its default, which is why 1.PCX is read back below
      // and 2.PCX is expected in the settings.
      ConfigRecord config;
      config.PcxColour = palette;
      runner::Files files = screen.files;
      files.push_back({"MERIDAN.CFG", ConfigFileText(config)});
      // WAIT 12 lets the note about the saved files go before the shot; it would otherwise stand
      // in the compared rows.
      const runner::Result run = runner::RunScript(screen.keys + "F10\nWAIT 12\nSHOT after\nESC\nESC\nALT-X\n", files);
      const std::string what = std::string(screen.name) + ", palette " + palette;
      ASSERT_EQ(run.exit_code, 0) << what << ": " << run.stderr_text;

      std::vector<uint8_t> saved;
      ASSERT_TRUE(output_test::ReadScreenPcx(runner::ReadFile(run.dir + "/1.PCX"), saved)) << what;
      runner::PaletteImage after;
      ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/after.png", after)) << what;
      // std::equal below reads as many pixels from the shot as from the capture, so the sizes must
      // agree first.
      ASSERT_EQ(after.pixels.size(), saved.size()) << what;
      const size_t compared = static_cast<size_t>(screen.compared_rows) * 640;
      EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(compared),
                             after.pixels.begin()))
          << what << ": the page";
      // Two blank pages would also be equal; this count of non-zero pixels rules that out.
      int drawn = 0;
      for (size_t i = 0; i < compared; ++i) drawn += saved[i] != 0;
      EXPECT_GT(drawn, 1000) << what << ": a page was drawn";

      output_test::Png png;
      std::string why;
      ASSERT_TRUE(output_test::ReadPng(runner::ReadFile(run.dir + "/1.PNG"), png, &why)) << what << ": " << why;
      // Both files come from one capture, so all 480 rows are compared here, the legend's area
      // included.
      EXPECT_EQ(png.indices, saved) << what << ": the PNG holds the PCX's pixels";
      EXPECT_EQ(runner::ReadLines(run.dir + "/MERIDAN.CFG").at(5), "2.PCX\r") << what;
    }
  }
}

}  // namespace
