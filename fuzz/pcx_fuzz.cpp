// libFuzzer target of the PCX decoder. The input is a PCX file whose first
// byte is replaced by the manufacturer byte 0Ah (so most inputs reach the
// decoder) and whose last header byte, filler that nothing reads, picks the
// size of the reading blocks.
// Besides the sanitizers' checks the target stops when decoding in blocks
// differs from decoding in one go, when a pixel gets a colour above 15, or
// when a row of the input's bytes, encoded and decoded again, differs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "output/pcx_format.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void RoundTripRow(const uint8_t* data, size_t size) {
  std::vector<uint8_t> row(pcx::kWidth, 0);
  for (size_t i = 0; i < row.size() && i < size; ++i) row[i] = data[i] & 15;
  std::vector<uint8_t> encoded;
  pcx::EncodeRow(row.data(), encoded);
  Check(encoded.size() <= 2u * pcx::kPlanes * pcx::kLineBytes);
  auto header = pcx::Header('C');
  header[10] = header[11] = 0;  // one row
  std::vector<uint8_t> picture(pcx::kWidth * pcx::kHeight, 0);
  pcx::Decoder decoder = pcx::StartDecoder(header.data());
  pcx::Decode(decoder, encoded.data(), encoded.size(), picture.data());
  Check(pcx::DecoderDone(decoder));
  Check(std::memcmp(picture.data(), row.data(), row.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::vector<uint8_t> file(data, data + size);
  const size_t block = size >= static_cast<size_t>(pcx::kHeaderSize) ? 1 + file[pcx::kHeaderSize - 1] % 64 * 97 : 1;
  file[0] = 0x0A;
  const int marker = file.size() >= static_cast<size_t>(pcx::kMarkerDistance) ? file[file.size() - pcx::kMarkerDistance] : -1;
  const size_t header_bytes = file.size() < static_cast<size_t>(pcx::kHeaderSize) ? file.size() : pcx::kHeaderSize;
  std::vector<uint8_t> header(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header_bytes));
  header.resize(pcx::kHeaderSize, 0);  // never read beyond what the file holds
  RoundTripRow(data, size);
  if (pcx::Judge(header.data(), header_bytes, marker) != pcx::Verdict::Show) return 0;

  const uint8_t* image = file.data() + pcx::kHeaderSize;
  const size_t image_size = file.size() - pcx::kHeaderSize;
  std::vector<uint8_t> whole(pcx::kWidth * pcx::kHeight, 0), blocks(whole.size(), 0);
  pcx::Decoder one = pcx::StartDecoder(header.data());
  pcx::Decode(one, image, image_size, whole.data());
  pcx::Decoder many = pcx::StartDecoder(header.data());
  for (size_t at = 0; at < image_size; at += block)
    pcx::Decode(many, image + at, image_size - at < block ? image_size - at : block, blocks.data());
  Check(whole == blocks);
  for (uint8_t pixel : whole) Check(pixel < 16);
  return 0;
}
