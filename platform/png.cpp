// PNG output: 8-bit palette images written with our own encoder. The image
// data goes into uncompressed ("stored") deflate blocks, which every PNG
// reader accepts, so no compression library is needed; a 640 x 480 screen
// makes a file of about 300 KB.
#include "platform/png.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/graphics.h"
#include "platform/sdl_view.h"
#include "platform/text_screen.h"

namespace platform {
namespace {

// The 16 colours of the PC's text and graphics modes: the dark ones at two
// thirds intensity, the bright ones with a third added, and brown (6) with
// its green halved.
constexpr Rgb kStandardPalette[16] = {
    {0x00, 0x00, 0x00},  //  0 black
    {0x00, 0x00, 0xAA},  //  1 blue
    {0x00, 0xAA, 0x00},  //  2 green
    {0x00, 0xAA, 0xAA},  //  3 cyan
    {0xAA, 0x00, 0x00},  //  4 red
    {0xAA, 0x00, 0xAA},  //  5 magenta
    {0xAA, 0x55, 0x00},  //  6 brown
    {0xAA, 0xAA, 0xAA},  //  7 light grey
    {0x55, 0x55, 0x55},  //  8 dark grey
    {0x55, 0x55, 0xFF},  //  9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
};

// CRC-32 of PNG chunks (the reflected polynomial 0xEDB88320), by table.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void AddChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = UpdateCrc(0xFFFFFFFFu, out.data() + start, out.size() - start) ^ 0xFFFFFFFFu;
  PutBigEndian(out, crc);
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each), ended by
// the Adler-32 checksum of the data.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t pos = 0;
  do {
    size_t length = std::min<size_t>(data.size() - pos, 65535);
    bool last = pos + length == data.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), data.begin() + pos, data.begin() + pos + length);
    pos += length;
  } while (pos < data.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

const Rgb* StandardPalette() { return kStandardPalette; }

bool WritePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const Rgb* palette, int palette_size) {
  // A pixel value without a palette entry would make the file invalid.
  if (!pixels || !palette || width <= 0 || height <= 0 || palette_size < 1 || palette_size > 256)
    return false;
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i)
    if (pixels[i] >= palette_size) return false;

  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filter method, no interlace
  std::vector<uint8_t> colours;
  for (int i = 0; i < palette_size; ++i) colours.insert(colours.end(), {palette[i].r, palette[i].g, palette[i].b});
  std::vector<uint8_t> rows;
  rows.reserve(count + height);
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);  // filter type None
    const uint8_t* row = pixels + static_cast<size_t>(y) * width;
    rows.insert(rows.end(), row, row + width);
  }

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AddChunk(file, "IHDR", header);
  AddChunk(file, "PLTE", colours);
  AddChunk(file, "IDAT", StoredZlib(rows));
  AddChunk(file, "IEND", {});

  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

std::vector<uint8_t> RenderTextScreen(bool show_cursor) {
  // The window's drawing of the text screen, with blinking text shown.
  std::vector<uint8_t> image(static_cast<size_t>(sdl::kTextPixelsWide) * sdl::kTextPixelsHigh);
  sdl::RenderTextFrame(image.data(), true, show_cursor);
  return image;
}

bool WriteScreenPng(const std::string& path) {
  if (CurrentDisplayMode() == DisplayMode::Graphics)
    return WritePalettePng(path, FrameBuffer(), kScreenWidth, kScreenHeight, kStandardPalette, 16);
  std::vector<uint8_t> image = RenderTextScreen(CursorVisible());
  return WritePalettePng(path, image.data(), kTextColumns * 8, kTextRows * 16, kStandardPalette, 16);
}

}  // namespace platform
