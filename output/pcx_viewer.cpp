// The PCX viewer: checks the file, then decodes it block by block straight
// into the picture.
#include "output/pcx_viewer.h"

#include <vector>

#include "output/pcx_format.h"
#include "platform/binary_file.h"
#include "platform/graphics.h"
#include "shell/console.h"

namespace {

// Shows a PCX file by judging its header and palette marker first, then decoding the image data in
// blocks into the frame buffer. Every refusal by format comes before the first decoded byte, so
// the old picture then changes only by the message. The decoder keeps its state between blocks, so
// a block may end anywhere in the data.
constexpr size_t kBlockSize = 65521;

// Decode steps through the frame buffer with its own width and height, so the two sizes must
// agree.
static_assert(pcx::kWidth == platform::kScreenWidth && pcx::kHeight == platform::kScreenHeight);

// Direction and alignment are set first because the message position depends on them. Returns
// false so that callers can return its result directly.
bool Refuse(const char* message, int colour) {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Top);
  platform::SetColor(colour);
  platform::OutTextXY(200, 200, message);
  return false;
}

bool ReadError() { return Refuse("FILE READ ERROR !", Colour::LightRed); }

// The byte where a 256-colour palette's marker would stand, -1 when the
// file is too short to hold one.
int MarkerByte(platform::BinaryFile& file, int64_t size) {
  uint8_t marker = 0;
  if (size < pcx::kMarkerDistance || !platform::SeekBinaryFile(file, size - pcx::kMarkerDistance) ||
      platform::ReadBlock(file, &marker, 1) != 1)
    return -1;
  return marker;
}

}  // namespace

bool ShowPcxFile(int /*display_mode*/, std::string_view file_name) {
  platform::BinaryFile file;
  if (!platform::OpenBinaryFile(file, file_name, platform::FileMode::Read)) return ReadError();
  const int64_t size = platform::BinaryFileSize(file);
  if (size < 0) return ReadError();
  const int marker = MarkerByte(file, size);
  uint8_t header[pcx::kHeaderSize] = {};
  const int64_t header_bytes = platform::SeekBinaryFile(file, 0) ? platform::ReadBlock(file, header, sizeof header) : -1;
  if (header_bytes < 0) return ReadError();

  switch (pcx::Judge(header, static_cast<size_t>(header_bytes), marker)) {
    case pcx::Verdict::NotPcx: return Refuse("This is NOT a valid PCX image file!", Colour::LightRed);
    case pcx::Verdict::Colour256: return Refuse("Sorry, I can't view a 256 colour PCX image...", Colour::White);
    case pcx::Verdict::Show: break;
  }
  pcx::Decoder decoder = pcx::StartDecoder(header);
  std::vector<uint8_t> block(kBlockSize);
  bool ok = true;
  while (!pcx::DecoderDone(decoder)) {
    const int64_t got = platform::ReadBlock(file, block.data(), block.size());
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    pcx::Decode(decoder, block.data(), static_cast<size_t>(got), platform::FrameBuffer());
  }
  platform::MarkFrameChanged();
  if (!ok) return ReadError();
  // A file cut short (or a bare header) shows what it holds, and says that
  // the rest is missing: it is no picture to keep under a new name.
  if (!pcx::DecoderDone(decoder)) {
    constexpr std::string_view kIncomplete = "This PCX image is incomplete: the file ends early!";
    // On black, so the message reads over any picture.
    platform::SetFillColor(0);
    platform::Bar(196, 196, 203 + 8 * static_cast<int>(kIncomplete.size()), 211);
    return Refuse(kIncomplete.data(), Colour::LightRed);
  }
  return true;
}
