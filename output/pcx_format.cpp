// PCX header, palettes, run-length encoding and decoding.
#include "output/pcx_format.h"

#include <algorithm>

namespace pcx {
namespace {

// Turns rows of colour numbers into run-length encoded PCX bytes and back. EncodeRow splits a row
// into plane lines and EncodeLine packs each one on its own, so no run written here crosses a
// plane line. On the way in, Judge must accept the header before StartDecoder uses it, and Decode
// then takes blocks in file order. The Decoder carries the position and any unfinished run between
// those calls.
constexpr std::array<uint8_t, 48> kColourPalette = {
    0,   0,   0,    //  0 black
    0,   0,   170,  //  1 blue
    0,   170, 0,    //  2 green
    0,   170, 170,  //  3 cyan
    170, 0,   0,    //  4 red
    170, 0,   170,  //  5 magenta
    170, 85,  0,    //  6 brown
    170, 170, 170,  //  7 light grey
    85,  85,  85,   //  8 dark grey
    85,  85,  255,  //  9 light blue
    85,  255, 85,   // 10 light green
    85,  255, 255,  // 11 light cyan
    255, 85,  85,   // 12 light red
    255, 85,  255,  // 13 light magenta
    255, 255, 85,   // 14 yellow
    255, 255, 255,  // 15 white
};

constexpr std::array<uint8_t, 48> kMonochromePalette = [] {
  std::array<uint8_t, 48> table{};  // colours 1 to 15 black
  table[0] = table[1] = table[2] = 255;  // colour 0 white
  return table;
}();

// Low byte first, as PCX stores its words: 639 (027Fh) becomes 7Fh, 02h.
void PutWord(std::array<uint8_t, kHeaderSize>& header, int at, uint16_t value) {
  header[at] = static_cast<uint8_t>(value);
  header[at + 1] = static_cast<uint8_t>(value >> 8);
}

int Word(const uint8_t* header, int at) { return header[at] | (header[at + 1] << 8); }

// A byte of C0h or more would read back as a count, so even a single one needs a count before it:
// one FFh is written C1h FFh. The count must stay within 1 to 63 to fit the six low bits.
void PutRun(std::vector<uint8_t>& out, int count, uint8_t value) {
  if (count == 1 && value < 0xC0) {
    out.push_back(value);
  } else {
    out.push_back(static_cast<uint8_t>(0xC0 + count));
    out.push_back(value);
  }
}

// One decoded byte into the current plane line, then on to the next place.
void Place(Decoder& d, uint8_t value, uint8_t* picture) {
  // Bytes past the screen's 80 are not drawn but still advance the column, which keeps the
  // following planes aligned.
  if (d.column < kLineBytes) {
    uint8_t* pixel = picture + static_cast<size_t>(d.row) * kWidth + d.column * 8;
    const int mask = 1 << d.plane;
    for (int bit = 0; bit < 8; ++bit) {
      const int set = (value >> (7 - bit)) & 1;
      // Replaces this plane's bit only; the pixel's other bits wait for their own planes.
      pixel[bit] = static_cast<uint8_t>((pixel[bit] & ~mask) | (set << d.plane));
    }
  }
  if (++d.column < d.line_length) return;
  d.column = 0;
  if (++d.plane < kPlanes) return;
  d.plane = 0;
  ++d.row;
}

}  // namespace

const std::array<uint8_t, 48>& Palette(char mode) { return mode == 'M' ? kMonochromePalette : kColourPalette; }

std::array<uint8_t, kHeaderSize> Header(char mode) {
  std::array<uint8_t, kHeaderSize> header{};
  header[0] = 0x0A;  // manufacturer
  header[1] = 5;     // version
  header[2] = 1;     // run-length encoding
  header[3] = 1;     // bits per pixel in each plane
  PutWord(header, 8, kWidth - 1);
  PutWord(header, 10, kHeight - 1);
  PutWord(header, 12, kWidth);  // resolution
  PutWord(header, 14, kHeight);
  const std::array<uint8_t, 48>& palette = Palette(mode);
  std::copy(palette.begin(), palette.end(), header.begin() + 16);
  header[65] = kPlanes;
  PutWord(header, 66, kLineBytes);
  PutWord(header, 68, 1);  // palette interpretation: colour
  return header;
}

void EncodeLine(const uint8_t* line, size_t size, std::vector<uint8_t>& out) {
  if (size == 0) return;
  uint8_t value = line[0];
  int count = 1;
  for (size_t i = 1; i < size; ++i) {
    if (line[i] == value) {
      // A full run is written at once and the count restarts at 0 with the same value. Eighty zero
      // bytes give FFh 00h, then D1h 00h for the remaining 17.
      if (++count == 63) {
        PutRun(out, count, value);
        count = 0;
      }
    } else {
      if (count > 0) PutRun(out, count, value);
      value = line[i];
      count = 1;
    }
  }
  if (count > 0) PutRun(out, count, value);
}

void EncodeRow(const uint8_t* pixels, std::vector<uint8_t>& out) {
  uint8_t line[kLineBytes];
  for (int plane = 0; plane < kPlanes; ++plane) {
    for (int i = 0; i < kLineBytes; ++i) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) byte = static_cast<uint8_t>(byte << 1 | ((pixels[i * 8 + bit] >> plane) & 1));
      line[i] = byte;
    }
    EncodeLine(line, kLineBytes, out);
  }
}

Verdict Judge(const uint8_t* header, size_t header_bytes, int marker) {
  if (header_bytes < static_cast<size_t>(kHeaderSize) || header[0] != 0x0A || header[2] != 1) return Verdict::NotPcx;
  // Tested before the plane layout, which would otherwise report such a file as NotPcx. A marker
  // of -1 never matches.
  if (header[1] > 4 && marker == k256ColourMarker) return Verdict::Colour256;
  // Only bit planes of one bit each, four of them, can be put on the screen.
  if (header[3] != 1 || header[65] != kPlanes || header[66] == 0) return Verdict::NotPcx;
  return Verdict::Show;
}

Decoder StartDecoder(const uint8_t* header) {
  Decoder d;
  d.line_length = header[66];
  const int top = Word(header, 6), bottom = Word(header, 10);
  // Both edges are inclusive: 100 to 199 gives 100 rows, drawn from row 0 down. Reversed edges
  // fall back to the full height.
  d.rows = bottom >= top ? std::min(bottom - top + 1, kHeight) : kHeight;
  return d;
}

bool DecoderDone(const Decoder& d) { return d.line_length <= 0 || d.row >= d.rows; }

void Decode(Decoder& d, const uint8_t* bytes, size_t size, uint8_t* picture) {
  for (size_t i = 0; i < size && !DecoderDone(d); ++i) {
    const uint8_t byte = bytes[i];
    if (d.pending_run >= 0) {
      // Checking for the end inside the run keeps a long one from writing below the last row.
      for (int n = d.pending_run; n > 0 && !DecoderDone(d); --n) Place(d, byte, picture);
      d.pending_run = -1;
    } else if (byte >= 0xC0) {
      // The count is kept until the next byte, even across calls. C0h stores 0, which still
      // consumes a value byte but draws nothing; -1 means no run is waiting.
      d.pending_run = byte - 0xC0;
    } else {
      Place(d, byte, picture);
    }
  }
}

}  // namespace pcx
