// The PCX writer: the header, then each screen row encoded plane by plane
// and written at once, so only one row is held in memory.
#include "output/pcx_writer.h"

#include <vector>

#include "output/pcx_format.h"
#include "platform/binary_file.h"
#include "platform/graphics.h"

int WritePcxScreen(std::string_view name, char mode) {
  platform::BinaryFile file;
  if (!platform::OpenBinaryFile(file, name, platform::FileMode::Replace)) return file.error;
  const auto header = pcx::Header(mode);
  bool ok = platform::WriteBlock(file, header.data(), header.size());
  const uint8_t* picture = platform::FrameBuffer();
  std::vector<uint8_t> row;
  row.reserve(2 * pcx::kPlanes * pcx::kLineBytes);  // the longest encoding of a row
  for (int y = 0; ok && y < pcx::kHeight; ++y) {
    row.clear();
    pcx::EncodeRow(picture + y * pcx::kWidth, row);
    ok = platform::WriteBlock(file, row.data(), row.size());
  }
  if (!ok) {
    const int error = file.error;
    platform::AbandonBinaryFile(file);
    return error;
  }
  return platform::CloseBinaryFile(file) ? 0 : file.error;
}
