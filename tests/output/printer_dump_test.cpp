// The printer streams against streams built here another way: from every
// printed pixel to the place of its dot in the stream. Esc, the port
// number, the printer type and a port that is not ready.
#include "output/printer_dump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "output/capture.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "tests/output/output_test_support.h"
#include "tests/plots/plot_test_support.h"

namespace {

using output_test::DotMatrixStream;
using output_test::kBandStart;
using output_test::kDotMatrixEnd;
using output_test::kDotMatrixStart;
using output_test::kLaserStart;
using output_test::kRasterEnd;
using output_test::kRasterStart;
using output_test::LaserStream;
constexpr int kBand = output_test::kBand;

// Where two streams first differ, with their sizes: "" when they are equal.
std::string Difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return "first difference at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (want " +
         std::to_string(want.size()) + ")";
}

class PrinterDump : public output_test::OnScreen {
 protected:
  std::string Spool(int port) {
    platform::PrinterFlush();
    return runner::ReadFile(Path("LPT" + std::to_string(port) + ".PRN"));
  }
};

TEST_F(PrinterDump, BlackScreenIsBlankOnBothPrinters) {
  DotMatrixDump(1);
  std::string expected = kDotMatrixStart;
  for (int band = 0; band < 80; ++band) expected += kBandStart + std::string(960, '\0') + "\x0A";
  EXPECT_EQ(Difference(Spool(1), expected + kDotMatrixEnd), "");

  std::remove(Path("LPT1.PRN").c_str());
  LaserDump(1);
  expected = kLaserStart;
  for (int x = 0; x < 640; ++x) expected += kRasterStart + std::string(122, '\0') + kRasterEnd;
  EXPECT_EQ(Difference(Spool(1), expected + "\x0C"), "");
}

TEST_F(PrinterDump, APictureLandsDotForDot) {
  const std::vector<uint8_t> picture = output_test::MixedPicture(11);
  output_test::SetScreen(picture);
  DotMatrixDump(1);
  EXPECT_EQ(Difference(Spool(1), DotMatrixStream(picture)), "");
  std::remove(Path("LPT1.PRN").c_str());
  LaserDump(1);
  EXPECT_EQ(Difference(Spool(1), LaserStream(picture)), "");
  EXPECT_EQ(output_test::Screen(), picture) << "the screen is only read";
}

TEST_F(PrinterDump, EscStopsTheDumpOtherKeysDoNot) {
  output_test::SetScreen(output_test::MixedPicture(12));
  const std::string whole = DotMatrixStream(output_test::Screen());

  platform::PushKey({'a', 0});
  DotMatrixDump(1);
  EXPECT_EQ(Difference(Spool(1), whole), "") << "a key that is not Esc is taken and the dump goes on";
  EXPECT_FALSE(platform::KeyWaiting());

  // Esc waiting: the first band is printed, then the page ends.
  std::remove(Path("LPT1.PRN").c_str());
  platform::PushKey({27, 0});
  DotMatrixDump(1);
  EXPECT_EQ(Difference(Spool(1), whole.substr(0, 3 + kBand) + "\x0C\x1B\x32"), "");

  // On the laser printer Esc stops before the first raster row is sent.
  std::remove(Path("LPT1.PRN").c_str());
  platform::PushKey({27, 0});
  LaserDump(1);
  EXPECT_EQ(Difference(Spool(1), kLaserStart + "\x0C"), "");
}

TEST_F(PrinterDump, PortAndTypeChooseTheStream) {
  const std::vector<uint8_t> picture = output_test::MixedPicture(13);
  output_test::SetScreen(picture);
  const struct Case {
    int type, port;
    bool laser;
  } cases[] = {{9, 2, false}, {24, 1, false}, {99, 2, true}, {120, 1, true}};
  for (const Case& c : cases) {
    ConfigRecord settings;
    settings.PrinterType = static_cast<uint8_t>(c.type);
    settings.PrinterPort = static_cast<uint8_t>(c.port);
    PrintScreenWith(settings);
    EXPECT_EQ(Difference(Spool(c.port), c.laser ? LaserStream(picture) : DotMatrixStream(picture)), "") << c.type;
    EXPECT_FALSE(runner::Exists(Path("LPT" + std::to_string(3 - c.port) + ".PRN"))) << c.type;
    std::remove(Path("LPT" + std::to_string(c.port) + ".PRN").c_str());
  }
}

TEST_F(PrinterDump, APortThatIsNotReadyBeepsTwiceAndGetsNothing) {
  ASSERT_EQ(mkdir(Path("LPT1.PRN").c_str(), 0755), 0);  // the spool cannot be written
  DotMatrixDump(1);
  LaserDump(1);
  LaserDump(3);  // no such port
  const std::vector<std::string> tones = runner::ReadLines(Path("tones.log"));
  EXPECT_EQ(tones.size(), 6u) << "two beeps each";
  for (const std::string& tone : tones) EXPECT_NE(tone.find(" 800 "), std::string::npos) << tone;
  EXPECT_FALSE(runner::Exists(Path("LPT3.PRN")));
}

runner::PaletteImage Picture() {
  runner::PaletteImage image;
  image.width = 640;
  image.height = 480;
  image.pixels = output_test::Screen();
  return image;
}

int Beeps(const std::string& tones_log) {
  int beeps = 0;
  for (const std::string& tone : runner::ReadLines(tones_log)) beeps += tone.find(" 800 ") != std::string::npos;
  return beeps;
}

// What stands at LPT1.PRN decides: a device that takes every byte prints,
// one that takes none and a named pipe nobody reads are refused at once with
// two beeps and the reason on the page.
TEST_F(PrinterDump, ASpoolThatCannotTakeTheJobIsReportedOnThePage) {
  const struct Case {
    std::string what, note;  // note "" when the job is printed
  } cases[] = {
      {"link to /dev/null", ""},
      {"link to /dev/full", "Cannot print: LPT1.PRN: No space left on device"},
      {"named pipe", "Cannot print: LPT1.PRN is a named pipe, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(Path("LPT1.PRN").c_str());
    const int beeps_before = Beeps(Path("tones.log"));
    output_test::SetScreen(output_test::MixedPicture(14));
    if (c.what == "named pipe")
      ASSERT_EQ(mkfifo(Path("LPT1.PRN").c_str(), 0644), 0);
    else
      ASSERT_EQ(symlink(c.what.substr(8).c_str(), Path("LPT1.PRN").c_str()), 0);
    DotMatrixDump(1);
    EXPECT_EQ(Beeps(Path("tones.log")) - beeps_before, c.note.empty() ? 0 : 2);
    std::string why;
    if (!c.note.empty()) {
      EXPECT_TRUE(plots_test::HasText(Picture(), 324, 35, c.note, 12, plots_test::Anchor::Centre, &why)) << why;
    }
  }
  std::remove(Path("LPT1.PRN").c_str());
}

// A spool on a disk that fills up during the job: the error is reported and
// the file is cut back to the jobs before, with no part of this one.
TEST_F(PrinterDump, AJobThatDoesNotFitLeavesTheSpoolAsItWas) {
  const std::string disk = Path("disk");
  ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
  ASSERT_EQ(std::system(("mount -t tmpfs -o size=64k tmpfs '" + disk + "' 2>/dev/null").c_str()), 0)
      << "this test needs a small tmpfs (run as root)";
  struct Unmount {
    std::string disk, home;
    ~Unmount() {
      if (chdir(home.c_str()) != 0) return;
      std::system(("umount '" + disk + "'").c_str());
    }
  } unmount{disk, dir_.path};
  const std::string earlier = "the job printed before\x0C";
  runner::WriteFile(disk + "/LPT2.PRN", earlier);
  ASSERT_EQ(chdir(disk.c_str()), 0);
  output_test::SetScreen(output_test::MixedPicture(15));
  LaserDump(2);  // 79,000 bytes and more
  const std::string spool = runner::ReadFile(disk + "/LPT2.PRN");
  EXPECT_EQ(spool.size(), earlier.size()) << "bytes of the spool after the failed job";
  EXPECT_TRUE(spool == earlier);
  EXPECT_EQ(Beeps(Path("tones.log")), 2);
  std::string why;
  EXPECT_TRUE(plots_test::HasText(Picture(), 324, 35, "Cannot print: LPT2.PRN: No space left on device", 12,
                                  plots_test::Anchor::Centre, &why))
      << why;
}

}  // namespace
