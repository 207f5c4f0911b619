// The graphics screen as a PNG file beside its PCX: the same colour numbers,
// four bits a pixel, with the PCX file's palette.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The PNG file's bytes of a 640 x 480 picture of colour numbers 0-15.
std::vector<uint8_t> PicturePng(const uint8_t* pixels, const std::array<uint8_t, 48>& palette);
// Writes the graphics screen to the named file, replacing it. 0 when the
// file is written, else the error code of what failed; a failed write
// leaves no partial file under the name.
int WritePicturePng(std::string_view name, const std::array<uint8_t, 48>& palette);
// The PNG's name beside a PCX name: its extension ".PCX" (in any case)
// becomes ".PNG"; a name without it gets ".PNG" added.
std::string PngNameBeside(const std::string& pcx_name);
