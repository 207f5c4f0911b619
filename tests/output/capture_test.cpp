// The F10 and F9 actions: numbered names, the PCX and PNG files of a save
// and the settings file, failed saves, and the Windows precaution.
#include "output/capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/pcx_format.h"
#include "platform/printer.h"
#include "shell/detect.h"
#include "tests/output/output_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/plots/plot_test_support.h"

namespace {

// The part before the extension must read as a whole signed 16-bit number: -32768 counts up to
// -32767, but -32769 and 32768 are out of range and restart at 1. From 32000 up the numbering
// restarts too. Leading zeros go, the extension becomes .PCX, and a name without one (7) gives
// 1.PCX.
TEST(PcxName, AdvancesByTheNumberPart) {
  const struct Case {
    const char* name;
    const char* next;
  } cases[] = {
      {"1.PCX", "2.PCX"},       {"7.PCX", "8.PCX"},      {"31999.PCX", "32000.PCX"}, {"32000.PCX", "1.PCX"},
      {"32767.PCX", "1.PCX"},   {"32768.PCX", "1.PCX"},  {"40000.PCX", "1.PCX"},     {"99999999999999999999.PCX", "1.PCX"},
      {"PLOT.PCX", "1.PCX"},    {"007.PCX", "8.PCX"},    {"7.pcx", "8.PCX"},         {"12.PNG", "13.PCX"},
      {"-5.PCX", "-4.PCX"},     {"-32768.PCX", "-32767.PCX"}, {"-32769.PCX", "1.PCX"}, {"+3.PCX", "4.PCX"},
      {"3 .PCX", "1.PCX"},      {"-.PCX", "1.PCX"},      {".PCX", "1.PCX"},          {"7", "1.PCX"},
      {"", "1.PCX"},            {"1E3.PCX", "1.PCX"},
  };
  for (const Case& c : cases) EXPECT_EQ(NextPcxNameAfter(c.name), c.next) << c.name;
}

// The settings and OsDescription are globals that outlive a test, so SetUp resets the first and
// TearDown puts the second back.
class PcxSave : public output_test::OnScreen {
 protected:
  void SetUp() override {
    output_test::OnScreen::SetUp();
    plots_test::DefaultSettings();
    saved_os_ = OsDescription;
  }
  void TearDown() override {
    OsDescription = saved_os_;
    output_test::OnScreen::TearDown();
  }
  std::vector<std::string> Settings() { return runner::ReadLines(Path("MERIDAN.CFG")); }
  // The PCX file read back, and the PNG beside it with the same pixels.
  void ExpectSaved(const std::string& pcx, const std::string& png, const std::vector<uint8_t>& picture, char mode) {
    const std::string file = runner::ReadFile(Path(pcx));
    std::vector<uint8_t> read_back;
    ASSERT_TRUE(output_test::ReadScreenPcx(file, read_back)) << pcx;
    EXPECT_EQ(read_back, picture) << pcx;
    EXPECT_EQ(file.substr(16, 48), std::string(reinterpret_cast<const char*>(pcx::Palette(mode).data()), 48));
    output_test::Png image;
    std::string why;
    ASSERT_TRUE(output_test::ReadPng(runner::ReadFile(Path(png)), image, &why)) << png << ": " << why;
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    EXPECT_EQ(image.indices, picture) << png;
    EXPECT_EQ(image.palette, std::vector<uint8_t>(pcx::Palette(mode).begin(), pcx::Palette(mode).end()));
  }
  std::string saved_os_;
};

TEST_F(PcxSave, SaveWritesPcxAndPngAdvancesTheNameAndKeepsIt) {
  const std::vector<uint8_t> picture = output_test::MixedPicture(21);
  output_test::SetScreen(picture);
  SavePcxScreen();
  ExpectSaved("1.PCX", "1.PNG", picture, 'C');
  EXPECT_EQ(ProgramConfig.NextPcxName, "2.PCX");
  ASSERT_EQ(Settings().size(), 7u);
  EXPECT_EQ(Settings()[5], "2.PCX\r");
  EXPECT_EQ(output_test::Screen(), picture) << "a save that works leaves the screen as it was";

  // The palette mode changes the stored colours, not the pixel numbers, so the same picture is
  // expected again.
  ProgramConfig.PcxColour = 'M';
  SavePcxScreen();
  ExpectSaved("2.PCX", "2.PNG", picture, 'M');
  EXPECT_EQ(Settings()[5], "3.PCX\r");
}

TEST_F(PcxSave, NumberingWrapsAndOtherNamesAreUsedOnce) {
  ConfigRecord toolbox;
  toolbox.NextPcxName = "31999.PCX";
  for (const char* expected : {"32000.PCX", "1.PCX"}) {
    // Copied first, because the save moves NextPcxName on: the first pass writes 31999.PCX and
    // leaves 32000.PCX, the second writes that and leaves 1.PCX.
    const std::string written = toolbox.NextPcxName;
    EXPECT_TRUE(SavePcxScreenWith(toolbox));
    EXPECT_TRUE(runner::Exists(Path(written)));
    EXPECT_EQ(toolbox.NextPcxName, expected);
    EXPECT_EQ(Settings()[5], std::string(expected) + "\r") << "the settings file is written from the copy given";
  }
  EXPECT_EQ(ProgramConfig.NextPcxName, "1.PCX") << "the program's own settings are not touched";

  toolbox.NextPcxName = "PLOT.PCX";
  EXPECT_TRUE(SavePcxScreenWith(toolbox));
  // The screen is blank here, so a plane line of 80 equal bytes packs into runs of 63 and 17, two
  // bytes each: 4 bytes a line, 16 for the four planes of a row, 7808 for the file with its
  // 128-byte header.
  EXPECT_EQ(runner::ReadFile(Path("PLOT.PCX")).size(), 128u + 480 * 16);
  EXPECT_TRUE(runner::Exists(Path("PLOT.PNG")));
  EXPECT_EQ(toolbox.NextPcxName, "1.PCX");
}

// A name under which something stands that this run did not write is passed
// over (the PCX or the PNG beside it, whatever case it is spelt in); the
// files this run wrote are its own to write again.
TEST_F(PcxSave, TakenNamesArePassedOverAndOwnFilesMayBeWrittenAgain) {
  runner::WriteFile(Path("1.pcx"), "the user's own picture");
  runner::WriteFile(Path("2.PNG"), "the user's own image");
  // A directory blocks a name just as a file does.
  ASSERT_EQ(mkdir(Path("4.PCX").c_str(), 0755), 0);
  const std::vector<uint8_t> picture = output_test::MixedPicture(24);
  output_test::SetScreen(picture);
  EXPECT_TRUE(SavePcxScreenWith(ProgramConfig));
  ExpectSaved("3.PCX", "3.PNG", picture, 'C');
  // The name moves on without regard to what is on the disk: 4.PCX is a directory, yet it is
  // stored, and the next save passes over it to 5.PCX.
  EXPECT_EQ(ProgramConfig.NextPcxName, "4.PCX");
  EXPECT_EQ(Settings().at(5), "4.PCX\r");
  EXPECT_TRUE(SavePcxScreenWith(ProgramConfig));
  ExpectSaved("5.PCX", "5.PNG", picture, 'C');
  EXPECT_EQ(ProgramConfig.NextPcxName, "6.PCX");

  ProgramConfig.NextPcxName = "3.PCX";
  // A different picture, so that the old contents of 3.PCX cannot pass for a new save.
  output_test::SetScreen(output_test::MixedPicture(25));
  EXPECT_TRUE(SavePcxScreenWith(ProgramConfig));
  ExpectSaved("3.PCX", "3.PNG", output_test::MixedPicture(25), 'C');
  EXPECT_EQ(ProgramConfig.NextPcxName, "4.PCX");
  EXPECT_EQ(runner::ReadFile(Path("1.pcx")), "the user's own picture");
  EXPECT_EQ(runner::ReadFile(Path("2.PNG")), "the user's own image");
  EXPECT_FALSE(runner::Exists(Path("2.PCX"))) << "2.PCX without its PNG name is not used";
}

TEST_F(PcxSave, FailedPcxIsNotedAndChangesNothing) {
  const std::vector<uint8_t> picture = output_test::MixedPicture(22);
  output_test::SetScreen(picture);
  {
    // The limit holds only inside this block. The mixed picture needs far more than 1000 bytes, so
    // its PCX cannot be completed.
    const test_support::FileSizeLimit full(1000);  // as a disk with 1000 bytes free
    EXPECT_FALSE(SavePcxScreenWith(ProgramConfig));
  }
  // No partial file stays behind and the name does not advance, so a later try uses 1.PCX again.
  EXPECT_FALSE(runner::Exists(Path("1.PCX")));
  EXPECT_EQ(ProgramConfig.NextPcxName, "1.PCX");
  EXPECT_FALSE(runner::Exists(Path("MERIDAN.CFG")));
  EXPECT_FALSE(runner::Exists(Path("1.PNG")));
  runner::PaletteImage frame;
  frame.width = 640;
  frame.height = 480;
  frame.pixels = output_test::Screen();
  const std::string note = "Cannot write 1.PCX: File too large";
  EXPECT_TRUE(plots_test::HasText(frame, 324, 35, note, 12, plots_test::Anchor::Centre));
  // Column 5 lies left of the centred note, so these pixels show that no whole row was cleared for
  // it.
  for (int y : {0, 30, 40, 479}) EXPECT_EQ(frame.At(5, y), picture[y * 640 + 5]) << "the rest stays";
  const std::vector<std::string> tones = runner::ReadLines(Path("tones.log"));
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NE(tones[0].find(" 500 1"), std::string::npos) << tones[0];
}

TEST_F(PcxSave, WindowsPrecautionKeepsThePicture) {
  // The precaution is tried with Windows named in OsDescription and the setting at Y; both the
  // save and the printout must still get the picture.
  OsDescription = "MS-DOS 6.22, Windows 3.11 enhanced mode";
  ProgramConfig.WindowsFullScreen = 'Y';
  const std::vector<uint8_t> picture = output_test::MixedPicture(23);
  output_test::SetScreen(picture);
  SavePcxScreen();
  PrintScreen();
  std::vector<uint8_t> saved;
  ASSERT_TRUE(output_test::ReadScreenPcx(runner::ReadFile(Path("1.PCX")), saved));
  EXPECT_EQ(saved, picture);
  EXPECT_EQ(output_test::Screen(), picture);
  const std::string printed = runner::ReadFile(Path("LPT1.PRN"));
  // The start and end codes take 3 and 4 bytes; each of the 80 bands covers 8 pixel columns and
  // holds 5 command bytes, 960 dot columns (480 rows, each doubled) and a line feed, 77287 bytes
  // in all.
  ASSERT_EQ(printed.size(), 3u + 80 * (5 + 960 + 1) + 4);
  // The control bytes alone give 3 + 80 * 6 + 4 = 487 non-zero bytes, so a blank printout would
  // stay far below the limit.
  const auto dots = std::count_if(printed.begin(), printed.end(), [](char byte) { return byte != 0; });
  EXPECT_GT(dots, 50000) << "the picture, not a cleared screen, was printed";
}

}  // namespace
