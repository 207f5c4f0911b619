// The PCX viewer: our own files come back pixel for pixel, a real 16-colour
// file matches its reference decoding, files it cannot show get their
// message, and malformed files never reach outside the screen.
#include "output/pcx_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "output/pcx_format.h"
#include "output/pcx_writer.h"
#include "tests/output/output_test_support.h"
#include "tests/plots/plot_test_support.h"

namespace {

const std::string kData = std::string(MERIDAN_TEST_DATA) + "/pcx/";

runner::PaletteImage Frame() {
  runner::PaletteImage image;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.pixels = output_test::Screen();
  return image;
}

// The message drawn left/top at (200, 200) in `colour` and nothing else.
void ExpectOnlyMessage(const std::string& message, int colour, const std::string& what) {
  const runner::PaletteImage frame = Frame();
  std::string why;
  EXPECT_TRUE(plots_test::HasText(frame, 200, 207, message, colour, plots_test::Anchor::LeftBottom, &why))
      << what << ": " << why;
  const int lit = 640 * 480 - plots_test::PixelsNot(frame, 0, 0, 639, 479, colour);
  EXPECT_EQ(plots_test::PixelsNot(frame, 0, 0, 639, 479, 0), lit) << what << ": only the message is drawn";
}

std::string Header(char mode) {
  const auto header = pcx::Header(mode);
  return std::string(header.begin(), header.end());
}

class PcxViewer : public output_test::OnScreen {};

TEST_F(PcxViewer, OwnFilesComeBackExactlyInTheScreenColours) {
  for (char mode : {'C', 'M'}) {
    const std::vector<uint8_t> picture = output_test::MixedPicture(mode + 1);
    output_test::SetScreen(picture);
    ASSERT_EQ(WritePcxScreen("SAVED.PCX", mode), 0);
    platform::ClearDevice();
    EXPECT_TRUE(ShowPcxFile(9, "saved.pcx"));
    EXPECT_EQ(output_test::Screen(), picture) << mode;
  }
}

TEST_F(PcxViewer, RealSixteenColourFileMatchesItsReferenceDecoding) {
  ASSERT_TRUE(ShowPcxFile(9, kData + "16color.pcx"));
  output_test::Png reference;
  std::string why;
  ASSERT_TRUE(output_test::ReadPng(runner::ReadFile(kData + "16color.png"), reference, &why)) << why;
  ASSERT_EQ(reference.width, 200);
  ASSERT_EQ(reference.height, 168);
  // The reference is drawn in the file's palette; the viewer keeps colour
  // numbers, shown in the screen's palette.
  const std::string header = runner::ReadFile(kData + "16color.pcx").substr(0, 128);
  const std::vector<uint8_t> screen = output_test::Screen();
  int wrong = 0, coloured = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t colour = screen[y * 640 + x];
      if (x >= 200 || y >= 168) {
        wrong += colour != 0;
        continue;
      }
      const uint8_t* rgba = &reference.rgba[(y * 200 + x) * 4];
      const size_t entry = 16 + 3 * colour;
      wrong += output_test::Byte(header, entry) != rgba[0] || output_test::Byte(header, entry + 1) != rgba[1] ||
               output_test::Byte(header, entry + 2) != rgba[2];
      coloured += colour != 0;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(coloured, 1000);
}

TEST_F(PcxViewer, FilesItCannotShowGetTheirMessage) {
  ASSERT_EQ(mkdir(Path("A.DIR").c_str(), 0755), 0);
  runner::WriteFile(Path("EMPTY.PCX"), "");
  runner::WriteFile(Path("TEXT.PCX"), "Just some text, no picture at all.\r\n");
  runner::WriteFile(Path("SHORT.PCX"), Header('C').substr(0, 100));
  std::string raw = Header('C');
  raw[2] = 0;  // no run-length encoding
  runner::WriteFile(Path("RAW.PCX"), raw + std::string(1000, '\0'));
  const std::string not_valid = "This is NOT a valid PCX image file!";
  const struct Case {
    std::string file, message;
    int colour;
  } cases[] = {
      {"NOSUCH.PCX", "FILE READ ERROR !", 12},
      {"A.DIR", "FILE READ ERROR !", 12},
      {"EMPTY.PCX", not_valid, 12},
      {"TEXT.PCX", not_valid, 12},
      {"SHORT.PCX", not_valid, 12},
      {"RAW.PCX", not_valid, 12},
      {kData + "MOUNT12A.PCX", not_valid, 12},  // 1 bit, one plane
      {kData + "CGA_FSD.pcx", not_valid, 12},   // 2 bits, one plane
      {kData + "indexed4.pcx", not_valid, 12},  // 4 bits, one plane, shorter than the marker distance
      {kData + "ICONDOC.pcx", not_valid, 12},   // three planes
      {kData + "poker.pcx", "Sorry, I can't view a 256 colour PCX image...", 15},
  };
  for (const Case& c : cases) {
    platform::ClearDevice();
    EXPECT_FALSE(ShowPcxFile(9, c.file)) << c.file;
    ExpectOnlyMessage(c.message, c.colour, c.file);
  }
}

TEST_F(PcxViewer, TheMarkerCountsOnlyAfterVersionFour) {
  output_test::SetScreen(output_test::MixedPicture(3));
  ASSERT_EQ(WritePcxScreen("MARKED.PCX", 'C'), 0);
  std::string file = runner::ReadFile(Path("MARKED.PCX"));
  file[file.size() - 769] = 0x0C;
  runner::WriteFile(Path("MARKED.PCX"), file);
  platform::ClearDevice();
  EXPECT_FALSE(ShowPcxFile(9, "MARKED.PCX"));
  ExpectOnlyMessage("Sorry, I can't view a 256 colour PCX image...", 15, "version 5 with the marker");

  file[1] = 4;
  runner::WriteFile(Path("MARKED.PCX"), file);
  platform::ClearDevice();
  EXPECT_TRUE(ShowPcxFile(9, "MARKED.PCX"));
  std::vector<uint8_t> expected;
  ASSERT_TRUE(output_test::ReadScreenPcx(file, expected));
  EXPECT_EQ(output_test::Screen(), expected) << "version 4 with the same byte is shown";
}

TEST_F(PcxViewer, RunsContinueAcrossTheReadingBlocks) {
  // Plain bytes up to the last byte of the first 65521-byte block, which is
  // a count; its value is the first byte of the next block.
  std::string data;
  for (int i = 0; data.size() < 65521 - 1; ++i) data += static_cast<char>(i % 0xC0);
  data += '\xC5';
  data += '\x2A';
  for (int i = 0; data.size() - 1 + 4 < 480 * 4 * 80; ++i) data += static_cast<char>((i * 7) % 0xC0);
  const std::string file = Header('C') + data;
  ASSERT_EQ(file[128 + 65520], '\xC5');
  runner::WriteFile(Path("BLOCKS.PCX"), file);
  std::vector<uint8_t> expected;
  ASSERT_TRUE(output_test::ReadScreenPcx(file, expected));
  ASSERT_TRUE(ShowPcxFile(9, "BLOCKS.PCX"));
  EXPECT_EQ(output_test::Screen(), expected);
}

// Header fields changed from the writer's: (offset, low byte, high byte).
std::string Changed(std::initializer_list<std::array<int, 3>> fields) {
  std::string header = Header('C');
  for (const auto& [at, low, high] : fields) {
    header[at] = static_cast<char>(low);
    header[at + 1] = static_cast<char>(high);
  }
  return header;
}

TEST_F(PcxViewer, OtherSizesStayInsideTheScreen) {
  // 100 bytes a plane line: the 20 beyond the screen's width are dropped.
  std::string wide;
  for (int line = 0; line < 480 * 4; ++line) wide += std::string(80, '\x01') + "\xD4\xFF";
  runner::WriteFile(Path("WIDE.PCX"), Changed({{66, 100, 0}, {8, 0x1F, 0x03}}) + wide);
  ASSERT_TRUE(ShowPcxFile(9, "WIDE.PCX"));
  std::vector<uint8_t> screen = output_test::Screen();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen[y * 640 + x], x % 8 == 7 ? 15 : 0) << x << "," << y;

  // 1000 rows of white: the screen fills, the rest is never placed.
  platform::ClearDevice();
  std::string tall = Changed({{10, 0xE7, 0x03}});
  for (int line = 0; line < 1000 * 4; ++line) tall += "\xFF\xFF\xD1\xFF";
  runner::WriteFile(Path("TALL.PCX"), tall);
  ASSERT_TRUE(ShowPcxFile(9, "TALL.PCX"));
  EXPECT_EQ(output_test::Screen(), std::vector<uint8_t>(640 * 480, 15));

  // Two rows by the header: trailing bytes are no third row.
  platform::ClearDevice();
  std::string two_rows = Changed({{10, 1, 0}});
  for (int line = 0; line < 3 * 4; ++line) two_rows += "\xFF\xFF\xD1\xFF";
  runner::WriteFile(Path("TWO.PCX"), two_rows);
  ASSERT_TRUE(ShowPcxFile(9, "TWO.PCX"));
  screen = output_test::Screen();
  EXPECT_EQ(plots_test::PixelsNot(Frame(), 0, 0, 639, 1, 15), 0);
  EXPECT_EQ(plots_test::PixelsNot(Frame(), 0, 2, 639, 479, 0), 0);

  // A count byte as the last byte, a count of 0 (C0h), runs over the ends
  // of lines: what there is is placed, then the file simply ends.
  platform::ClearDevice();
  runner::WriteFile(Path("ENDS.PCX"), Changed({{66, 3, 0}}) + "\xC0\x55\xC5\x0F\x81\xFF");
  EXPECT_FALSE(ShowPcxFile(9, "ENDS.PCX")) << "the image ends before its 480 rows";
  screen = output_test::Screen();
  // Line length 3: row 0 gets 0Fh in bytes 0-2 of planes 0 (blue), and in
  // bytes 0-1 of plane 1 (green), then 81h in byte 2 of plane 1.
  for (int x = 0; x < 24; ++x) {
    const int blue = (x % 8) >= 4, green = x < 16 ? blue : (x == 16 || x == 23);
    EXPECT_EQ(screen[x], blue | green << 1) << x;
  }
  EXPECT_EQ(plots_test::PixelsNot(Frame(), 24, 0, 639, 190, 0), 0);
}

// A file that ends before its image does, down to a bare header, shows the
// part it holds and says the picture is incomplete: the toolbox then offers
// no rename, as for any picture that could not be shown.
TEST_F(PcxViewer, IncompleteFilesShowWhatTheyHoldAndSaySo) {
  const std::vector<uint8_t> picture = output_test::MixedPicture(31);
  output_test::SetScreen(picture);
  ASSERT_EQ(WritePcxScreen("WHOLE.PCX", 'C'), 0);
  const std::string whole = runner::ReadFile(Path("WHOLE.PCX"));
  const std::string message = "This PCX image is incomplete: the file ends early!";
  for (const size_t keep : {whole.size() / 2, size_t{128}}) {
    SCOPED_TRACE(keep);
    runner::WriteFile(Path("CUT.PCX"), whole.substr(0, keep));
    platform::ClearDevice();
    EXPECT_FALSE(ShowPcxFile(9, "CUT.PCX"));
    std::string why;
    EXPECT_TRUE(plots_test::HasText(Frame(), 200, 207, message, 12, plots_test::Anchor::LeftBottom, &why)) << why;
    const std::vector<uint8_t> shown = output_test::Screen();
    if (keep > 128) {
      EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + 100 * 640, picture.begin())) << "the top rows are there";
    } else {
      EXPECT_EQ(plots_test::PixelsNot(Frame(), 0, 0, 639, 190, 0), 0) << "nothing but the message";
    }
  }
  platform::ClearDevice();
  EXPECT_TRUE(ShowPcxFile(9, "WHOLE.PCX")) << "the whole file is fine";
  EXPECT_EQ(output_test::Screen(), picture);
}

}  // namespace
