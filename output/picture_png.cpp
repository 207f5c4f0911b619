// PNG writing with zlib: a palette image of bit depth 4, rows unfiltered.
// The screens are mostly background, so the fastest compression level
// already gives a file of a few kilobytes.
#include "output/picture_png.h"

#include <zlib.h>

#include <cerrno>

#include "core/ascii.h"
#include "platform/binary_file.h"
#include "platform/graphics.h"

namespace {

constexpr int kWidth = platform::kScreenWidth, kHeight = platform::kScreenHeight;
// For a width of 640 this is 1 + 320 = 321 bytes.
constexpr size_t kRowBytes = 1 + kWidth / 2;  // filter byte, two pixels a byte

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Appends one chunk: length, four-letter type, data, CRC. The length counts the data alone, while
// the CRC covers type and data, which is why start is taken after the length is written. With size
// 0 the data pointer may be null, as for IEND.
void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> PicturePng(const uint8_t* pixels, const std::array<uint8_t, 48>& palette) {
  std::vector<uint8_t> rows(kRowBytes * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = &rows[y * kRowBytes];
    row[0] = 0;  // filter: none
    const uint8_t* line = pixels + y * kWidth;
    // The left pixel goes into the high four bits: colours 3 and 12 give 0x3C. The masks keep a
    // value above 15 from spilling into its neighbour. Stepping by two relies on an even width.
    for (int x = 0; x < kWidth; x += 2) row[1 + x / 2] = static_cast<uint8_t>((line[x] & 15) << 4 | (line[x + 1] & 15));
  }
  // compressBound gives the worst-case size, so the buffer cannot be too small. compress2 then
  // overwrites packed_size with the real length, and only that many bytes go into IDAT.
  uLongf packed_size = compressBound(rows.size());
  std::vector<uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), rows.size(), Z_BEST_SPEED) != Z_OK) return {};

  // Sizes are big-endian: 640 is 0x0280, stored as 2, 0x80, and 480 is 0x01E0, stored as 1, 0xE0.
  const uint8_t header[13] = {0, 0, kWidth >> 8, kWidth & 0xFF, 0, 0, kHeight >> 8, kHeight & 0xFF,
                              4, 3, 0, 0, 0};  // 4 bits, palette, deflate, standard filters, no interlace
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header, sizeof header);
  PutChunk(file, "PLTE", palette.data(), palette.size());
  PutChunk(file, "IDAT", packed.data(), packed_size);
  PutChunk(file, "IEND", nullptr, 0);
  return file;
}

int WritePicturePng(std::string_view name, const std::array<uint8_t, 48>& palette) {
  const std::vector<uint8_t> png = PicturePng(platform::FrameBuffer(), palette);
  platform::BinaryFile file;
  if (!platform::OpenBinaryFile(file, name, platform::FileMode::Replace)) return file.error;
  // An empty result means compression failed. The file itself has no error then, so ENOMEM is
  // reported instead of 0, which would read as success.
  if (png.empty() || !platform::WriteBlock(file, png.data(), png.size())) {
    const int error = png.empty() ? ENOMEM : file.error;
    platform::AbandonBinaryFile(file);
    return error;
  }
  return platform::CloseBinaryFile(file) ? 0 : file.error;
}

std::string PngNameBeside(const std::string& pcx_name) {
  const size_t n = pcx_name.size();
  // The length test comes first because n - 4 would wrap round for a shorter name. "shot.pcx"
  // becomes "shot.PNG".
  if (n >= 4 && AsciiUpper(pcx_name.substr(n - 4)) == ".PCX") return pcx_name.substr(0, n - 4) + ".PNG";
  return pcx_name + ".PNG";
}
