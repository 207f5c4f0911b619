// Bitmap fonts for the code-page-437 character set: 8 x 16 glyphs for the
// text screen, 8 x 8 glyphs for graphics text. Each row is one byte, bit 7
// the leftmost pixel.
#pragma once
#include <cstdint>

namespace platform {

const uint8_t* TextGlyph(uint8_t ch);      // 16 rows
const uint8_t* GraphicsGlyph(uint8_t ch);  // 8 rows

}  // namespace platform
