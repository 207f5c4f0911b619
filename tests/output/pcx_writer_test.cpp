// The PCX writer: the header byte for byte, the run-length encoding of the
// format's examples, whole files of known screens, a round trip through an
// independent reading, and failures that leave no file behind.
#include "output/pcx_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "output/pcx_format.h"
#include "tests/output/output_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encoded(const Bytes& line) {
  Bytes out;
  pcx::EncodeLine(line.data(), line.size(), out);
  return out;
}

Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }
// The first argument is taken by value, so it can be extended and returned without changing the
// caller's bytes.
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A run is a count byte, C0h plus a length of 1 to 63, followed by the value. 80 zeros therefore
// split into 63 and 17: FF 00 D1 00. A single byte from C0h up needs a run of one, because a
// reader would take it for a count; a lower one is written as it is, even when it is left over
// from a longer run, like the 64th 41h.
TEST(PcxEncoding, RunsOfTheFormat) {
  struct Case {
    const char* what;
    Bytes line, encoded;
  } cases[] = {
      {"a black plane line", Repeat(0, 80), {0xFF, 0x00, 0xD1, 0x00}},
      {"a single byte of C0h", {0xC0}, {0xC1, 0xC0}},
      {"a single byte of FFh", {0xFF}, {0xC1, 0xFF}},
      {"a single byte below C0h stands for itself", {0xBF}, {0xBF}},
      {"64 equal bytes, then another", Join(Repeat(0x41, 64), {0x42}), {0xFF, 0x41, 0x41, 0x42}},
      {"exactly 63 equal bytes: one full run and nothing after it", Repeat(7, 63), {0xFF, 0x07}},
      {"126 equal bytes: two full runs", Repeat(7, 126), {0xFF, 0x07, 0xFF, 0x07}},
      {"two equal high bytes", {0xD0, 0xD0}, {0xC2, 0xD0}},
      {"alternating bytes", {1, 2, 1, 2}, {1, 2, 1, 2}},
      {"a run after singles", {5, 9, 9, 9, 0xC3}, {5, 0xC3, 9, 0xC1, 0xC3}},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.line), c.encoded) << c.what;
}

TEST(PcxEncoding, HeaderByteForByte) {
  // Words are stored low byte first: 7F 02 is 639 and DF 01 is 479, the last column and row, while
  // 80 02 and E0 01 are 640 and 480.
  Bytes colour = {0x0A, 5, 1, 1, 0, 0, 0, 0, 0x7F, 0x02, 0xDF, 0x01, 0x80, 0x02, 0xE0, 0x01};
  const Bytes palette = {0,   0,   0,   0,   0,   170, 0,   170, 0,   0,   170, 170, 170, 0,   0,   170,
                         0,   170, 170, 85,  0,   170, 170, 170, 85,  85,  85,  85,  85,  255, 85,  255,
                         85,  85,  255, 255, 255, 85,  85,  255, 85,  255, 255, 255, 85,  255, 255, 255};
  colour = Join(colour, palette);
  // These ten bytes follow the palette at offset 64 and include the 4 planes and the 80 bytes of a
  // plane line. With 54 zeros they fill the header: 16 + 48 + 10 + 54 = 128.
  colour = Join(colour, {0, 4, 80, 0, 1, 0, 0, 0, 0, 0});
  colour = Join(colour, Repeat(0, 54));
  ASSERT_EQ(colour.size(), 128u);
  const auto written = pcx::Header('C');
  EXPECT_EQ(Bytes(written.begin(), written.end()), colour);
  const auto other = pcx::Header('x');
  EXPECT_EQ(Bytes(other.begin(), other.end()), colour) << "any mode but M is colour";

  Bytes monochrome = colour;
  // Only the palette differs in mode 'M': entry 0 becomes white and the other fifteen black, so
  // the black background of the screen turns into white paper.
  for (int i = 16; i < 64; ++i) monochrome[i] = i < 19 ? 255 : 0;
  const auto mono = pcx::Header('M');
  EXPECT_EQ(Bytes(mono.begin(), mono.end()), monochrome);
}

TEST(PcxEncoding, PlaneAndBitOrderOfARow) {
  // Colour 5 (blue and red bits) at x = 9, colour 8 (intensity) at x = 639.
  std::vector<uint8_t> row(640, 0);
  row[9] = 5;
  // The last pixel is bit 0 of byte 79, which checks the far end of the row: 79 zeros (63 + 16),
  // then 01.
  row[639] = 8;
  Bytes out;
  pcx::EncodeRow(row.data(), out);
  const Bytes blue_and_red = {0x00, 0x40, 0xFF, 0x00, 0xCF, 0x00};  // byte 1 = 0100 0000, then 63 + 15 zeros
  const Bytes green = {0xFF, 0x00, 0xD1, 0x00};
  const Bytes intensity = {0xFF, 0x00, 0xD0, 0x00, 0x01};
  // The planes come in the order blue, green, red, intensity. Blue ends in zeros and green begins
  // with them, yet the run of 15 is not carried on: each plane line is encoded by itself.
  EXPECT_EQ(out, Join(Join(Join(blue_and_red, green), blue_and_red), intensity));
}

class PcxFile : public output_test::OnScreen {};

TEST_F(PcxFile, BlackScreenIsTheHeaderAndOneEncodingForEveryPlaneLine) {
  ASSERT_EQ(WritePcxScreen("BLACK.PCX", 'M'), 0);
  const std::string file = runner::ReadFile(Path("BLACK.PCX"));
  // Every plane line of a black screen takes 4 bytes, and there are 480 * 4 of them.
  ASSERT_EQ(file.size(), 128u + 480 * 4 * 4);
  const auto header = pcx::Header('M');
  EXPECT_EQ(file.substr(0, 128), std::string(header.begin(), header.end()));
  // The length 4 is needed because the literal contains zero bytes and would otherwise end after
  // FFh.
  for (size_t at = 128; at < file.size(); at += 4) ASSERT_EQ(file.substr(at, 4), std::string("\xFF\x00\xD1\x00", 4)) << at;
}

TEST_F(PcxFile, EveryPixelComesBackInBothPalettes) {
  for (char mode : {'C', 'M'}) {
    // The mode letter is also the seed, 67 or 77, so each palette gets its own picture and a file
    // left from the first pass cannot satisfy the second.
    const std::vector<uint8_t> picture = output_test::MixedPicture(mode);
    output_test::SetScreen(picture);
    ASSERT_EQ(WritePcxScreen("MIXED.PCX", mode), 0);
    EXPECT_EQ(output_test::Screen(), picture) << "the screen is only read";
    const std::string file = runner::ReadFile(Path("MIXED.PCX"));
    EXPECT_EQ(file.substr(16, 48), std::string(reinterpret_cast<const char*>(pcx::Palette(mode).data()), 48));
    std::vector<uint8_t> read_back;
    // The decoder shares no code with the writer, so a mistake in the encoding is not undone by
    // the same mistake in reading.
    ASSERT_TRUE(output_test::ReadScreenPcx(file, read_back)) << mode;
    EXPECT_EQ(read_back, picture) << mode;
  }
}

TEST_F(PcxFile, ReplacesAnExistingFileAndLeavesNoTemporary) {
  runner::WriteFile(Path("7.PCX"), "an older picture");
  ASSERT_EQ(WritePcxScreen("7.PCX", 'C'), 0);
  EXPECT_EQ(runner::ReadFile(Path("7.PCX")).size(), 128u + 480 * 4 * 4);
  // The -A option also lists hidden files, so a leftover temporary would be counted whatever its
  // name.
  const int listed = std::system(("test $(ls -A '" + Path("") + "' | wc -l) -eq 1").c_str());
  EXPECT_EQ(listed, 0) << "only 7.PCX in the directory";
}

TEST_F(PcxFile, FailuresGiveTheReasonAndLeaveNothingUnderTheName) {
  ASSERT_EQ(mkdir(Path("TAKEN.PCX").c_str(), 0755), 0);
  // The writer returns 0 for success and otherwise the errno value, which lets a caller tell the
  // user the reason.
  EXPECT_EQ(WritePcxScreen("TAKEN.PCX", 'C'), EISDIR);
  EXPECT_EQ(WritePcxScreen("NOSUCH/1.PCX", 'C'), ENOENT);
  EXPECT_FALSE(runner::Exists(Path("NOSUCH")));
  // The one entry allowed is the directory TAKEN.PCX itself; a temporary left by either failed
  // write would make it two.
  const int listed = std::system(("test $(ls -A '" + Path("") + "' | wc -l) -eq 1").c_str());
  EXPECT_EQ(listed, 0) << "nothing beside the directory";
}

}  // namespace
