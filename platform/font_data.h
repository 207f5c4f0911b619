// The glyph tables behind font.h: converted at build time from the font
// packages (font_text_data.cpp and font_graphics_data.cpp in the build's
// generated folder) and drawn by hand (font_graphics_drawn.cpp). Only
// platform/font*.cpp include this header.
#pragma once
#include <cstdint>

namespace platform::font_data {

// 8 x 16 glyphs by code-page-437 code; kTextPresent tells which codes the
// font supplied (it lacks a few control-code pictures).
extern const uint8_t kTextRows[256][16];
extern const bool kTextPresent[256];
// 8 x 8 glyphs converted from the graphics font, by code-page-437 code;
// kGraphicsPresent tells which codes the font supplied.
extern const uint8_t kGraphicsRows[256][8];
extern const bool kGraphicsPresent[256];

// The hand-drawn 8 x 8 glyphs, which take precedence over the converted ones.
struct DrawnGlyph {
  bool present;
  uint8_t rows[8];
};
const DrawnGlyph& Drawn(uint8_t ch);

}  // namespace platform::font_data
