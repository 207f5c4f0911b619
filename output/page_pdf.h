// The graphics screen as a one-page PDF document for the system printer:
// the 640 x 480 picture in the given palette, as large as the sheet allows
// with its aspect kept, centred, with a margin of half an inch.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

std::vector<uint8_t> PagePdf(const uint8_t* pixels, const std::array<uint8_t, 48>& palette, double sheet_width_pt,
                             double sheet_height_pt);
