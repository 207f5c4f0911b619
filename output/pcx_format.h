// The PCX picture format of the graphics screen, as pure functions on bytes:
// the 128-byte header, the two palettes, the run-length encoding of one
// plane line, the check of a file's header, and a decoder that turns the
// encoded bytes, fed block by block, into the colour numbers of the screen.
// Nothing here touches a file or the display.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcx {

constexpr int kHeaderSize = 128;
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPlanes = 4;
constexpr int kLineBytes = kWidth / 8;  // bytes of one plane line of the screen
// The marker of a 256-colour palette stands this many bytes before the end.
constexpr int kMarkerDistance = 769;
constexpr uint8_t k256ColourMarker = 0x0C;

// Red, green, blue of the 16 colours: 'M' the monochrome table (white
// paper, everything drawn black), any other mode the screen's colours.
const std::array<uint8_t, 48>& Palette(char mode);
std::array<uint8_t, kHeaderSize> Header(char mode);

// Appends the run-length encoding of one plane line to `out`. Runs hold at
// most 63 bytes; a single byte below C0h stands for itself.
void EncodeLine(const uint8_t* line, size_t size, std::vector<uint8_t>& out);
// Splits one screen row of colour numbers into its four plane lines (plane
// k holds bit k) and appends their encoding to `out`.
void EncodeRow(const uint8_t* pixels, std::vector<uint8_t>& out);

// What a viewer may do with a file, judged from its header (the bytes read,
// fewer than 128 when the file is shorter) and the byte 769 bytes before its
// end (-1 when the file is shorter than that).
enum class Verdict {
  Show,       // a 1-bit, four-plane image: decoded onto the screen
  NotPcx,     // not a run-length PCX file, or a layout the screen cannot show
  Colour256,  // a 256-colour image (version 5 with the palette marker)
};
Verdict Judge(const uint8_t* header, size_t header_bytes, int marker);

// Decodes the image data that follows the header into a 640 x 480 picture
// of colour numbers, plane line after plane line: the first L bytes to bit 0
// of row 0, the next L to bit 1, then bits 2 and 3, then row 1. A run may
// continue from one block, plane or row into the next. Bytes beyond the
// screen's 80 of a plane line, and rows below the image's height or the
// screen's, are dropped; the rest of the picture keeps what it held.
struct Decoder {
  int line_length = 0;  // L, bytes of a plane line in the file
  int rows = 0;         // rows to fill, at most 480
  int row = 0, plane = 0, column = 0;
  int pending_run = -1;  // a count byte whose value byte is in the next block
};
Decoder StartDecoder(const uint8_t* header);
void Decode(Decoder& decoder, const uint8_t* bytes, size_t size, uint8_t* picture);
bool DecoderDone(const Decoder& decoder);

}  // namespace pcx
