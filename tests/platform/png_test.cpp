// PNG files read back chunk by chunk: signature, CRCs, header, palette, and
// the stored deflate blocks decoded into the pixels that were written. The
// checksums here are computed bit by bit, independently of the writer's
// tables, and are themselves checked against published check values.
#include "platform/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/text_screen.h"
#include "tests/support/runner.h"

namespace {

// Takes the bits of each byte from the lowest up, with the register starting at all ones and
// inverted at the end.
uint32_t BitwiseCrc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The low half is one plus the sum of the bytes, the high half the sum of the successive low
// halves, both modulo 65521. Empty data gives 1.
uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

uint32_t BigEndian(const std::string& s, size_t pos) {
  uint32_t v = 0;
  // The cast matters where char is signed: a byte of 0x80 or more would be sign-extended and
  // overwrite the higher bytes. The caller must have checked that pos + 4 lies within the string.
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[pos + i]);
  return v;
}

// When Decode returns early, over a chunk past the end or a wrong IHDR length, the size stays 0 x
// 0 and pixels stays empty.
struct Png {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> header;   // IHDR data
  std::vector<uint8_t> palette;  // PLTE data
  std::vector<uint8_t> pixels;   // decoded, filter bytes removed
  // In file order, with repeats kept, so a test can compare the whole layout of the file.
  std::vector<std::string> chunk_types;
};

// Decodes a file of our writer's form, failing the test at the first fault.
Png Decode(const std::string& file) {
  Png png;
  const std::string signature = "\x89PNG\r\n\x1A\n";
  EXPECT_EQ(file.substr(0, 8), signature);
  std::string idat;
  size_t pos = 8;
  // Twelve bytes are the least a chunk takes: length, type and CRC of four bytes each, around data
  // that may be empty.
  while (pos + 12 <= file.size()) {
    uint32_t length = BigEndian(file, pos);
    // The length comes from the file, so it is checked before the CRC behind the data is read.
    if (pos + 12 + length > file.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      return png;
    }
    std::string type = file.substr(pos + 4, 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data()) + pos + 4;
    // The CRC covers the type and the data but not the length field, hence the start at pos + 4
    // and the count 4 + length.
    EXPECT_EQ(BigEndian(file, pos + 8 + length), BitwiseCrc32(bytes, 4 + length)) << "CRC of " << type;
    std::string data = file.substr(pos + 8, length);
    png.chunk_types.push_back(type);
    if (type == "IHDR") png.header.assign(data.begin(), data.end());
    if (type == "PLTE") png.palette.assign(data.begin(), data.end());
    // The zlib stream may be split over several IDAT chunks at any byte, so it is joined before it
    // is decoded.
    if (type == "IDAT") idat += data;
    pos += 12 + length;
  }
  // Fewer than 12 left-over bytes end the loop quietly; this comparison is what reports them.
  EXPECT_EQ(pos, file.size()) << "bytes after the last chunk";
  if (png.header.size() != 13) {
    ADD_FAILURE() << "IHDR length " << png.header.size();
    return png;
  }
  std::string h(png.header.begin(), png.header.end());
  png.width = BigEndian(h, 0);
  png.height = BigEndian(h, 4);

  // zlib: header, stored blocks, Adler-32 of the data.
  EXPECT_GE(idat.size(), 2u + 4u);
  auto byte = [&](size_t i) { return static_cast<uint8_t>(idat[i]); };
  EXPECT_EQ(byte(0) & 0x0F, 8) << "deflate";
  // The first two bytes, read as one big-endian number, must be a multiple of 31; 0x78 0x01, for
  // instance, is 30721 = 31 * 991.
  EXPECT_EQ((byte(0) * 256 + byte(1)) % 31, 0) << "zlib header check";
  std::vector<uint8_t> raw;
  size_t at = 2;
  bool last = false;
  // A stored block starts with five bytes: the flags, then the length and its complement, low byte
  // first.
  while (!last && at + 5 <= idat.size()) {
    last = byte(at) & 1;
    EXPECT_EQ((byte(at) >> 1) & 3, 0) << "stored block";
    uint32_t len = byte(at + 1) | byte(at + 2) << 8;
    uint32_t nlen = byte(at + 3) | byte(at + 4) << 8;
    // The second length field is the one's complement of the first, so a reader that has lost its
    // place in the stream is noticed here.
    EXPECT_EQ(len ^ 0xFFFF, nlen);
    at += 5;
    if (at + len > idat.size()) break;
    raw.insert(raw.end(), idat.begin() + at, idat.begin() + at + len);
    at += len;
  }
  EXPECT_TRUE(last) << "no final block";
  // Only the four bytes of the Adler-32 may follow the final block.
  EXPECT_EQ(at + 4, idat.size());
  if (at + 4 <= idat.size()) {
    // The sum is taken over the unpacked data, filter bytes included, so raw is used here and not
    // the pixels.
    EXPECT_EQ(BigEndian(idat, at), Adler32(raw));
  }

  // One filter byte stands before the pixels of a row, one byte to a pixel: a 5 x 3 image unpacks
  // to 3 * (5 + 1) = 18 bytes.
  EXPECT_EQ(raw.size(), size_t{png.height} * (png.width + 1));
  // The size check above does not stop the function, so the second condition ends the loop at the
  // last complete row.
  for (size_t row = 0; row < png.height && (row + 1) * (png.width + 1) <= raw.size(); ++row) {
    EXPECT_EQ(raw[row * (png.width + 1)], 0) << "filter of row " << row;
    png.pixels.insert(png.pixels.end(), raw.begin() + row * (png.width + 1) + 1,
                      raw.begin() + (row + 1) * (png.width + 1));
  }
  return png;
}

class PngFiles : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test writes to a path that
  // begins at the root.
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Must stay declared before dir_, which is initialised from it.
  runner::TempDir temp_;
  std::string dir_ = temp_.path;
};

TEST(PngChecksums, TheTestsOwnChecksumsMatchPublishedValues) {
  const std::string check = "123456789";
  EXPECT_EQ(BitwiseCrc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
  const std::string wiki = "Wikipedia";
  EXPECT_EQ(Adler32(std::vector<uint8_t>(wiki.begin(), wiki.end())), 0x11E60398u);
}

TEST_F(PngFiles, SmallPaletteImageDecodesToItsPixels) {
  const platform::Rgb palette[3] = {{1, 2, 3}, {250, 128, 0}, {9, 9, 9}};
  const std::vector<uint8_t> pixels = {0, 1, 2, 1, 0,   //
                                       2, 2, 2, 2, 2,   //
                                       1, 0, 0, 0, 1};
  ASSERT_TRUE(platform::WritePalettePng(Path("small.png"), pixels.data(), 5, 3, palette, 3));
  Png png = Decode(runner::ReadFile(Path("small.png")));
  EXPECT_EQ(png.chunk_types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  EXPECT_EQ(png.width, 5u);
  EXPECT_EQ(png.height, 3u);
  // Fatal, because the lines below index the header up to byte 12.
  ASSERT_EQ(png.header.size(), 13u);
  EXPECT_EQ(png.header[8], 8) << "bit depth";
  EXPECT_EQ(png.header[9], 3) << "palette colour type";
  EXPECT_EQ(png.header[12], 0) << "not interlaced";
  EXPECT_EQ(png.palette, (std::vector<uint8_t>{1, 2, 3, 250, 128, 0, 9, 9, 9}));
  EXPECT_EQ(png.pixels, pixels);
}

// The 480 rows of 641 bytes make 307680 bytes, and a stored block holds at most 65535, so at least
// five blocks are needed.
TEST_F(PngFiles, GraphicsScreenShotSpansManyDeflateBlocks) {
  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  platform::SetColor(14);
  platform::Line(0, 0, 639, 479);
  platform::PutPixel(639, 0, 9);
  ASSERT_TRUE(platform::WriteScreenPng(Path("shot.png")));
  Png png = Decode(runner::ReadFile(Path("shot.png")));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  // Fatal, since std::equal reads as many bytes from the frame buffer as there are decoded pixels.
  ASSERT_EQ(png.pixels.size(), size_t{platform::kFramePixels});
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), platform::FrameBuffer()));
  // The last pixel of the top row; a slip of one byte per row in the filter handling would move
  // it.
  EXPECT_EQ(png.pixels[639], 9);
  ASSERT_EQ(png.palette.size(), 48u);
  // Entries are packed as red, green, blue, so the blue of colour 14 is byte 44.
  EXPECT_EQ(png.palette[14 * 3 + 2], platform::StandardPalette()[14].b);
  platform::CloseGraphics();
}

TEST_F(PngFiles, RefusesWhatWouldMakeABadFile) {
  const platform::Rgb palette[2] = {{0, 0, 0}, {255, 255, 255}};
  const uint8_t pixels[4] = {0, 1, 2, 0};
  // Two colours allow the values 0 and 1 only, and the third pixel is 2.
  EXPECT_FALSE(platform::WritePalettePng(Path("a.png"), pixels, 2, 2, palette, 2)) << "value without a colour";
  EXPECT_FALSE(platform::WritePalettePng(Path("b.png"), pixels, 0, 2, palette, 2));
  EXPECT_FALSE(platform::WritePalettePng(Path("c.png"), pixels, 1, 1, palette, 0));
  EXPECT_FALSE(platform::WritePalettePng(Path("no/such/dir.png"), pixels, 1, 1, palette, 2));
  // A refused call must also leave no file behind, not even an empty one.
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    EXPECT_EQ(std::fopen(Path(name).c_str(), "rb"), nullptr) << name;
  }
}

TEST(StandardPalette, HoldsThePcColours) {
  struct Case {
    int colour;
    platform::Rgb rgb;
  };
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{1, {0, 0, 0xAA}}, Case{6, {0xAA, 0x55, 0}},
                        Case{7, {0xAA, 0xAA, 0xAA}}, Case{8, {0x55, 0x55, 0x55}},
                        Case{12, {0xFF, 0x55, 0x55}}, Case{14, {0xFF, 0xFF, 0x55}},
                        Case{15, {0xFF, 0xFF, 0xFF}}}) {
    const platform::Rgb& got = platform::StandardPalette()[c.colour];
    EXPECT_EQ(got.r, c.rgb.r) << c.colour;
    EXPECT_EQ(got.g, c.rgb.g) << c.colour;
    EXPECT_EQ(got.b, c.rgb.b) << c.colour;
  }
}

// The pixels of one 8 x 16 text cell of a rendered screen.
uint8_t CellPixel(const std::vector<uint8_t>& image, int column, int row, int x, int y) {
  // Columns and rows count from 1, x and y from 0. Pixel (0, 0) of the cell at column 3, row 2 is
  // 16 * 640 + 16 = 10256.
  return image[static_cast<size_t>((row - 1) * 16 + y) * 640 + (column - 1) * 8 + x];
}

TEST(TextScreenRendering, CellsInTheirColoursWithBlinkVisibleAndTheCursorUnderlined) {
  platform::headless::StartForTest("");
  platform::CloseGraphics();
  platform::TextBackground(1);
  platform::TextColor(14 + platform::kBlink);
  platform::GotoXY(3, 2);
  platform::Write("A");
  platform::GotoXY(10, 5);  // the cursor, over a blank
  std::vector<uint8_t> image = platform::RenderTextScreen(true);
  ASSERT_EQ(image.size(), 640u * 400u);
  const uint8_t* glyph = platform::TextGlyph('A');
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      // The top bit of a glyph row is its leftmost pixel.
      bool set = glyph[y] & (0x80 >> x);
      ink += set;
      EXPECT_EQ(CellPixel(image, 3, 2, x, y), set ? 14 : 1) << x << "," << y;
    }
  // Without this an empty glyph would pass the loop above as a plain block of background.
  EXPECT_GT(ink, 10);
  EXPECT_EQ(CellPixel(image, 1, 1, 0, 0), 0) << "untouched cells are black";
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(CellPixel(image, 10, 5, x, 13), 0);
    // Nothing was written in this cell, so it has the start colour 7 and not the current colour
    // 14.
    EXPECT_EQ(CellPixel(image, 10, 5, x, 14), 7) << "cursor in the cell's text colour";
    EXPECT_EQ(CellPixel(image, 10, 5, x, 15), 7);
  }
  std::vector<uint8_t> without = platform::RenderTextScreen(false);
  EXPECT_EQ(CellPixel(without, 10, 5, 0, 15), 0);
}

TEST_F(PngFiles, TextModeShotIsTheRenderedTextScreen) {
  platform::headless::StartForTest("");
  platform::CloseGraphics();
  platform::Write("Meridan");
  // Hidden so that the shot can be compared with a rendering that leaves the cursor out.
  platform::SetCursorVisible(false);
  ASSERT_TRUE(platform::WriteScreenPng(Path("text.png")));
  Png png = Decode(runner::ReadFile(Path("text.png")));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 400u);
  EXPECT_EQ(png.pixels, platform::RenderTextScreen(false));
}

}  // namespace
