// Helpers of the graphics-output tests: the graphics screen started in a
// fresh current directory, test pictures, and an independent reading of the
// files the output writes (a PCX decoder written from the format, a PNG
// reader on zlib's inflate).
#pragma once
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/support/runner.h"

namespace output_test {

// A test with the graphics screen open and a fresh current directory.
class OnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(dir_.path.c_str()), 0);
    platform::headless::Options options;
    options.clock = "1998-10-05T21:07:30";
    options.out_dir = dir_.path;
    platform::headless::StartForTest("", options);
    ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  }
  void TearDown() override {
    platform::CloseGraphics();
    EXPECT_EQ(chdir(previous_), 0);
  }
  std::string Path(const std::string& name) const { return dir_.path + "/" + name; }
  const runner::TempDir dir_;
  char previous_[4096] = {};
};

inline std::vector<uint8_t> Screen() {
  return std::vector<uint8_t>(platform::FrameBuffer(), platform::FrameBuffer() + platform::kFramePixels);
}

inline void SetScreen(const std::vector<uint8_t>& pixels) {
  std::memcpy(platform::FrameBuffer(), pixels.data(), platform::kFramePixels);
  platform::MarkFrameChanged();
}

// Every colour in every bit position: a pseudo-random picture with runs of
// every length, so that encodings of all kinds occur.
inline std::vector<uint8_t> MixedPicture(uint32_t seed) {
  std::vector<uint8_t> pixels(platform::kFramePixels);
  uint32_t state = seed;
  uint8_t colour = 0;
  int run = 0;
  for (uint8_t& pixel : pixels) {
    if (run-- <= 0) {
      state = state * 1664525u + 1013904223u;
      colour = static_cast<uint8_t>(state >> 28);
      run = static_cast<int>((state >> 8) % 700);  // up to more than a row
    }
    pixel = colour;
  }
  return pixels;
}

inline uint8_t Byte(const std::string& s, size_t at) { return static_cast<uint8_t>(s[at]); }

// A plain reading of a four-plane PCX file of the screen's size, straight
// from the format's description: count bytes C1h..FFh, plane lines of 80
// bytes in the order blue, green, red, intensity, leftmost pixel in bit 7.
inline bool ReadScreenPcx(const std::string& file, std::vector<uint8_t>& pixels) {
  if (file.size() < 128) return false;
  std::vector<uint8_t> lines;  // all plane lines, decoded
  for (size_t at = 128; at < file.size(); ++at) {
    const uint8_t b = Byte(file, at);
    if (b >= 0xC0) {
      if (++at >= file.size()) return false;
      lines.insert(lines.end(), b - 0xC0, Byte(file, at));
    } else {
      lines.push_back(b);
    }
  }
  if (lines.size() != 480u * 4 * 80) return false;
  pixels.assign(640 * 480, 0);
  for (int y = 0; y < 480; ++y)
    for (int plane = 0; plane < 4; ++plane)
      for (int x = 0; x < 640; ++x)
        if (lines[(y * 4 + plane) * 80 + x / 8] & (0x80 >> (x % 8))) pixels[y * 640 + x] |= 1 << plane;
  return true;
}

// A PNG decoded with zlib's inflate: any colour type of 8 bits or less per
// sample, every filter. `indices` gets the palette indices of a palette
// image, `rgba` four bytes a pixel of any image.
struct Png {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<uint8_t> palette;  // r, g, b per entry
  std::vector<uint8_t> indices, rgba;
};

inline uint32_t Be32(const std::string& s, size_t at) {
  return uint32_t(Byte(s, at)) << 24 | uint32_t(Byte(s, at + 1)) << 16 | uint32_t(Byte(s, at + 2)) << 8 |
         Byte(s, at + 3);
}

inline bool ReadPng(const std::string& file, Png& png, std::string* why = nullptr) {
  auto fail = [why](const char* reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return fail("signature");
  std::string idat;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = Be32(file, at);
    if (at + 12 + length > file.size()) return fail("chunk length");
    const std::string type = file.substr(at + 4, 4);
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), static_cast<uInt>(length + 4)));
    if (crc != Be32(file, at + 8 + length)) return fail("chunk CRC");
    const std::string data = file.substr(at + 8, length);
    if (type == "IHDR") {
      png.width = static_cast<int>(Be32(data, 0));
      png.height = static_cast<int>(Be32(data, 4));
      png.bit_depth = Byte(data, 8);
      png.colour_type = Byte(data, 9);
      if (Byte(data, 12) != 0) return fail("interlaced");
    } else if (type == "PLTE") {
      png.palette.assign(data.begin(), data.end());
    } else if (type == "IDAT") {
      idat += data;
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  const int channels = png.colour_type == 6 ? 4 : png.colour_type == 2 ? 3 : png.colour_type == 4 ? 2 : 1;
  const int bits = channels * png.bit_depth;
  if (png.bit_depth > 8 || png.width <= 0 || png.height <= 0) return fail("layout");
  const size_t stride = (static_cast<size_t>(png.width) * bits + 7) / 8;
  std::vector<uint8_t> raw(png.height * (stride + 1));
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
      raw_size != raw.size())
    return fail("inflate");
  const int bpp = std::max(1, bits / 8);
  std::vector<uint8_t> rows(png.height * stride), previous(stride, 0);
  for (int y = 0; y < png.height; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* in = &raw[y * (stride + 1) + 1];
    uint8_t* out = &rows[y * stride];
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<size_t>(bpp) ? out[i - bpp] : 0, b = previous[i],
                c = i >= static_cast<size_t>(bpp) ? previous[i - bpp] : 0;
      int predicted = 0;
      if (filter == 1) predicted = a;
      if (filter == 2) predicted = b;
      if (filter == 3) predicted = (a + b) / 2;
      if (filter == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      if (filter > 4) return fail("filter");
      out[i] = static_cast<uint8_t>(in[i] + predicted);
    }
    previous.assign(out, out + stride);
  }
  png.indices.assign(static_cast<size_t>(png.width) * png.height, 0);
  png.rgba.assign(png.indices.size() * 4, 255);
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const uint8_t* row = &rows[y * stride];
      const size_t i = static_cast<size_t>(y) * png.width + x;
      uint8_t* rgba = &png.rgba[i * 4];
      if (png.colour_type == 3) {
        const int per_byte = 8 / png.bit_depth;
        const int value = (row[x / per_byte] >> (8 - png.bit_depth * (x % per_byte + 1))) & ((1 << png.bit_depth) - 1);
        png.indices[i] = static_cast<uint8_t>(value);
        if (static_cast<size_t>(value) * 3 + 2 >= png.palette.size()) return fail("index outside the palette");
        std::memcpy(rgba, &png.palette[value * 3], 3);
      } else if (png.bit_depth == 8 && channels >= 3) {
        std::memcpy(rgba, &row[x * channels], channels);
      } else {
        return fail("colour type not read here");
      }
    }
  return true;
}

// The printer streams of a picture, built from each printed pixel to the
// place of its dot in the stream (the dumps go the other way round).
inline constexpr int kBand = 5 + 960 + 1;  // ESC * 1 n1 n2, the columns, line feed
inline const std::string kDotMatrixStart = "\x1B\x33\x18";
inline const std::string kBandStart = "\x1B\x2A\x01\xC0\x03";
inline const std::string kDotMatrixEnd = "\x0D\x0C\x1B\x32";
inline const std::string kLaserStart = "\x1B" "E" "\x1B&l26A" "\x1B&l0E" "\x1B&a0l0M" "\x1B*t150R";
inline const std::string kRasterStart = "\x1B*r0A\x1B*b122W", kRasterEnd = "\x1B*rB\x1B*p+2Y";
inline const size_t kRaster = kRasterStart.size() + 122 + kRasterEnd.size();

// Every pixel that is not 0 sets the bit of its pin in the two columns of
// its row: band x / 8, column (479 - y) * 2, pin 7 - x % 8.
inline std::string DotMatrixStream(const std::vector<uint8_t>& picture) {
  std::string stream = kDotMatrixStart;
  for (int band = 0; band < 80; ++band) stream += kBandStart + std::string(960, '\0') + "\n";
  stream += kDotMatrixEnd;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (picture[y * 640 + x] != 0)
        for (int twice = 0; twice < 2; ++twice)
          stream[3 + (x / 8) * kBand + 5 + (479 - y) * 2 + twice] |= static_cast<char>(0x80 >> (x % 8));
  return stream;
}

// Raster row x; the screen row y is dot pair 487 - y from the left of the
// row, its two dots in bits of one byte: byte (487 - y) / 4, bits from the
// top down.
inline std::string LaserStream(const std::vector<uint8_t>& picture) {
  std::string stream = kLaserStart;
  for (int x = 0; x < 640; ++x) stream += kRasterStart + std::string(122, '\0') + kRasterEnd;
  stream += '\x0C';
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (picture[y * 640 + x] != 0) {
        const int pair = 487 - y;
        stream[kLaserStart.size() + x * kRaster + kRasterStart.size() + pair / 4] |= static_cast<char>(0xC0 >> (2 * (pair % 4)));
      }
  return stream;
}

}  // namespace output_test
