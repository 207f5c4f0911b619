// The two fonts: the text screen's 8 x 16 glyphs and graphics text's 8 x 8
// glyphs, from the converted font tables and the hand-drawn ones.
#include "platform/font.h"

#include "platform/font_data.h"

namespace platform {
namespace {

// Glyphs one font lacks, derived from the other, built once on first use.
struct Derived {
  uint8_t text[256][16];      // doubled from the 8 x 8 glyphs
  uint8_t graphics[256][8];   // halved from the 8 x 16 glyphs
};

const uint8_t* Graphics8x8(uint8_t ch, const Derived& derived);

Derived Build() {
  Derived d{};
  // Halving merges each pair of rows, so thin strokes survive.
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < 8; ++y)
      d.graphics[ch][y] =
          static_cast<uint8_t>(font_data::kTextRows[ch][2 * y] | font_data::kTextRows[ch][2 * y + 1]);
  for (int ch = 0; ch < 256; ++ch) {
    const uint8_t* small = Graphics8x8(static_cast<uint8_t>(ch), d);
    for (int y = 0; y < 16; ++y) d.text[ch][y] = small[y / 2];
  }
  return d;
}

const uint8_t* Graphics8x8(uint8_t ch, const Derived& derived) {
  const font_data::DrawnGlyph& drawn = font_data::Drawn(ch);
  if (drawn.present) return drawn.rows;
  if (font_data::kGraphicsPresent[ch]) return font_data::kGraphicsRows[ch];
  return derived.graphics[ch];
}

const Derived& Fallbacks() {
  static const Derived derived = Build();
  return derived;
}

}  // namespace

const uint8_t* TextGlyph(uint8_t ch) {
  if (font_data::kTextPresent[ch]) return font_data::kTextRows[ch];
  return Fallbacks().text[ch];
}

const uint8_t* GraphicsGlyph(uint8_t ch) { return Graphics8x8(ch, Fallbacks()); }

}  // namespace platform
