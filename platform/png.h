// Writing PNG images: 8-bit palette images (the graphics screen's colour
// numbers kept as pixel values) and the rendering of either screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Rgb { uint8_t r, g, b; };
// The standard 16 colours of the PC palette.
const Rgb* StandardPalette();

// An 8-bit palette PNG of width x height pixels from colour numbers.
bool WritePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const Rgb* palette, int palette_size);

// Renders the text screen with the 8 x 16 font into colour numbers,
// 640 x 400 pixels. Blinking characters are drawn visible.
std::vector<uint8_t> RenderTextScreen(bool show_cursor);

// Writes what the display shows: the graphics screen (640 x 480) in graphics
// mode, else the rendered text screen.
bool WriteScreenPng(const std::string& path);

}  // namespace platform
